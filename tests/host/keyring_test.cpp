// Remembered passwords in the desktop keyring, against a real Secret Service
// (gnome-keyring-daemon on a bus of the test's own): stored there with only a
// reference in the INI file, read back at the next start, moved there from
// the file, and the file used as before where no keyring takes them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "host/scramble.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"
#include "secret_service.hpp"

namespace nuvra::host::test {
namespace {

using namespace std::chrono_literals;

class KeyringTest : public HostFixture {
  protected:
    void SetUp() override {
        if (const std::string why = SecretService::missing(); !why.empty())
            GTEST_SKIP() << "No Secret Service to test against: " << why;
        service = &SecretService::of_this_process();
        service->enter();
        ASSERT_TRUE(service->running());
    }
    void TearDown() override {
        bench.reset();
        if (service) service->leave();
    }

    std::string stored(const Workbench& w, int n = 1) const {
        return runtime::ProfileString(w.g.ini_path(), "instance", "passwrd_" + std::to_string(n),
                                      "<missing>");
    }
    Workbench& start_with(const StartupOptions& options) {
        bench = std::make_unique<Workbench>(dir, options);
        return *bench;
    }

    SecretService* service = nullptr;
};

bool in_keyring(const std::string& value) { return value.starts_with("keyring:"); }
bool encrypted(const std::string& value) { return value.starts_with("v2:"); }

TEST_F(KeyringTest, APasswordIsKeptInTheKeyringAndReadBackAtTheNextStart) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string value = stored(w);
    ASSERT_TRUE(in_keyring(value)) << value;
    EXPECT_TRUE(w.services.message_boxes.empty());

    const auto items = service->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Nuvra Workbench: SCOTT on Demo");
    EXPECT_EQ(items[0].attributes.at("instance"), "Demo");
    EXPECT_EQ(items[0].attributes.at("user"), "SCOTT");
    EXPECT_EQ(items[0].attributes.at("id"), value.substr(8));
    EXPECT_EQ(items[0].secret, "tiger");

    Workbench& next = start();
    logon::w_logon dialog(session::Environment{next.g, next.host, next.services}, nullptr);
    dialog.open();
    EXPECT_EQ(dialog.ddlb_instance.text(), "Demo");
    EXPECT_EQ(dialog.sle_usrid.text(), "SCOTT");
    EXPECT_EQ(dialog.sle_passwd.text(), "tiger");
    EXPECT_TRUE(dialog.cbx_1.checked());
}

TEST_F(KeyringTest, OneItemPerLogonChangedInPlaceAndGoneWhenForgotten) {
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string first = stored(w);
    struct stat before {};
    ASSERT_EQ(::stat(w.g.ini_path().c_str(), &before), 0);
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    struct stat after {};
    ASSERT_EQ(::stat(w.g.ini_path().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "a logon that changes nothing writes nothing";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(stored(w), first);
    EXPECT_EQ(service->items().size(), 1u);

    ASSERT_TRUE(w.host.update_instance(1, {"Demo", "demo", "SCOTT", "lion"}));
    EXPECT_NE(stored(w), first);
    auto items = service->items();
    ASSERT_EQ(items.size(), 1u) << "the old item goes once the file names the new one";
    EXPECT_EQ(items[0].secret, "lion");
    EXPECT_EQ(start().g.g_passwrd().get(1), "lion");

    Workbench& again = start();
    ASSERT_EQ(again.logon(1, "demo", "SCOTT", "tiger", false), 1);
    EXPECT_EQ(stored(again), "");
    EXPECT_TRUE(service->items().empty()) << "a password forgotten leaves the keyring too";
}

TEST_F(KeyringTest, TheInstanceSetupKeepsItsPasswordsInTheKeyring) {
    Workbench& w = start();
    ASSERT_TRUE(w.host.add_instance({"Prod", "@prod", "ops", "s3cret"}));
    ASSERT_TRUE(in_keyring(stored(w, 2))) << stored(w, 2);
    auto items = service->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].label, "Nuvra Workbench: ops on Prod");
    EXPECT_EQ(items[0].secret, "s3cret");

    // Renamed, the instance still finds its password.
    ASSERT_TRUE(w.host.update_instance(2, {"Production", "@prod", "ops", "s3cret"}));
    EXPECT_EQ(start().g.g_passwrd().get(2), "s3cret");
    ASSERT_TRUE(start().host.remove_instance(2));
    EXPECT_TRUE(service->items().empty());
}

// Two instances of one name and user, or two workbench directories, keep an
// item each: storing one never changes the other.
TEST_F(KeyringTest, LogonsOfOneNameAndUserNeverOverwriteEachOther) {
    ASSERT_TRUE(start().host.add_instance({"Demo", "@other", "SCOTT", "lion"}));
    ASSERT_EQ(bench->logon(1, "demo", "SCOTT", "tiger", true), 1);
    const auto other_dir = dir / "other";
    std::filesystem::create_directory(other_dir);
    ASSERT_TRUE(Workbench(other_dir).host.update_instance(1, {"Demo", "demo", "SCOTT", "bear"}));

    EXPECT_EQ(service->items().size(), 3u);
    Workbench& next = start();
    EXPECT_EQ(next.g.g_passwrd().get(1), "tiger");
    EXPECT_EQ(next.g.g_passwrd().get(2), "lion");
    EXPECT_EQ(Workbench(other_dir).g.g_passwrd().get(1), "bear");
}

TEST_F(KeyringTest, ALockedKeyringIsNamedOnceAndThePasswordStaysInTheFile) {
    Workbench& w = start();
    service->lock();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1) << "the logon goes on";
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_EQ(w.services.message_boxes[0].title, "Nuvra Keyring");
    EXPECT_NE(w.services.message_boxes[0].text.find("is locked"), std::string::npos)
        << w.services.message_boxes[0].text;
    const std::string value = stored(w);
    EXPECT_TRUE(encrypted(value)) << value;
    EXPECT_TRUE(service->items().empty());

    // Saved again, the file's copy stays (it cannot move), and nothing is said twice.
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_TRUE(w.host.add_instance({"Prod", "@prod", "ops", "s3cret"}));
    EXPECT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_EQ(stored(w), value);
    EXPECT_TRUE(encrypted(stored(w, 2)));

    Workbench& next = start();
    EXPECT_EQ(next.g.g_passwrd().get(1), "tiger");
    EXPECT_EQ(next.g.g_passwrd().get(2), "s3cret");
}

TEST_F(KeyringTest, APasswordInALockedKeyringIsReadOnceItIsUnlocked) {
    ASSERT_EQ(start().logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string value = stored(*bench);
    service->lock();
    Workbench& w = start();
    EXPECT_EQ(w.g.g_passwrd().get(1), "") << "the keyring cannot be read while it is locked";
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("is locked"), std::string::npos);
    service->unlock();
    EXPECT_EQ(w.g.g_passwrd().get(1), "tiger") << "read again, in the same run";
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(stored(w), value);
    EXPECT_EQ(w.services.message_boxes.size(), 1u);
}

// Typed again while the keyring is locked, the password goes to the file;
// once the keyring is unlocked it moves back, and the stale item goes.
TEST_F(KeyringTest, APasswordTypedWhileTheKeyringIsLockedMovesBackLater) {
    ASSERT_EQ(start().logon(1, "demo", "SCOTT", "tiger", true), 1);
    service->lock();
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1) << "the logon goes on";
    EXPECT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_TRUE(encrypted(stored(w))) << stored(w);
    EXPECT_EQ(Workbench(dir).g.g_passwrd().get(1), "tiger");

    service->unlock();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_TRUE(in_keyring(stored(w))) << stored(w);
    const auto items = service->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].attributes.at("id"), stored(w).substr(8));
    EXPECT_EQ(items[0].secret, "tiger");
}

TEST_F(KeyringTest, WithoutAKeyringTheFileKeepsThePasswordAsBefore) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& dir)> arrange;
        std::string library = kSecretLibrary;
    };
    const Case cases[] = {
        {"switched off in the INI file",
         [](const std::filesystem::path& d) {
             std::ofstream(d / "nuvra.ini") << "[Settings]\nkeyring=off\n";
         }},
        {"switched off by NUVRA_KEYRING",
         [](const std::filesystem::path&) { ::setenv("NUVRA_KEYRING", "off", 1); }},
        {"no session bus", [this](const std::filesystem::path&) { service->use_bus(false); }},
        {"no libsecret on this machine", [](const std::filesystem::path&) {},
         "libsecret-1-not-installed.so.0"},
        // Last: the service does not come back.
        {"no Secret Service on the bus", [this](const std::filesystem::path&) { service->quit(); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto here = dir / std::to_string(++n);
        std::filesystem::create_directory(here);
        ::unsetenv("NUVRA_KEYRING");
        service->use_bus(true);
        c.arrange(here);
        StartupOptions options = test_options();
        options.keyring.library = c.library;
        Workbench w(here, options);
        ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
        EXPECT_TRUE(encrypted(stored(w))) << stored(w);
        EXPECT_TRUE(w.services.message_boxes.empty()) << w.services.message_boxes[0].text;
        EXPECT_EQ(Workbench(here, options).g.g_passwrd().get(1), "tiger");
    }
    ::unsetenv("NUVRA_KEYRING");
    service->use_bus(true);
}

TEST_F(KeyringTest, APasswordMovesFromTheFileIntoTheKeyringAtTheNextSave) {
    service->use_bus(false);
    ASSERT_EQ(start().logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_TRUE(encrypted(stored(*bench)));

    service->use_bus(true);
    Workbench& w = start();
    EXPECT_EQ(w.g.g_passwrd().get(1), "tiger") << "read from the file until it moves";
    EXPECT_TRUE(service->items().empty()) << "a start moves nothing";
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const std::string value = stored(w);
    EXPECT_TRUE(in_keyring(value)) << value;
    const auto items = service->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].secret, "tiger");
    EXPECT_EQ(start().g.g_passwrd().get(1), "tiger");
}

// Copied to another machine, the INI file and the key file carry the
// passwords the file kept, and none of those the keyring keeps.
TEST_F(KeyringTest, ACopyOnAnotherMachineCarriesNoWorkingPassword) {
    service->use_bus(false);
    ASSERT_TRUE(start().host.add_instance({"Prod", "@prod", "ops", "s3cret"}));
    service->use_bus(true);
    Workbench& w = start();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_TRUE(in_keyring(stored(w, 1)));
    ASSERT_TRUE(encrypted(stored(w, 2)));
    nuvra::test::TempDir elsewhere("machine");
    for (const char* file : {"nuvra.ini", "nuvra.key"})
        std::filesystem::copy_file(dir / file, elsewhere.path() / file);
    EXPECT_EQ(file_text(elsewhere.path() / "nuvra.ini").find("tiger"), std::string::npos);

    service->use_bus(false);
    Workbench other(elsewhere.path());
    EXPECT_EQ(other.g.g_user().get(1), "SCOTT");
    EXPECT_EQ(other.g.g_passwrd().get(1), "");
    EXPECT_EQ(other.g.g_passwrd().get(2), "s3cret");
    for (int n = 1; n <= other.g.g_instance_nbr(); ++n)
        EXPECT_NE(unscramble(stored(other, n), "VKMP", elsewhere.path() / "nuvra.key"),
                  std::optional<std::string>("tiger"));
    EXPECT_TRUE(other.services.message_boxes.empty());
}

TEST_F(KeyringTest, AKeyringThatDoesNotAnswerDoesNotHoldUpTheLogon) {
    ASSERT_EQ(start().logon(1, "demo", "SCOTT", "tiger", true), 1);
    ASSERT_TRUE(in_keyring(stored(*bench)));
    service->freeze();
    StartupOptions options = test_options();
    options.keyring.timeout = 1s;
    Workbench& w = start_with(options);

    // D-Bus itself would wait 25 s for each call, and a logon makes several.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_LT(took, 15s);
    ASSERT_EQ(w.services.message_boxes.size(), 1u);
    EXPECT_NE(w.services.message_boxes[0].text.find("did not answer"), std::string::npos)
        << w.services.message_boxes[0].text;
    EXPECT_TRUE(encrypted(stored(w))) << "kept in the file instead";

    ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(w.services.message_boxes.size(), 1u) << "named once a run";
    service->thaw();
}

}  // namespace
}  // namespace nuvra::host::test
