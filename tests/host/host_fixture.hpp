#pragma once
// A workbench started in a fresh temporary directory (with its demo server),
// its host, scripted services and a test front end; and logons through the
// real Connect dialog.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "connect/connect_sequence.hpp"
#include "connect_as.hpp"
#include "hold_slot.hpp"
#include "host/startup.hpp"
#include "host/workbench_host.hpp"
#include "logon/w_logon.hpp"
#include "scripted_services.hpp"
#include "temp_dir.hpp"
#include "test_ui.hpp"

namespace nuvra::host::test {

// A file's permission bits; 0 when it cannot be read.
inline unsigned mode_of(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A file's bytes; "" when it cannot be read.
inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline StartupOptions test_options() {
    StartupOptions options;
    options.hash_strength = db::HashStrength::minimum;
    return options;
}

// One started workbench: the globals and the host over a directory.
struct Workbench {
    explicit Workbench(const std::filesystem::path& dir,
                       const StartupOptions& options = test_options()) {
        auto started = startup(g, dir, options);
        EXPECT_TRUE(started.has_value()) << (started ? "" : started.error());
        if (started) report = *started;
    }
    ~Workbench() { host.disconnect_all(); }

    // A logon through the Connect dialog; returns the dialog's result.
    double logon(int instance, const std::string& server, const std::string& user,
                 const std::string& password, bool save = false) {
        logon::w_logon w(session::Environment{g, host, services}, connect::run_connect_sequence);
        w.open();
        if (instance > 0) {
            w.ddlb_instance.SelectItem(instance);
            w.ddlb_instance_selectionchanged(instance);
        }
        w.sle_server.set_text(server);
        w.sle_usrid.set_text(user);
        w.sle_passwd.set_text(password);
        w.cbx_1.set_checked(save);
        w.cb_ok_clicked();
        services.run_posted();
        return w.result().value_or(0);
    }

    session::Globals g;
    nuvra::test::ScriptedServices services;
    TestUi ui;
    WorkbenchHost host{g, services, ui};
    StartupReport report;
};

class HostFixture : public ::testing::Test {
  protected:
    ~HostFixture() override { bench.reset(); }
    Workbench& start() {
        bench = std::make_unique<Workbench>(dir);
        return *bench;
    }

    nuvra::test::TempDir temp{"host"};
    std::filesystem::path dir = temp.path();
    std::unique_ptr<Workbench> bench;
};

}  // namespace nuvra::host::test

namespace nuvra::host::test {

// A session of its own on a local server, for looking at what a test left there.
class Look {
  public:
    Look(session::Globals& g, const std::string& server, const std::string& user,
         const std::string& password)
        : t_(nuvra::test::connect_as(*g.db_interfaces, server, user, password)) {
        EXPECT_EQ(t_->SQLCode, 0) << t_->SQLErrText;
    }

    // The table a public synonym designates; "" when there is none.
    std::string synonym(const std::string& name) {
        std::string dummy, table;
        t_->SelectInto(
            "SELECT 'nuvra' ,table_name FROM sys.all_synonyms WHERE synonym_name ='" + name + "'",
            {&dummy, &table});
        return t_->SQLCode == 0 ? table : "";
    }
    bool table_exists(const std::string& quoted_name) {
        long n = 0;
        t_->SelectInto("SELECT count(*) FROM " + quoted_name, {&n});
        return t_->SQLCode == 0;
    }
    db::Transaction& transaction() { return *t_; }

  private:
    std::shared_ptr<db::Transaction> t_;
};

}  // namespace nuvra::host::test
