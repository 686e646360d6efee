// The remembered list in memory: the columns the Connect dialog reads always
// run to the count, and only a listed instance can have a logon remembered.
#include "session/instance_list.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "session/password_keeper.hpp"

namespace nuvra::session {
namespace {

void expect_columns_run_to_count(const InstanceList& list) {
    const long n = list.count();
    EXPECT_EQ(list.names().UpperBound(), n);
    EXPECT_EQ(list.connects().UpperBound(), n);
    EXPECT_EQ(list.users().UpperBound(), n);
    EXPECT_EQ(list.passwords().UpperBound(), n);
}

TEST(InstanceListTest, EveryWayOfFillingItKeepsTheColumnsTogether) {
    InstanceList list{{"Demo", "demo", "SCOTT", "tiger"}};
    expect_columns_run_to_count(list);
    list.add({"Prod", "prod", "", ""});
    expect_columns_run_to_count(list);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.entries(), (std::vector<RememberedInstance>{{"Demo", "demo", "SCOTT", "tiger"},
                                                               {"Prod", "prod", "", ""}}));

    list.load({{"A", "a", "", ""}, {"B", "b", "u", "stored"}, {"C", "c", "", ""}}, nullptr);
    expect_columns_run_to_count(list);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.names().get(2), "B");
    EXPECT_EQ(list.passwords().get(2), "stored") << "no keeper: read as stored";
    for (long outside : {0L, 4L}) {
        EXPECT_EQ(list.names().get(outside), "") << outside;
        EXPECT_EQ(list.passwords().get(outside), "") << outside;
    }
}

// A keeper as the host has one: it opens what it made and nothing else.
class Reversing : public PasswordKeeper {
  public:
    std::optional<std::string> open(const std::string& stored) override {
        if (stored.rfind("R:", 0) != 0) return std::nullopt;
        return std::string(stored.rbegin(), stored.rend() - 2);
    }
    bool keeps(const std::string& stored) override { return stored.rfind("R:", 0) == 0; }
    bool refers_outside(const std::string&) const override { return false; }
    void dropped(const std::string&) override {}
};

TEST(InstanceListTest, ALoadedPasswordOpensThroughTheKeeper) {
    InstanceList list;
    list.load({{"Demo", "demo", "SCOTT", "R:regit"}}, std::make_shared<Reversing>());
    EXPECT_EQ(list.passwords().get(1), "tiger");
    EXPECT_EQ(list.passwords().stored(1), "R:regit");
}

TEST(InstanceListTest, ALogonIsRememberedOnlyForAListedInstance) {
    InstanceList list{{"Demo", "demo", "", ""}, {"Prod", "prod", "", ""}};
    list.remember(2, "SYSTEM", "manager", "S:reganam");  // the last index taken
    EXPECT_EQ(list.users().get(2), "SYSTEM");
    EXPECT_EQ(list.passwords().get(2), "manager");
    EXPECT_EQ(list.passwords().stored(2), "S:reganam");
    list.remember(2, "", "");  // forgotten
    EXPECT_EQ(list.users().get(2), "");
    EXPECT_EQ(list.passwords().stored(2), "");

    for (long outside : {0L, 3L, -1L})
        EXPECT_THROW(list.remember(outside, "u", "p"), std::out_of_range) << outside;
    EXPECT_EQ(list.count(), 2) << "a refused logon adds no instance";
    expect_columns_run_to_count(list);
}

}  // namespace
}  // namespace nuvra::session
