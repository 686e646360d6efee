// "Save User ID and Password": filed under the instance the logon went to,
// written only when something changed, and the person told when it is not
// carried out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "host_fixture.hpp"
#include "runtime/file_descriptor.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

using SaveLogonTest = HostFixture;

std::string ini_value(const Workbench& w, const char* key) {
    return runtime::ProfileString(w.g.ini_path(), "instance", key, "<missing>");
}

TEST_F(SaveLogonTest, ATypedConnectStringFilesNothingUnderTheShownInstance) {
    start();
    // A second server under another name, with the demo's accounts.
    std::filesystem::copy_file(dir / "servers" / "demo.db", dir / "servers" / "other.db");
    struct Case {
        const char* typed;
        bool saved;
    };
    const Case cases[] = {
        {"other", false}, {"@other", false}, {"@demo", true}, {"DEMO", true}, {"demo", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Workbench& w = start();
        ASSERT_TRUE(w.host.update_instance(1, {"Demo", "demo", "", ""}));
        ASSERT_EQ(w.logon(1, c.typed, "SCOTT", "tiger", true), 1);
        const std::string current =
            std::string("Demo ") + (c.typed[0] == '@' ? "" : "@") + c.typed + " is now current.";
        if (c.saved) {
            EXPECT_EQ(w.services.micro_help.back(), current);
            EXPECT_EQ(ini_value(w, "user_1"), "SCOTT");
            EXPECT_EQ(start().g.g_passwrd().get(1), "tiger");
        } else {
            EXPECT_EQ(w.services.micro_help.back(),
                      current + " Not saved: the connect string differs from Demo's.");
            EXPECT_EQ(ini_value(w, "user_1"), "");
            EXPECT_EQ(ini_value(w, "passwrd_1"), "");
            EXPECT_EQ(w.g.g_user().get(1), "");
        }
    }
}

TEST_F(SaveLogonTest, AnUntickedLogonElsewhereLeavesTheInstancesLogonAlone) {
    start();
    std::filesystem::copy_file(dir / "servers" / "demo.db", dir / "servers" / "other.db");
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_EQ(w.logon(1, "other", "SYSTEM", "manager", false), 1);
    EXPECT_EQ(w.services.micro_help.back(), "Demo @other is now current.") << "nothing was asked";
    EXPECT_EQ(ini_value(w, "user_1"), "SCOTT");
    EXPECT_EQ(start().g.g_passwrd().get(1), "tiger");
}

struct FileState {
    ino_t inode;
    long mtime_s, mtime_ns;
    bool operator==(const FileState&) const = default;
};
FileState state_of(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

TEST_F(SaveLogonTest, ALogonThatChangesNothingWritesNothing) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string stored = ini_value(w, "passwrd_1");
    const FileState before = state_of(dir / "nuvra.ini");
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(ini_value(w, "passwrd_1"), stored);
    EXPECT_EQ(state_of(dir / "nuvra.ini"), before);

    // Nor in the next run, which opened the password from the file.
    Workbench& next = start();
    ASSERT_EQ(next.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(state_of(dir / "nuvra.ini"), before);

    // A new password is stored anew; unticking forgets, once.
    ASSERT_EQ(next.logon(1, "demo", "SYSTEM", "manager", true), 1);
    EXPECT_NE(ini_value(next, "passwrd_1"), stored);
    ASSERT_EQ(next.logon(1, "demo", "SCOTT", "tiger", false), 1);
    EXPECT_EQ(ini_value(next, "passwrd_1"), "");
    const FileState forgotten = state_of(dir / "nuvra.ini");
    ASSERT_EQ(next.logon(1, "demo", "SCOTT", "tiger", false), 1);
    EXPECT_EQ(state_of(dir / "nuvra.ini"), forgotten);
}

TEST_F(SaveLogonTest, ALockedIniFileIsWaitedForThenSaidAndTheLogonGoesOn) {
    Workbench& w = start();
    runtime::FileDescriptor holder(::open((dir / "nuvra.ini").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(w.services.micro_help.back(), "Demo @demo is now current. Not saved: the INI file " +
                                                w.g.ini_path() +
                                                " stayed locked by another program.");
    ::flock(holder.get(), LOCK_UN);
    EXPECT_EQ(ini_value(w, "user_1"), "");
}

TEST_F(SaveLogonTest, ALogonOutsideTheListSaysWhyNothingIsSaved) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(0, "demo", "SCOTT", "tiger", true), 1);
    // The dialog pre-selects the demo (the last instance): take that away.
    logon::w_logon dialog(session::Environment{w.g, w.host, w.services},
                          connect::run_connect_sequence);
    dialog.open();
    dialog.ddlb_instance.SelectItem(0);
    dialog.sle_server.set_text("demo");
    dialog.sle_usrid.set_text("SCOTT");
    dialog.sle_passwd.set_text("tiger");
    dialog.cbx_1.set_checked(true);
    dialog.cb_ok_clicked();
    w.services.run_posted();
    ASSERT_EQ(dialog.result().value_or(0), 1);
    EXPECT_EQ(w.services.micro_help.back(),
              " @demo is now current. Not saved: no remembered instance is chosen.");
}

}  // namespace
}  // namespace nuvra::host::test
