// [Oracle] client_dir alone loads a client laid out as Instant Client ships:
// libclntsh.so linking to libclntsh.so.19.1, which needs
// libclntshcore.so.19.1 beside it and has no run path to it, and opens the
// data library libociei.so by name. A directory
// that lacks a companion, a client that needs libaio and a client older than
// release 19 are named in the message.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include "db/no_client_message.hpp"
#include "db/oracle/elf_needed.hpp"
#include "stub_client_fixture.hpp"

namespace nuvra::db::testing {
namespace {

namespace fs = std::filesystem;

// The client, core and data libraries are copied from this directory into each test's layout.
const fs::path kStub = NUVRA_OCI_STUB_DIR;
constexpr const char* kClient = "libclntsh.so.19.1";
constexpr const char* kCore = "libclntshcore.so.19.1";
constexpr const char* kData = "libociei.so";

// Not loaded by anything else in this process, so only the directory can
// provide it.
bool loaded(const char* soname) {
    // RTLD_NOLOAD returns a handle only for a library already in the process; that handle adds a
    // reference, so the dlclose only balances it.
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class ClientLayoutTest : public StubClientTest {
  protected:
    // dir laid out as an unpacked Instant Client: the files and the link.
    fs::path instant_client(const std::string& name, bool with_core = true) {
        // Each name gets its own subdirectory of the fixture's temporary directory, so layouts
        // made by one test do not collide.
        const fs::path dir = temp_.path() / name;
        fs::create_directories(dir);
        fs::copy_file(kStub / kClient, dir / kClient);
        if (with_core) fs::copy_file(kStub / kCore, dir / kCore);
        fs::copy_file(kStub / kData, dir / kData);
        // The link target is relative, so it resolves inside dir even when dir itself is reached
        // through another link.
        fs::create_symlink(kClient, dir / "libclntsh.so");
        return dir;
    }
    // SCOTT logs on to ORCL with client_dir set to dir alone.
    struct Logon {
        // Declared before t so that it is destroyed after it, since the transaction is built on a
        // reference to this registry.
        std::unique_ptr<InterfaceRegistry> registry;
        std::unique_ptr<Transaction> t;
    };
    Logon logon_with_client_dir(const fs::path& dir) {
        Logon logon;
        // The settings give dir as the only client location, so a successful logon shows the
        // layout alone was enough.
        logon.registry = std::make_unique<InterfaceRegistry>(temp_.path() / "servers",
                                                             OracleClientSettings{dir, {}});
        logon.t = std::make_unique<Transaction>(*logon.registry);
        logon.t->DBMS = "O73";
        logon.t->ServerName = "@ORCL";
        logon.t->LogID = "SCOTT";
        logon.t->LogPass = "tiger";
        logon.t->Connect();
        return logon;
    }
};

// The stub library lists the core among its needed libraries, is reached through a symlink, and
// fails a plain dlopen, so a successful logon elsewhere proves client_dir supplies the companion.
TEST_F(ClientLayoutTest, TheStandInIsLaidOutAsInstantClient) {
    // (A sanitizer build puts its own runtime first.)
    EXPECT_THAT(needed_libraries(kStub / "libclntsh.so"), ::testing::Contains(kCore));
    EXPECT_TRUE(fs::is_symlink(kStub / "libclntsh.so"));
    // Without a run path the loader never looks beside the client.
    void* plain = dlopen((kStub / "libclntsh.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plain) dlclose(plain);
    EXPECT_EQ(plain, nullptr) << "the stand-in's companion was found without help";
}

// needed_libraries must return either nothing or the intact file's full list from any damaged
// copy, never a partial or invented list.
TEST_F(ClientLayoutTest, ADamagedFileGivesNoNamesRatherThanWrongOnes) {
    const std::string whole = read(kStub / kClient);
    const auto full = needed_libraries(kStub / kClient);
    ASSERT_FALSE(full.empty());
    const fs::path file = temp_.path() / "damaged.so";
    const auto write = [&](const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Cuts run from an empty file through small and mid-header sizes to half the file and one byte
    // short of it.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{63}, std::size_t{64},
                                  std::size_t{200}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        write(whole.substr(0, cut));
        const auto names = needed_libraries(file);
        EXPECT_TRUE(names.empty() || names == full);
    }
    // Header fields that point outside the file, and scattered damage.
    struct Patch {
        std::size_t at;
        unsigned char value;
    } const patches[] = {{0x20, 0xff}, {0x27, 0x7f}, {0x36, 0x01}, {0x38, 0xff}, {0x39, 0xff}};
    // Each patch starts again from the intact bytes, so only one byte differs per round.
    for (const auto& patch : patches) {
        SCOPED_TRACE(patch.at);
        std::string bytes = whole;
        bytes[patch.at] = static_cast<char>(patch.value);
        write(bytes);
        const auto names = needed_libraries(file);
        EXPECT_TRUE(names.empty() || names == full);
    }
    // A fixed seed makes the 200 damaged files the same on every run; each round overwrites 8
    // bytes of the first 16384, with the position taken from the middle bits and the value from
    // the top byte.
    unsigned state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string bytes = whole.substr(0, 16384);
        for (int i = 0; i < 8; ++i) {
            state = state * 1103515245u + 12345u;
            bytes[(state >> 8) % bytes.size()] = static_cast<char>(state >> 24);
        }
        write(bytes);
        (void)needed_libraries(file);  // reads within the file, whatever it says
    }
    // A file that does not exist yields an empty list.
    EXPECT_TRUE(needed_libraries(temp_.path() / "absent.so").empty());
}

TEST_F(ClientLayoutTest, ClientDirAloneLoadsTheClientAndItsCompanions) {
    // If the core were already loaded, the closing checks could not show that the client and its
    // companions were unloaded.
    ASSERT_FALSE(loaded(kCore));
    // The directory itself, and a directory that only links to the client.
    const fs::path unpacked = instant_client("instantclient_19_3");
    const fs::path linked = temp_.path() / "linked";
    fs::create_directories(linked);
    // linked holds nothing but a link to the client, so loading has to follow it to unpacked to
    // find the core and the data library.
    fs::create_symlink(unpacked / "libclntsh.so", linked / "libclntsh.so");
    for (const fs::path& dir : {unpacked, linked}) {
        SCOPED_TRACE(dir.string());
        const auto logon = logon_with_client_dir(dir);
        EXPECT_EQ(logon.t->SQLCode, 0) << logon.t->SQLErrText;
        EXPECT_TRUE(logon.t->IsConnected());
        logon.t->Disconnect();
    }
    // After Disconnect neither companion remains loaded in the process.
    EXPECT_FALSE(loaded(kCore)) << "closed with the client";
    EXPECT_FALSE(loaded(kData));
}

// With the data library removed, the client loads but its environment cannot be created; the logon
// fails with 999 and a message naming the client's path.
TEST_F(ClientLayoutTest, WithoutItsDataLibraryTheClientCannotStart) {
    const fs::path dir = instant_client("without_data");
    fs::remove(dir / kData);
    const auto logon = logon_with_client_dir(dir);
    EXPECT_EQ(logon.t->SQLDBCode, 999);
    EXPECT_EQ(logon.t->SQLErrText,
              "Oracle client " + (dir / "libclntsh.so").string() + " cannot start");
    EXPECT_TRUE(logged("OCIEnvNlsCreate without libociei.so"));
}

TEST_F(ClientLayoutTest, AMissingCompanionIsNamedWithTheOtherWays) {
    ASSERT_FALSE(loaded(kCore));
    const fs::path dir = instant_client("without_core", false);
    // Loading fails before any connect; the failure records the client path and the one library it
    // needs.
    const auto library = OracleClientLibrary::load(OracleClientSettings{dir, {}});
    ASSERT_FALSE(library);
    const ClientLoadFailure& failure = library.error();
    EXPECT_EQ(failure.needs_client, (dir / "libclntsh.so").string());
    EXPECT_EQ(failure.needs_library, kCore);
    // The first message is the loader's own text, prefixed with the client's path.
    EXPECT_TRUE(failure.messages.front().starts_with((dir / "libclntsh.so").string() + ": " +
                                                     kCore + ": cannot open shared object file"))
        << failure.messages.front();
    // The message for the user names what is missing and lists the three ways to supply it:
    // ldconfig, LD_LIBRARY_PATH and client_dir.
    const std::string message = no_client_message(failure);
    for (const std::string& part :
         {(dir / "libclntsh.so").string() + " needs " + kCore, std::string("ldconfig"),
          std::string("LD_LIBRARY_PATH"), std::string("set client_dir")})
        EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
}

TEST_F(ClientLayoutTest, AClientThatNeedsLibaioSaysWhereToGetIt) {
    // Where libaio loads, the renamed client would load too, so the test has nothing to show.
    void* aio = dlopen("libaio.so.1", RTLD_LAZY);
    if (aio) {
        dlclose(aio);
        GTEST_SKIP() << "libaio is installed here";
    }
    // The client's first needed library renamed to libaio.so.1, as Instant
    // Client needs it from the system.
    const fs::path dir = instant_client("needs_libaio");
    fs::remove(dir / kClient);
    std::string bytes = read(kStub / kClient);
    // The core's name and its terminating NUL are found in the client's bytes, overwritten with
    // the 11-character libaio name, and padded with 10 NULs to the core name's 21 characters, so
    // the file's length and every offset stay the same.
    const auto at = bytes.find(std::string(kCore) + '\0');
    ASSERT_NE(at, std::string::npos);
    const std::string aio_name = "libaio.so.1";
    bytes.replace(at, aio_name.size(), aio_name);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + aio_name.size()),
                std::string(kCore).size() - aio_name.size(), '\0');
    std::ofstream(dir / kClient, std::ios::binary) << bytes;
    ASSERT_THAT(needed_libraries(dir / kClient), ::testing::Contains(aio_name));

    const auto library = OracleClientLibrary::load(OracleClientSettings{dir, {}});
    ASSERT_FALSE(library);
    // The load fails on libaio, and the message tells how to install it, including the alternative
    // package name.
    EXPECT_EQ(library.error().needs_library, aio_name);
    const std::string message = no_client_message(library.error());
    EXPECT_NE(message.find("needs libaio.so.1: install the libaio package"), std::string::npos)
        << message;
    EXPECT_NE(message.find("libaio1t64"), std::string::npos) << message;
}

TEST_F(ClientLayoutTest, AClientOlderThanRelease19IsRefusedByName) {
    struct Case {
        const char* release;
        bool accepted;
    } const cases[] = {{"18.14", false}, {"19.0", true}, {"12.2", false}, {"23.4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        write_script(std::string("client ") + c.release + "\n");
        const auto library = OracleClientLibrary::load_first({(kStub / "libclntsh.so").string()});
        EXPECT_EQ(library.has_value(), c.accepted);
        if (c.accepted) continue;
        // too_old keeps the reported release as given, and refused holds the full sentence
        // prefixed with the library's path.
        EXPECT_EQ(library.error().too_old, c.release);
        EXPECT_EQ(library.error().refused, (kStub / "libclntsh.so").string() + ": Oracle client " +
                                               c.release +
                                               " is older than release 19, the oldest this "
                                               "program supports");
        EXPECT_NE(no_client_message(library.error())
                      .find(std::string("The Oracle client found is release ") + c.release +
                            "; release 19 or later is needed."),
                  std::string::npos);
    }
    // Through a connect: 999 with the release named, no server reached.
    write_script("client 18.3\n");
    // Through a connect the refusal gives 999 and the release before any server is contacted, so
    // no attach is logged.
    auto t = transaction("SCOTT", "tiger", "dbhost:1521/ORCL");
    t->Connect();
    EXPECT_EQ(t->SQLDBCode, 999);
    EXPECT_NE(t->SQLErrText.find("release 18.3; release 19 or later is needed"), std::string::npos)
        << t->SQLErrText;
    EXPECT_FALSE(logged("OCIServerAttach dbhost:1521/ORCL"));
}

}  // namespace
}  // namespace nuvra::db::testing
