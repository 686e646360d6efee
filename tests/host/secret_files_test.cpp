// Secret files others can read are named once and tightened.
#include "host/secret_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

using SecretFilesTest = HostFixture;

TEST_F(SecretFilesTest, AKeyOrPasswordFileOthersCanReadIsNamedOnceAndTightened) {
    {
        Workbench& w = start();
        ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    }
    for (const char* file : {"nuvra.key", "nuvra.ini"}) {
        for (const unsigned loose : {0644u, 0640u, 0604u}) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(loose));
            ASSERT_EQ(::chmod((dir / file).c_str(), loose), 0);
            Workbench& w = start();
            ASSERT_EQ(w.report.notices.size(), 1u);
            EXPECT_NE(w.report.notices[0].find(file), std::string::npos) << w.report.notices[0];
            EXPECT_NE(w.report.notices[0].find("0600"), std::string::npos) << w.report.notices[0];
            EXPECT_EQ(mode_of(dir / file), 0600u);
            EXPECT_TRUE(start().report.notices.empty()) << "said twice";
        }
    }
}

// Tightening takes the other users' bits only: a file made read-only stays so.
TEST_F(SecretFilesTest, ATightenedFileKeepsItsOwnersBits) {
    {
        Workbench& w = start();
        ASSERT_EQ(w.logon(1, "demo", "SCOTT", "tiger", true), 1);
    }
    const std::pair<unsigned, unsigned> modes[] = {
        {0444u, 0400u}, {0640u, 0600u}, {0700u, 0700u}, {0400u, 0400u}};
    for (const auto& [loose, tight] : modes) {
        SCOPED_TRACE(loose);
        ASSERT_EQ(::chmod((dir / "nuvra.ini").c_str(), loose), 0);
        Workbench& w = start();
        EXPECT_EQ(mode_of(dir / "nuvra.ini"), tight);
        EXPECT_EQ(w.g.g_passwrd().get(1), "tiger");
    }
}

TEST_F(SecretFilesTest, AnIniWithoutPasswordsMayStayReadable) {
    start();
    ASSERT_EQ(::chmod((dir / "nuvra.ini").c_str(), 0644), 0);
    EXPECT_TRUE(start().report.notices.empty());
    EXPECT_EQ(mode_of(dir / "nuvra.ini"), 0644u);
}

}  // namespace
}  // namespace nuvra::host::test
