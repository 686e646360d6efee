// A file large enough to be read where the system keeps it (mapped), not
// copied: it reads and is written exactly as a small one, and a file cut
// short under the mapping by another program does not end the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "profile_fixture.hpp"
#include "runtime/mapped_file.hpp"
#include "runtime/profile.hpp"

namespace nuvra::runtime {
namespace {

// Sections of every kind a large file holds, far past the size read whole.
std::string large_text(const std::string& eol) {
    std::string text = "; settings" + eol + "[Logon]" + eol + "Database=Prod" + eol;
    for (int s = 1; s <= 1500; ++s) {
        text += "[Tool " + std::to_string(s) + "]" + eol;
        for (int k = 1; k <= 3; ++k)
            text += "key_" + std::to_string(k) + "=value [" + std::to_string(s) + "]" + eol;
    }
    text += "  [ Instance ]  " + eol + "user_1=scott" + eol + "[logon]" + eol +
            "Database=second, never read" + eol + "[Last]" + eol + "k=end";
    return text;
}

TEST_F(ProfileTest, ALargeFileReadsAsASmallOne) {
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        const std::string text = large_text(eol);
        ASSERT_GT(text.size(), 65536u);
        write(text);
        struct Case {
            const char *section, *key, *expected;
        } const cases[] = {
            {"logon", "database", "Prod"},         // the first section of a name
            {"Tool 750", "KEY_2", "value [750]"},  // '[' inside values is no header
            {"Instance", "user_1", "scott"},       // a header with blanks around it
            {"Last", "k", "end"},                  // the last line has no ending
            {"Tool 1500", "key_4", "(none)"},
            {"Missing", "k", "(none)"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(ProfileString(ini, c.section, c.key, "(none)"), c.expected)
                << c.section << "/" << c.key << " eol " << eol.size();
        int entries = 0;
        ProfileSection(ini, "Tool 1500",
                       [&](std::string_view, std::string_view) { return ++entries, true; });
        EXPECT_EQ(entries, 3);
    }
}

TEST_F(ProfileTest, ALargeFileIsWrittenAsASmallOne) {
    const std::string text = large_text("\r\n");
    write(text);
    EXPECT_EQ(SetProfileString(ini, "Logon", "Database", "Prod"), 1);
    EXPECT_EQ(read(), text) << "the value that is there: the file is left alone";
    ASSERT_EQ(SetProfileStrings(ini, {{"Tool 750", "key_2", "changed"},
                                      {"Tool 750", "key_9", "added"},
                                      {"Last", "k2", "after the last line"},
                                      {"New", "k", "v"}}),
              1);
    std::string expected = text;
    const std::string old_line = "key_2=value [750]\r\n";
    const auto at = expected.find(old_line, expected.find("[Tool 750]"));
    expected.replace(at, old_line.size(), "key_2=changed\r\n");
    expected.insert(expected.find("[Tool 751]"), "key_9=added\r\n");
    expected += "\r\nk2=after the last line\r\n[New]\r\nk=v\r\n";
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(ProfileString(ini, "tool 750", "key_2", ""), "changed");
    EXPECT_EQ(ProfileString(ini, "New", "k", ""), "v");
}

TEST_F(ProfileTest, AMappedFileCutShortReadsAsZerosInsteadOfEndingTheProcess) {
    const long page = ::sysconf(_SC_PAGESIZE);
    write(std::string(static_cast<std::size_t>(page) * 3, 'x'));
    const int fd = ::open(ini.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const auto file = MappedFile::open(fd, static_cast<std::size_t>(page) * 3);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().back(), 'x');
    ASSERT_EQ(::ftruncate(fd, page), 0);  // as an editor writing in place would
    ::close(fd);
    EXPECT_EQ(file->text()[static_cast<std::size_t>(page) * 2 + 1], '\0');
    EXPECT_TRUE(file->damaged());
    EXPECT_EQ(file->text()[0], 'x') << "what the file still holds reads as it was";
}

TEST_F(ProfileTest, ALargeFileCutShortInPlaceIsReadAgain) {
    write(large_text("\n"));
    EXPECT_EQ(ProfileString(ini, "Last", "k", ""), "end");
    {
        std::ofstream in_place(ini, std::ios::binary | std::ios::trunc);  // same file, shorter
        in_place << "[Last]\nk=short\n";
    }
    EXPECT_EQ(ProfileString(ini, "Last", "k", ""), "short");
    EXPECT_EQ(ProfileString(ini, "Logon", "Database", "(none)"), "(none)");
}

}  // namespace
}  // namespace nuvra::runtime
