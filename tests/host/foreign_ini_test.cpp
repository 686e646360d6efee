// A first start over an INI file that another workbench wrote (one on
// Windows, an older version, one a person edited) keeps every stored logon.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/key_file.hpp"
#include "host/remembered_instances.hpp"
#include "host/scramble.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"

namespace nuvra::host::test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Whether every line of before stands in after, in the same order; the
// list's count may grow.
::testing::AssertionResult kept(const std::string& before, const std::string& after) {
    const auto old_lines = lines_of(before), new_lines = lines_of(after);
    std::size_t at = 0;
    for (const auto& line : old_lines) {
        if (line.starts_with("count=")) continue;
        while (at < new_lines.size() && new_lines[at] != line) ++at;
        if (at == new_lines.size())
            return ::testing::AssertionFailure() << "lost \"" << line << "\" from\n" << after;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class ForeignIniTest : public HostFixture {
  protected:
    // A key of the workbench's own in the directory, and a value stored under
    // it in the older form (no label: read under the current code).
    std::string v1_under_own_key(const std::string& password) {
        const auto v2 = scramble(password, "VKMP", dir / "nuvra.key");
        EXPECT_TRUE(v2.has_value());
        return "v1:" + v2->substr(v2->rfind(':') + 1);
    }
    // The same, under a key that is not this directory's.
    std::string v1_under_other_key(const std::string& password) {
        nuvra::test::TempDir elsewhere("key");
        const auto v2 = scramble(password, "VKMP", elsewhere.path() / "nuvra.key");
        EXPECT_TRUE(v2.has_value());
        return "v1:" + v2->substr(v2->rfind(':') + 1);
    }
};

TEST_F(ForeignIniTest, AFirstStartKeepsEveryStoredLogon) {
    struct Case {
        const char* what;
        std::string ini;
        std::vector<RememberedInstance> listed;  // after the first start, passwords as opened
    };
    const std::string readable_v1 = v1_under_own_key("tiger");
    const std::string foreign_v1 = v1_under_other_key("secret");
    const Case cases[] = {
        {"a Windows file: [instance] only",
         "[Logon]\r\nDatabase=PROD\r\nServerString=prod\r\n[instance]\r\nuser_1=TUNER\r\n"
         "passwrd_1=Xq7#pLm2\r\n",
         {{"", "", "TUNER", ""}, {"Demo", "demo", "", ""}}},
        {"an older version's value under another key",
         "[Remembered Instances]\ncount=1\nname_1=Old\nconnect_1=old\n[instance]\nuser_1=OLD\n"
         "passwrd_1=" +
             foreign_v1 + "\n",
         {{"Old", "old", "OLD", ""}, {"Demo", "demo", "", ""}}},
        {"the demo listed as @demo",
         "[Remembered Instances]\ncount=1\nname_1=Demo\nconnect_1=@demo\n[instance]\nuser_1=SCOTT\n"
         "passwrd_1=" +
             readable_v1 + "\n",
         {{"Demo", "@demo", "SCOTT", "tiger"}}},
        {"the demo listed under another name, its connect string in capitals",
         "[Remembered Instances]\ncount=1\nname_1=Sandbox\nconnect_1=DEMO\n",
         {{"Sandbox", "DEMO", "", ""}}},
        {"the demo removed by the person",
         "[Settings]\nscramble_code=VKMP\n[Demo]\ncreated=1\n[Logon]\nDatabase=Prod\n"
         "ServerString=prod\n[Remembered Instances]\ncount=1\nname_1=Prod\nconnect_1=prod\n",
         {{"Prod", "prod", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bench.reset();
        std::filesystem::remove_all(dir / "servers");
        std::ofstream(dir / "nuvra.ini", std::ios::binary) << c.ini;
        Workbench& w = start();
        const std::string after = file_text(dir / "nuvra.ini");
        EXPECT_TRUE(kept(c.ini, after));
        EXPECT_EQ(read_remembered_instances(w.g), c.listed);
        if (c.what == std::string("the demo removed by the person")) {
            EXPECT_EQ(after, c.ini) << "not a byte changed";
        }

        // Nor does any rewrite of the list lose them: the set-up's, and a
        // logon that remembers another instance's password.
        ASSERT_TRUE(w.host.add_instance({"Added", "added", "", ""}));
        EXPECT_TRUE(kept(c.ini, file_text(dir / "nuvra.ini")));
        ASSERT_TRUE(write_remembered_instances(w.g, read_remembered_instances(w.g)).written);
        EXPECT_TRUE(kept(c.ini, file_text(dir / "nuvra.ini")));
    }
}

TEST_F(ForeignIniTest, AStartAfterTheFirstAddsNothing) {
    std::ofstream(dir / "nuvra.ini", std::ios::binary)
        << "[instance]\r\nuser_1=TUNER\r\npasswrd_1=Xq7#pLm2\r\n";
    start();
    const std::string first = file_text(dir / "nuvra.ini");
    Workbench& again = start();
    EXPECT_EQ(file_text(dir / "nuvra.ini"), first);
    EXPECT_EQ(again.g.g_instance_nbr(), 2);
    EXPECT_EQ(again.g.g_user().get(1), "TUNER");
    EXPECT_EQ(again.g.g_passwrd().stored(1), "Xq7#pLm2");
}

}  // namespace
}  // namespace nuvra::host::test
