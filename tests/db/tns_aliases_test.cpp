// tnsnames.ora files as the Oracle client reads them: entries over many
// lines, several names, comments, IFILE chains and loops, malformed files.
#include "db/oracle/tns_aliases.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "temp_dir.hpp"

namespace nuvra::db::testing {
namespace {

using Names = std::vector<std::string>;

class TnsAliasesTest : public ::testing::Test {
  protected:
    std::filesystem::path write(const std::filesystem::path& relative, const std::string& text) {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TnsAliases read_main(const std::string& text) {
        write("admin/tnsnames.ora", text);
        return read_tns_aliases(std::vector{dir / "admin"});
    }

    nuvra::test::TempDir temp{"tns"};
    std::filesystem::path dir = temp.path();
};

constexpr const char* kTeamFile = R"(# The team's databases
PROD.WORLD, PROD =
  (DESCRIPTION =
    (ADDRESS = (PROTOCOL = TCP)(HOST = prod-db)(PORT = 1521))   # the primary
    (CONNECT_DATA =
      (SERVICE_NAME = prod.example.com)
    )
  )

dev=(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dev)(PORT=1521))(CONNECT_DATA=(SID=DEV)))
  # an indented comment between entries
Test_Db =
  (DESCRIPTION_LIST =

     (DESCRIPTION = (ADDRESS = (HOST = "host (with) # in quotes")))
  )
prod = (DESCRIPTION=(ADDRESS=(HOST=again)))
)";

TEST_F(TnsAliasesTest, SeveralNamesCommentsAndLongEntriesInTheFilesOrder) {
    const TnsAliases aliases = read_main(kTeamFile);
    EXPECT_EQ(aliases.names, (Names{"PROD.WORLD", "PROD", "dev", "Test_Db"}))
        << "names compare without case: the second prod is the first";
    EXPECT_FALSE(aliases.fault) << aliases.fault->reason << " at " << aliases.fault->line;
    EXPECT_EQ(aliases.file, dir / "admin" / "tnsnames.ora");
}

TEST_F(TnsAliasesTest, WindowsLineEndsAndAByteOrderMarkReadTheSame) {
    std::string text = "\xEF\xBB\xBF";
    for (const char* p = kTeamFile; *p; ++p)
        text += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    const TnsAliases aliases = read_main(text);
    EXPECT_EQ(aliases.names, (Names{"PROD.WORLD", "PROD", "dev", "Test_Db"}));
    EXPECT_FALSE(aliases.fault);
}

TEST_F(TnsAliasesTest, IfileChainsAreReadInPlace) {
    write("shared/two.ora", "D = (DESCRIPTION=(ADDRESS=(HOST=d)))\n");
    write("admin/sub/one.ora", "C = (DESCRIPTION=(ADDRESS=(HOST=c)))\nifile = \"" +
                                   (dir / "shared" / "two.ora").string() + "\"  # absolute\n");
    const TnsAliases aliases = read_main(
        "A = (DESCRIPTION=(ADDRESS=(HOST=a)))\n"
        "IFILE = sub/one.ora\n"
        "IFILE=missing.ora\n"
        "B = (DESCRIPTION=(ADDRESS=(HOST=b)))\n");
    EXPECT_EQ(aliases.names, (Names{"A", "C", "D", "B"}))
        << "relative to the including file; a missing file is skipped";
    EXPECT_FALSE(aliases.fault);
}

TEST_F(TnsAliasesTest, IfileLoopsEnd) {
    // One names the main file by another spelling, and itself.
    write("admin/one.ora",
          "C = (DESCRIPTION=(ADDRESS=(HOST=c)))\n"
          "IFILE = ../admin/./tnsnames.ora\n"
          "IFILE = one.ora\n"
          "E = (DESCRIPTION=(ADDRESS=(HOST=e)))\n");
    std::filesystem::create_symlink(dir / "admin" / "tnsnames.ora", dir / "admin" / "link.ora");
    const TnsAliases aliases = read_main(
        "A = (DESCRIPTION=(ADDRESS=(HOST=a)))\n"
        "IFILE = one.ora\n"
        "IFILE = link.ora\n"
        "B = (DESCRIPTION=(ADDRESS=(HOST=b)))\n");
    EXPECT_EQ(aliases.names, (Names{"A", "C", "E", "B"}));
    EXPECT_FALSE(aliases.fault);
}

TEST_F(TnsAliasesTest, AnIfileThatIsNoRegularFileIsSkippedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir / "admin-fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "a-directory");
    const TnsAliases aliases = read_main("IFILE = " + (dir / "admin-fifo").string() +
                                         "\nIFILE = " + (dir / "a-directory").string() +
                                         "\nIFILE = /dev/zero\n"
                                         "A = (DESCRIPTION=(ADDRESS=(HOST=a)))\n");
    EXPECT_EQ(aliases.names, (Names{"A"}));
    EXPECT_FALSE(aliases.fault);
}

TEST_F(TnsAliasesTest, AMalformedFileCountsUpToItsFault) {
    struct Case {
        const char* text;
        Names names;
        int line;
        const char* reason;
    } const cases[] = {
        {"A=(X=1)\nB = (DESCRIPTION=(ADDRESS=(HOST=h))\nC=(X=1)\n",
         {"A"},
         2,
         "a parenthesis of this entry is not closed"},
        {"A=(X=1)\nB = (DESCRIPTION=\n  (ADDRESS=(HOST=h))\n",
         {"A"},
         2,
         "a parenthesis of this entry is not closed"},
        {"A=(X=1)\nB=(X=1))\nC=(X=1)\n", {"A"}, 2, "a closing parenthesis has no opening one"},
        {"A=(X=1)\nB (X=1)\n", {"A"}, 2, "\"=\" is missing after the name"},
        {"A=(X=1)\nB = dbhost:1521/svc\n",
         {"A"},
         2,
         "the value after \"=\" does not begin with \"(\""},
        // The value's first line not indented: a new entry, and B has none.
        {"A=(X=1)\nB =\n(DESCRIPTION=(X=1))\n", {"A"}, 2, "the entry has no value after \"=\""},
        {"  A=(X=1)\n", {}, 1, "an indented line stands before any entry"},
        {"A=(X=1)\nB=(HOST=\"h)\n", {"A"}, 2, "a quotation mark is not closed"},
        {"A=(X=1)\n, B = (X=1)\n", {"A"}, 2, "a net service name is missing"},
        {"A=(X=1)\nB, = (X=1)\n", {"A"}, 2, "a net service name is missing"},
        {"A=(X=1)\nB=(X=1)\n  (Y=2)\n", {"A"}, 3, "text follows the end of the entry"},
        {"A=(X=1)\nIFILE =\n", {"A"}, 2, "IFILE names no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TnsAliases aliases = read_main(c.text);
        EXPECT_EQ(aliases.names, c.names);
        ASSERT_TRUE(aliases.fault);
        EXPECT_EQ(aliases.fault->file, dir / "admin" / "tnsnames.ora");
        EXPECT_EQ(aliases.fault->line, c.line);
        EXPECT_EQ(aliases.fault->reason, c.reason);
    }
}

TEST_F(TnsAliasesTest, AFaultInAnIncludedFileIsNamedThereAndTheIncludingFileGoesOn) {
    const auto bad = write("admin/bad.ora", "C = (X=1)\n\nD = (X=1\nE = (X=1)\n");
    const TnsAliases aliases = read_main(
        "A = (X=1)\n"
        "IFILE = bad.ora\n"
        "B = (X=1)\n");
    EXPECT_EQ(aliases.names, (Names{"A", "C", "B"}));
    ASSERT_TRUE(aliases.fault);
    EXPECT_EQ(aliases.fault->file, bad);
    EXPECT_EQ(aliases.fault->line, 3);
}

TEST_F(TnsAliasesTest, AFileTooLargeIsNotRead) {
    std::string text = "A = (X=1)\n#";
    text.resize(kTnsFileLimit + 1, 'x');
    const TnsAliases aliases = read_main(text);
    EXPECT_TRUE(aliases.names.empty());
    ASSERT_TRUE(aliases.fault);
    EXPECT_EQ(aliases.fault->line, 0);

    text.resize(kTnsFileLimit);  // the largest read
    EXPECT_EQ(read_main(text).names, Names{"A"});
}

TEST_F(TnsAliasesTest, TheFileIsLookedForWhereTheClientLooks) {
    const OracleClientSettings settings{dir / "client", dir / "home"};
    EXPECT_EQ(
        tns_admin_directories("", settings),
        (std::vector{dir / "client" / "network" / "admin", dir / "home" / "network" / "admin"}));
    EXPECT_EQ(tns_admin_directories((dir / "tns").string(), settings), std::vector{dir / "tns"})
        << "$TNS_ADMIN alone";
    EXPECT_EQ(tns_admin_directories("", {}), std::vector<std::filesystem::path>{});

    // The first directory holding the file wins.
    write("home/network/admin/tnsnames.ora", "HOME_DB = (X=1)\n");
    EXPECT_EQ(read_tns_aliases(tns_admin_directories("", settings)).names, Names{"HOME_DB"});
    write("client/network/admin/tnsnames.ora", "CLIENT_DB = (X=1)\n");
    EXPECT_EQ(read_tns_aliases(tns_admin_directories("", settings)).names, Names{"CLIENT_DB"});

    // From the environment as this process has it.
    write("tns/tnsnames.ora", "TNS_DB = (X=1)\n");
    ::setenv("TNS_ADMIN", (dir / "tns").c_str(), 1);
    EXPECT_EQ(read_tns_aliases(settings).names, Names{"TNS_DB"});
    ::unsetenv("TNS_ADMIN");
    EXPECT_EQ(read_tns_aliases(settings).names, Names{"CLIENT_DB"});

    const TnsAliases none = read_tns_aliases(OracleClientSettings{dir / "nowhere", {}});
    EXPECT_TRUE(none.names.empty());
    EXPECT_TRUE(none.file.empty());
    EXPECT_FALSE(none.fault);
}

}  // namespace
}  // namespace nuvra::db::testing
