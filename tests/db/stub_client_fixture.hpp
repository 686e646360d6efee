#pragma once
// Tests against the stand-in Oracle client (tests/db/oci_stub), loaded
// through the client directory as a person's client is. The script the
// stand-in plays is written per test; what it saw is read back from its logs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "db/interface_registry.hpp"
#include "db/transaction.hpp"
#include "temp_dir.hpp"

namespace nuvra::db::testing {

class StubClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("NUVRA_OCI_STUB", script_.c_str(), 1);
        write_script("");
    }
    void TearDown() override { ::unsetenv("NUVRA_OCI_STUB"); }

    void write_script(const std::string& extra) {
        std::ofstream(script_, std::ios::trunc) << "database ORCL\n"
                                                   "account SCOTT tiger open\n"
                                                   "account SYS change_on_install open sysdba\n"
                                                   "account OPER oper_pw open sysoper,sysbackup\n"
                                                   "account GUARD guard_pw open sysdg,syskm\n"
                                                   "account / - open sysdba\n"
                                                << extra;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string log() const { return read(script_.string() + ".log"); }
    bool logged(const std::string& line) const {
        return log().find(line + "\n") != std::string::npos;
    }
    std::string script() const { return read(script_); }
    // Forgets what the stand-in saw so far.
    void clear_logs() const {
        std::filesystem::remove(script_.string() + ".log");
        std::filesystem::remove(script_.string() + ".calls");
    }

    // Every call the stand-in got, with its raw arguments: the call's name
    // and its "key=value" words.
    struct Call {
        std::string name;
        std::map<std::string, std::string> args;
        unsigned long number(const std::string& key) const {
            const auto it = args.find(key);
            return it == args.end() ? ~0ul : std::stoul(it->second);
        }
    };
    std::vector<Call> calls() const {
        std::vector<Call> out;
        std::istringstream lines(read(script_.string() + ".calls"));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            Call call;
            words >> call.name;
            std::string word;
            while (words >> word) {
                const auto eq = word.find('=');
                call.args[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
            }
            out.push_back(call);
        }
        return out;
    }
    std::vector<Call> calls(const std::string& name) const {
        std::vector<Call> out;
        for (auto& call : calls())
            if (call.name == name) out.push_back(call);
        return out;
    }

    // A transaction filled as the Connect dialog fills it.
    std::unique_ptr<Transaction> transaction(const std::string& user, const std::string& password,
                                             const std::string& server = "ORCL") {
        auto t = std::make_unique<Transaction>(registry_);
        t->DBMS = "O73";
        t->ServerName = "@" + server;
        t->LogID = user;
        t->LogPass = password;
        return t;
    }

    // Within ten seconds, however loaded the machine.
    static bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    nuvra::test::TempDir temp_{"oci-stub"};
    std::filesystem::path script_ = temp_.path() / "server.txt";
    InterfaceRegistry registry_{temp_.path() / "servers",
                                OracleClientSettings{NUVRA_OCI_STUB_DIR, {}}};
};

}  // namespace nuvra::db::testing
