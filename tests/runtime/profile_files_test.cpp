// INI files as people bring them from Windows or edit them by hand: each is
// read, then written once, and compared byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "profile_fixture.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::runtime {
namespace {

// The text as a UTF-16 LE file with its byte-order mark (ASCII and Latin-1 only).
std::string utf16le(std::string_view latin1) {
    std::string out = "\xFF\xFE";
    for (char c : latin1) {
        out += c;
        out += '\0';
    }
    return out;
}

struct Entry {
    const char *section, *key, *value;
};

enum class Setup { none, read_only, hard_link };

struct FileCase {
    const char* name;
    std::string before;
    Entry read;   // value is the text read
    Entry write;  // written once after the read
    int result;
    std::string after;
    Setup setup = Setup::none;
};

const FileCase kFiles[] = {
    {"CRLF",
     "[Logon]\r\nDatabase=A\r\n",
     {"logon", "DATABASE", "A"},
     {"Logon", "ServerString", "@x"},
     1,
     "[Logon]\r\nDatabase=A\r\nServerString=@x\r\n"},
    {"UTF-8 byte-order mark",
     "\xEF\xBB\xBF[Logon]\nDatabase=A\n",
     {"Logon", "Database", "A"},
     {"Logon", "Database", "B"},
     1,
     "\xEF\xBB\xBF[Logon]\nDatabase=B\n"},
    {"UTF-16 LE",
     utf16le("[Logon]\r\nDatabase=Z\xFCrich\r\n"),
     {"Logon", "Database", "Z\xC3\xBCrich"},
     {"Logon", "orawin", "O72"},
     1,
     utf16le("[Logon]\r\nDatabase=Z\xFCrich\r\norawin=O72\r\n")},
    {"UTF-16 LE, value changed, no final line break",
     utf16le("[Logon]\r\norawin=O71"),
     {"Logon", "orawin", "O71"},
     {"Logon", "orawin", "O73"},
     1,
     utf16le("[Logon]\r\norawin=O73")},
    {"double quotes",
     "[Logon]\nDatabase=\"DEMO\"\n",
     {"Logon", "Database", "DEMO"},
     {"Logon", "Database", "PROD"},
     1,
     "[Logon]\nDatabase=\"PROD\"\n"},
    {"single quotes and blanks",
     "[Logon]\norawin = 'O71' \n",
     {"Logon", "orawin", "O71"},
     {"Logon", "orawin", "O71"},
     1,
     "[Logon]\norawin = 'O71' \n"},
    {"quotes that do not match",
     "[Logon]\nDatabase=\"DEMO'\n",
     {"Logon", "Database", "\"DEMO'"},
     {"Logon", "ServerString", ""},
     1,
     "[Logon]\nDatabase=\"DEMO'\nServerString=\n"},
    {"leading blanks kept, not grown",
     "[instance]\nuser_1=  SCOTT\n",
     {"instance", "user_1", "SCOTT"},
     {"instance", "user_1", "  SCOTT"},
     1,
     "[instance]\nuser_1=  SCOTT\n"},
    {"blanks around = kept",
     "[instance]\nuser_1 =  SCOTT\n",
     {"instance", "user_1", "SCOTT"},
     {"instance", "user_1", "ADAMS"},
     1,
     "[instance]\nuser_1 =  ADAMS\n"},
    {"duplicate sections: the first is read and written",
     "[Logon]\nDatabase=first\n[Other]\nk=v\n[logon]\nDatabase=second\nServerString=@s\n",
     {"Logon", "ServerString", "(none)"},
     {"Logon", "ServerString", "@x"},
     1,
     "[Logon]\nDatabase=first\nServerString=@x\n[Other]\nk=v\n[logon]\nDatabase=second\n"
     "ServerString=@s\n"},
    {"duplicate keys: the first is read and written",
     "[Logon]\nDatabase=one\nDATABASE=two\n",
     {"Logon", "database", "one"},
     {"Logon", "Database", "three"},
     1,
     "[Logon]\nDatabase=three\nDATABASE=two\n"},
    // Past a few keys a section is looked up through its index: the same rule.
    {"duplicate keys in a long section: the first is read and written",
     "[Logon]\nk1=1\nk2=2\nk3=3\nk4=4\nk5=5\nk6=6\nk7=7\nk8=8\nk9=9\nk10=10\nk11=11\n"
     "k12=12\nk13=13\nk14=14\nk15=15\nk16=16\nk17=17\nDatabase=one\nDATABASE=two\n",
     {"Logon", "database", "one"},
     {"Logon", "Database", "three"},
     1,
     "[Logon]\nk1=1\nk2=2\nk3=3\nk4=4\nk5=5\nk6=6\nk7=7\nk8=8\nk9=9\nk10=10\nk11=11\n"
     "k12=12\nk13=13\nk14=14\nk15=15\nk16=16\nk17=17\nDatabase=three\nDATABASE=two\n"},
    {"no final line break",
     "[Logon]\nDatabase=A",
     {"Logon", "Database", "A"},
     {"instance", "user_1", "x"},
     1,
     "[Logon]\nDatabase=A\n[instance]\nuser_1=x\n"},
    {"last line ends in a lone CR",
     "[Logon]\r\nDatabase=A\r",
     {"Logon", "Database", "A"},
     {"instance", "user_1", "x"},
     1,
     "[Logon]\r\nDatabase=A\r[instance]\r\nuser_1=x\r\n"},
    {"read-only file",
     "[Logon]\nDatabase=A\n",
     {"Logon", "Database", "A"},
     {"Logon", "Database", "B"},
     -1,
     "[Logon]\nDatabase=A\n",
     Setup::read_only},
    {"hard link",
     "[Logon]\nDatabase=A\n",
     {"Logon", "Database", "A"},
     {"Logon", "Database", "B"},
     1,
     "[Logon]\nDatabase=B\n",
     Setup::hard_link},
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ProfileFileTest : public ProfileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ProfileFileTest, ReadThenWrittenOnce) {
    const FileCase& c = GetParam();
    write(c.before);
    const std::string link = (dir / "linked.ini").string();
    if (c.setup == Setup::read_only) ::chmod(ini.c_str(), 0444);
    if (c.setup == Setup::hard_link) {
        ASSERT_EQ(::link(ini.c_str(), link.c_str()), 0);
    }

    EXPECT_EQ(ProfileString(ini, c.read.section, c.read.key, "(none)"), c.read.value);
    EXPECT_EQ(SetProfileString(ini, c.write.section, c.write.key, c.write.value), c.result);
    EXPECT_EQ(read(), c.after);
    // Blanks around a value are not part of it.
    const std::string expected_value = c.result == 1 ? Trim(c.write.value) : c.read.value;
    EXPECT_EQ(ProfileString(ini, c.write.section, c.write.key, "(none)"), expected_value);

    if (c.setup == Setup::read_only) {
        EXPECT_EQ(mode_of(ini), 0444u);
    }
    if (c.setup == Setup::hard_link) {
        // The link is not followed: the other name keeps the text it had.
        EXPECT_EQ(read(link), c.before);
    } else {
        EXPECT_TRUE(strays().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileFileTest, ::testing::ValuesIn(kFiles), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

ino_t inode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
}

TEST_F(ProfileTest, WritingTheValueThatIsThereLeavesTheFileAlone) {
    write("[Logon]\nDatabase = \"DEMO\"\n[instance]\nuser_1=  SCOTT\npasswrd_1=\n");
    const ino_t before = inode_of(ini);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SetProfileString(ini, "Logon", "DataBase", "DEMO"), 1);
        EXPECT_EQ(SetProfileString(ini, "instance", "user_1", "  SCOTT"), 1);
        EXPECT_EQ(SetProfileString(ini, "instance", "passwrd_1", ""), 1);
    }
    EXPECT_EQ(inode_of(ini), before);  // every write replaces the file by a new one
    EXPECT_EQ(SetProfileString(ini, "instance", "passwrd_1", "x"), 1);
    EXPECT_NE(inode_of(ini), before);
}

TEST_F(ProfileTest, AChangedFileIsReadAgain) {
    write("[Logon]\nDatabase=A\n");
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", ""), "A");
    write("[Logon]\nDatabase=B\n");  // a new file of the same size
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", ""), "B");
    std::ofstream(ini, std::ios::binary | std::ios::app) << "ServerString=@s\n";  // in place
    EXPECT_EQ(ProfileString(ini, "Logon", "ServerString", ""), "@s");
    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "C"), 1);
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", ""), "C");
    fs::remove(ini);
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", "gone"), "gone");
}

TEST_F(ProfileTest, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    write("[Logon]\nDatabase=A\n");
    ASSERT_EQ(::chown(ini.c_str(), 4321, 8765), 0);
    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "B"), 1);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
}

pid_t a_pid_that_is_gone() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(ProfileTest, AWriteLeavesNoLockFileAndClearsWhatDeadWritersLeft) {
    write("[Logon]\nDatabase=A\n");
    const std::string dead = "nuvra.ini.new-" + std::to_string(a_pid_that_is_gone()) + "-a1B2c3";
    const std::string alive = "nuvra.ini.new-" + std::to_string(::getppid()) + "-a1B2c3";
    for (const std::string& name :
         {dead, alive, std::string("nuvra.ini.backup"), std::string("nuvra.ini.lock"),
          std::string("other.ini.new-1-x")})
        std::ofstream(dir / name) << "";
    std::ofstream(dir / "nuvra.ini.backup") << "[Logon]\n";

    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "B"), 1);
    auto left = strays();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"nuvra.ini.backup", alive, "other.ini.new-1-x"}));
}

TEST_F(ProfileTest, AWriterKilledWhileHoldingTheLockDoesNotStopTheNext) {
    write("[Logon]\nDatabase=A\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stopped for good in the middle of its write: the lock it holds dies with it.
        ::signal(SIGXFSZ, SIG_DFL);
        SetProfileString(ini, "Logon", "Database", std::string(1 << 20, 'x'));
        ::_exit(0);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(SetProfileString(ini, "Logon", "Database", "B"), 1);
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", ""), "B");
    EXPECT_TRUE(strays().empty());
}

}  // namespace
}  // namespace nuvra::runtime
