// The help read is the installed one, or the person's own copy once they
// changed it; an upgrade brings new help to a copy the person left alone.
#include "host/help_copy.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "host/help_file.hpp"
#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

namespace fs = std::filesystem;

class HelpCopyTest : public HostFixture {
  protected:
    void install(const std::string& text, int hours_ago) {
        fs::create_directories(installed.parent_path());
        std::ofstream(installed, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(installed,
                            fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
    }
    Workbench& start_installed() {
        bench.reset();
        StartupOptions options = test_options();
        options.installed_help = installed;
        bench = std::make_unique<Workbench>(dir, options);
        return *bench;
    }

    nuvra::test::TempDir prefix{"prefix"};
    fs::path installed = prefix.path() / "share" / "nuvra" / kHelpFileName;
    fs::path copy = dir / kHelpFileName;
};

TEST_F(HelpCopyTest, AnUpgradeBringsItsHelpAndAPersonsChangeIsKept) {
    install("[2105]\nConnect\n\nversion one\n", 48);
    Workbench& first = start_installed();
    EXPECT_EQ(first.g.help_file, installed.string());
    EXPECT_EQ(file_text(copy), file_text(installed));
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // The upgrade installs newer help: it is read, and the copy follows.
    install("[2105]\nConnect\n\nversion two\n", 1);
    Workbench& upgraded = start_installed();
    EXPECT_EQ(upgraded.g.help_file, installed.string());
    EXPECT_EQ(file_text(copy), "[2105]\nConnect\n\nversion two\n");
    upgraded.host.show_help(0, upgraded.host.help_file(), 1, 2105);
    EXPECT_EQ(upgraded.ui.help_text, "version two");

    // The person changes the copy: from then on it is read and never replaced.
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "[2105]\nConnect\n\nmy notes\n";
    install("[2105]\nConnect\n\nversion three\n", 0);
    Workbench& changed = start_installed();
    EXPECT_EQ(changed.g.help_file, copy.string());
    EXPECT_EQ(file_text(copy), "[2105]\nConnect\n\nmy notes\n");
    changed.host.show_help(0, changed.host.help_file(), 1, 2105);
    EXPECT_EQ(changed.ui.help_text, "my notes");
}

TEST_F(HelpCopyTest, WithoutInstalledHelpTheBuiltInTextIsCopiedAndRead) {
    bench = std::make_unique<Workbench>(dir, [] {
        StartupOptions options = test_options();
        options.installed_help.clear();
        return options;
    }());
    EXPECT_EQ(bench->g.help_file, copy.string());
    EXPECT_EQ(file_text(copy), default_help_text());
}

// A copy an older version wrote, with no record of it, may hold the person's
// changes: it is read and kept.
TEST_F(HelpCopyTest, ACopyWithoutARecordIsThePersonsUnlessItIsWhatIsInstalled) {
    install("[2105]\nConnect\n\nshipped\n", 1);
    std::ofstream(copy, std::ios::binary) << "[2105]\nConnect\n\nshipped\n";
    EXPECT_EQ(start_installed().g.help_file, installed.string());
    fs::remove(copy.string() + ".written");
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "[2105]\nConnect\n\nolder\n";
    EXPECT_EQ(start_installed().g.help_file, copy.string());
    EXPECT_EQ(file_text(copy), "[2105]\nConnect\n\nolder\n");
}

}  // namespace
}  // namespace nuvra::host::test
