#include "runtime/profile.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "profile_fixture.hpp"

namespace nuvra::runtime {
namespace {

const std::string kSample =
    "; remembered logons\r\n"
    "[Logon]\r\n"
    "Database=O73\r\n"
    "ServerString = @prod \r\n"
    "\r\n"
    "this line is neither\r\n"
    "[Instance]\r\n"
    "user_1=scott\r\n"
    "passwrd_1=\r\n"
    "\r\n"
    "[Other]\r\n"
    "  # kept too\r\n";

TEST_F(ProfileTest, LookupIgnoresCaseAndTrimsTheValue) {
    write(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } const cases[] = {
        {"Logon", "Database", "O73"},       {"LOGON", "database", "O73"},
        {"logon", "serverstring", "@prod"}, {"instance", "USER_1", "scott"},
        {"Instance", "passwrd_1", ""},  // present but empty: not the default
        {"Instance", "user_2", "dflt"},     {"Missing", "user_1", "dflt"},
        {"Logon", "user_1", "dflt"},        {"Logon", "; remembered logons", "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileString(ini, c.section, c.key, "dflt"), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(ProfileString((dir / "none.ini").string(), "Logon", "Database", "dflt"), "dflt");
}

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries section_of(const std::string& ini, const std::string& section) {
    Entries entries;
    ProfileSection(ini, section, [&](std::string_view key, std::string_view value) {
        entries.emplace_back(key, value);
        return true;
    });
    return entries;
}

// A section read in one go gives its entries in file order, a key written
// twice included; the first of each is what ProfileString reads.
TEST_F(ProfileTest, ASectionReadsAsItsEntriesOneByOne) {
    write(kSample + "[logon]\r\nDatabase=second section\r\n" +
          "[Instance]\r\nUSER_1=second section\r\n");
    write(ini, read(ini).insert(read(ini).find("ServerString"), "DATABASE=second key\r\n"));
    EXPECT_EQ(section_of(ini, "LOGON"),
              (Entries{{"Database", "O73"}, {"DATABASE", "second key"}, {"ServerString", "@prod"}}));
    const Entries instance = section_of(ini, "instance");
    EXPECT_EQ(instance, (Entries{{"user_1", "scott"}, {"passwrd_1", ""}}));
    for (const auto& [key, value] : instance)
        EXPECT_EQ(ProfileString(ini, "Instance", key, "dflt"), value) << key;
    EXPECT_TRUE(section_of(ini, "Missing").empty());
    EXPECT_TRUE(section_of((dir / "none.ini").string(), "Logon").empty());
    // A change on disk is seen by the next read.
    write("[Logon]\nDatabase=changed\n");
    EXPECT_EQ(section_of(ini, "Logon"), (Entries{{"Database", "changed"}}));
}

TEST_F(ProfileTest, ASectionReadStopsWhereAskedTo) {
    write(kSample);
    Entries seen;
    ProfileSection(ini, "Logon", [&](std::string_view key, std::string_view value) {
        seen.emplace_back(key, value);
        return false;
    });
    EXPECT_EQ(seen, (Entries{{"Database", "O73"}}));
}

// A file too large to hold is neither read nor written (here a sparse one:
// no space is taken on disk).
TEST_F(ProfileTest, AFileTooLargeToHoldIsNeitherReadNorWritten) {
    write("[Logon]\nDatabase=O73\n");
    fs::resize_file(ini, std::size_t{600} << 20);
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", "dflt"), "dflt");
    EXPECT_EQ(SetProfileString(ini, "Logon", "Database", "new"), -1);
    EXPECT_EQ(fs::file_size(ini), std::size_t{600} << 20);
}

// Many edits in one write, and a write after them: the lines they left
// behind are let go of, and the file is as one edit of the last value would
// leave it.
TEST_F(ProfileTest, ManyEditsOfOneEntryEndAsTheLastOne) {
    std::string text = kSample;
    for (int i = 0; i < 2000; ++i) text += "[Tool " + std::to_string(i) + "]\r\nk=v\r\n";
    write(text);
    std::vector<ProfileEntry> entries;
    for (int i = 0; i < 20000; ++i)
        entries.push_back({"Logon", "ServerString", std::string(40 + i % 50, 'a' + i % 26)});
    ASSERT_EQ(SetProfileStrings(ini, entries), 1);
    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "O8"), 1);
    std::string expected = text;
    expected.replace(expected.find("@prod "), 6, entries.back().value);
    expected.replace(expected.find("O73"), 3, "O8");
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(ProfileString(ini, "logon", "serverstring", ""), entries.back().value);
}

// Many entries in one write leave the file as the same entries written one at
// a time would: new keys after their section's last line, new sections at the
// end, a key written twice with its first spelling and last value.
TEST_F(ProfileTest, ManyEntriesInOneWriteEndAsOneAtATime) {
    const std::vector<ProfileEntry> entries = {
        {"Logon", "Added", "1"},          {"Instance", "user_2", "system"},
        {"New", "k", "first"},            {"Logon", "Database", "O8"},
        {"new", "K", "second"},           {"Other", "added", "x"},
        {"Instance", "USER_2", "sys"},    {"Newer", "k", "v"},
        {"Logon", "ServerString", "@prod"},
    };
    const std::string files[] = {kSample, "[Logon]\nDatabase=O73\n\n\n[Other]\nk=v",
                                 "[Instance]\r\nuser_1=a\r\n[Logon]\r\n", ""};
    for (const std::string& file : files) {
        write(file);
        ASSERT_EQ(SetProfileStrings(ini, entries), 1) << file;
        const std::string at_once = read();
        write(file);
        for (const auto& e : entries) ASSERT_EQ(SetProfileString(ini, e.section, e.key, e.value), 1);
        EXPECT_EQ(at_once, read()) << file;
    }
}

TEST_F(ProfileTest, WriteChangesOneEntryAndKeepsEveryOtherByte) {
    write(kSample);
    ASSERT_EQ(SetProfileString(ini, "LOGON", "serverstring", "@test"), 1);
    std::string expected = kSample;
    expected.replace(expected.find("@prod "), 6, "@test");
    EXPECT_EQ(read(), expected);
}

TEST_F(ProfileTest, NewKeyGoesToTheEndOfItsSectionAndNewSectionToTheEndOfTheFile) {
    write(kSample);
    ASSERT_EQ(SetProfileString(ini, "instance", "user_2", "system"), 1);
    ASSERT_EQ(SetProfileString(ini, "Extra", "k", "v"), 1);
    std::string expected = kSample;
    expected.insert(expected.find("passwrd_1=\r\n") + 12, "user_2=system\r\n");
    expected += "[Extra]\r\nk=v\r\n";
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(ProfileString(ini, "Instance", "user_2", ""), "system");
}

TEST_F(ProfileTest, LineEndingsAndByteOrderMarkAreKept) {
    struct Case {
        std::string before, after;
    } const cases[] = {
        {"[Logon]\nDatabase=O72\n", "[Logon]\nDatabase=O72\n[instance]\nuser_1=x\n"},
        {"[Logon]\r\nDatabase=O72", "[Logon]\r\nDatabase=O72\r\n[instance]\r\nuser_1=x\r\n"},
        {"\xEF\xBB\xBF[instance]\r\n", "\xEF\xBB\xBF[instance]\r\nuser_1=x\r\n"},
        {"\xEF\xBB\xBF[Instance]\nuser_1=a", "\xEF\xBB\xBF[Instance]\nuser_1=x"},
        {"", "[instance]\nuser_1=x\n"},
    };
    for (const auto& c : cases) {
        write(c.before);
        ASSERT_EQ(SetProfileString(ini, "instance", "user_1", "x"), 1);
        EXPECT_EQ(read(), c.after);
        EXPECT_EQ(ProfileString(ini, "INSTANCE", "User_1", ""), "x");
    }
}

TEST_F(ProfileTest, ModeOfNewFilesIsOwnerOnlyAndAReplacedFileKeepsItsMode) {
    const std::string created = (dir / "new.ini").string();
    EXPECT_FALSE(FileExists(created));
    ASSERT_TRUE(CreateEmptyFile(created));
    EXPECT_TRUE(FileExists(created));
    EXPECT_EQ(mode_of(created), 0600u);
    EXPECT_EQ(fs::file_size(created), 0u);

    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "O73"), 1);  // created by the write
    EXPECT_EQ(mode_of(ini), 0600u);
    ::chmod(ini.c_str(), 0640);
    ASSERT_EQ(SetProfileString(ini, "Logon", "Database", "O72"), 1);
    EXPECT_EQ(mode_of(ini), 0640u);

    ASSERT_TRUE(CreateEmptyFile(ini));  // an existing file is left as it is
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", ""), "O72");
    EXPECT_FALSE(FileExists(dir.string()));
}

TEST_F(ProfileTest, AFailingWriteLeavesTheOldFileWhole) {
    write(kSample);
    // A full disk: a file size limit holds even for root, unlike permissions.
    struct sigaction ignore {
    }, old_action{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old_action);
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = kSample.size();
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int result = SetProfileString(ini, "Logon", "Database", std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::sigaction(SIGXFSZ, &old_action, nullptr);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(read(), kSample);
    EXPECT_TRUE(strays().empty());
}

TEST_F(ProfileTest, BadInputIsRefusedAndChangesNothing) {
    write(kSample);
    struct Case {
        const char *section, *key, *value;
    } const cases[] = {
        {"Logon", "Database", "O73\r\n[Evil]"},
        {"Logon", "a=b", "v"},
        {"Log]on", "k", "v"},
        {"Logon", "", "v"},
        {"", "k", "v"},
        {"Logon", "k\nx", "v"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetProfileString(ini, c.section, c.key, c.value), -1)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(read(), kSample);
    // A directory that is a file: nothing to create, no crash.
    EXPECT_EQ(SetProfileString((fs::path(ini) / "x.ini").string(), "Logon", "k", "v"), -1);
    EXPECT_FALSE(CreateEmptyFile((fs::path(ini) / "x.ini").string()));
    EXPECT_TRUE(strays().empty());
}

TEST_F(ProfileTest, TwoProgramsWritingOneFileLoseNothing) {
    write(kSample);
    constexpr int kKeys = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const std::string who = child == 0 ? "child" : "parent";
    int failures = 0;
    for (int i = 0; i < kKeys; ++i) {
        if (SetProfileString(ini, who, "key_" + std::to_string(i), std::to_string(i)) != 1)
            ++failures;
    }
    if (child == 0) ::_exit(failures == 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(failures, 0);
    for (const char* section : {"child", "parent"}) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_EQ(ProfileString(ini, section, "key_" + std::to_string(i), "lost"),
                      std::to_string(i));
        }
    }
    EXPECT_EQ(read().substr(0, kSample.size()), kSample);
}

}  // namespace
}  // namespace nuvra::runtime
