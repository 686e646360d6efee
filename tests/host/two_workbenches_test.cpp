// Two workbenches running on one directory: neither undoes nor misfiles what
// the other remembered.
#include <gtest/gtest.h>

#include "host/remembered_instances.hpp"
#include "host_fixture.hpp"

namespace nuvra::host::test {
namespace {

using TwoWorkbenchesTest = HostFixture;

TEST_F(TwoWorkbenchesTest, EachKeepsWhatTheOtherRemembered) {
    ASSERT_TRUE(start().host.save_instances({{"First", "first", "", ""},
                                             {"Demo", "demo", "", ""},
                                             {"Prod", "prod.example.com", "", ""}}));
    bench.reset();
    Workbench a(dir), b(dir);

    // B remembers a logon on instance 2; A, which read the list before,
    // then adds an instance in its set-up.
    ASSERT_EQ(b.logon(2, "demo", "SCOTT", "tiger", true), 1);
    a.ui.edit_result = a.g.remembered.entries();
    a.ui.edit_result->push_back({"Test", "test", "", ""});
    a.host.open_instance_setup();
    ASSERT_EQ(a.ui.saved, true);
    {
        Workbench look(dir);
        ASSERT_EQ(look.g.g_instance_nbr(), 4);
        EXPECT_EQ(look.g.g_user().get(2), "SCOTT");
        EXPECT_EQ(look.g.g_passwrd().get(2), "tiger");
        EXPECT_EQ(look.g.g_instance().get(4), "Test");
    }
    EXPECT_EQ(a.g.g_user().get(2), "SCOTT") << "A now shows the list as it was written";

    // B removes instance 1; A still shows it and logs on through its
    // instance 2, Demo, which is now the first.
    ASSERT_TRUE(b.host.remove_instance(1));
    ASSERT_EQ(a.g.g_instance().get(1), "First");
    ASSERT_EQ(a.logon(2, "demo", "SYSTEM", "manager", true), 1);

    Workbench look(dir);
    ASSERT_EQ(look.g.g_instance_nbr(), 3);
    EXPECT_EQ(look.g.g_instance().get(1), "Demo");
    EXPECT_EQ(look.g.g_user().get(1), "SYSTEM");
    EXPECT_EQ(look.g.g_passwrd().get(1), "manager");
    EXPECT_EQ(look.g.g_instance().get(2), "Prod");
    EXPECT_EQ(look.g.g_user().get(2), "") << "nothing filed under another server";
    EXPECT_EQ(look.g.g_passwrd().get(2), "");
}

// An edit in one set-up and a logon remembered by the other, in either order.
TEST_F(TwoWorkbenchesTest, ASetupEditAndALogonOfTheOtherBothStay) {
    start();
    bench.reset();
    Workbench a(dir), b(dir);
    ASSERT_TRUE(a.host.update_instance(1, {"Demo DB", "demo", "", ""}));  // renamed in A
    // B still shows "Demo": its logon finds no such entry and says so.
    ASSERT_EQ(b.logon(1, "demo", "SCOTT", "tiger", true), 1);
    EXPECT_EQ(b.services.micro_help.back(),
              "Demo @demo is now current. Not saved: Demo is no longer in the remembered list.");
    ASSERT_EQ(a.logon(1, "demo", "SCOTT", "tiger", true), 1);
    // B's set-up changes the user of the entry it knows; A's rename stays.
    b.ui.edit_result = std::vector<RememberedInstance>{{"Demo", "demo", "SYSTEM", "manager"}};
    b.host.open_instance_setup();
    ASSERT_EQ(b.ui.saved, true);
    Workbench look(dir);
    // The entry B changed was gone: it comes back, in B's order, and the
    // entry only A knows follows.
    ASSERT_EQ(look.g.g_instance_nbr(), 2);
    EXPECT_EQ(look.g.g_instance().get(1), "Demo");
    EXPECT_EQ(look.g.g_user().get(1), "SYSTEM");
    EXPECT_EQ(look.g.g_passwrd().get(1), "manager");
    EXPECT_EQ(look.g.g_instance().get(2), "Demo DB");
    EXPECT_EQ(look.g.g_user().get(2), "SCOTT");
    EXPECT_EQ(look.g.g_passwrd().get(2), "tiger");
}

}  // namespace
}  // namespace nuvra::host::test
