// Many remembered instances: every one listed is read with its password, and
// what is not read is said.
#include <gtest/gtest.h>

#include "host/remembered_instances.hpp"
#include "host_fixture.hpp"
#include "runtime/profile.hpp"
#include "runtime/strings.hpp"

namespace nuvra::host::test {
namespace {

using RememberedManyTest = HostFixture;

TEST_F(RememberedManyTest, ThousandsAreReadWithTheirPasswords) {
    Workbench& first = start();
    std::vector<RememberedInstance> list;
    for (int i = 1; i <= 3000; ++i) {
        const std::string n = std::to_string(i);
        list.push_back({"Instance " + n, "server" + n, "USER" + n, "pw" + n});
    }
    ASSERT_TRUE(write_remembered_instances(first.g, list).written);

    Workbench& again = start();
    EXPECT_TRUE(again.report.notices.empty());
    ASSERT_EQ(again.g.g_instance_nbr(), 3000);
    for (int i : {1, 1500, 3000}) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(again.g.g_instance().get(i), "Instance " + n);
        EXPECT_EQ(again.g.g_connect().get(i), "server" + n);
        EXPECT_EQ(again.g.g_user().get(i), "USER" + n);
        EXPECT_EQ(again.g.g_passwrd().get(i), "pw" + n);
    }
}

TEST_F(RememberedManyTest, InstancesBeyondTheLimitAreNotDroppedWithoutAWord) {
    Workbench& first = start();
    const std::string listed = runtime::String(kMaxRemembered + 1);
    ASSERT_EQ(runtime::SetProfileString(first.g.ini_path(), kRememberedSection, "count", listed),
              1);
    Workbench& again = start();
    EXPECT_EQ(again.g.g_instance_nbr(), kMaxRemembered);
    ASSERT_EQ(again.report.notices.size(), 1u);
    EXPECT_NE(again.report.notices[0].find(listed), std::string::npos) << again.report.notices[0];
}

}  // namespace
}  // namespace nuvra::host::test
