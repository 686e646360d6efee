// g_passwrd: remembered passwords are opened one at a time, when first read.
#include "session/password_array.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace nuvra::session {
namespace {

struct Opened {
    std::vector<long> calls;
    std::shared_ptr<const PasswordArray::Opener> opener() {
        return std::make_shared<const PasswordArray::Opener>([this](long index) {
            calls.push_back(index);
            return "pw" + std::to_string(index);
        });
    }
};

TEST(PasswordArrayTest, ARememberedPasswordIsOpenedOnceWhenFirstRead) {
    Opened opened;
    PasswordArray passwords(4, {true, false, true, true}, opened.opener());
    EXPECT_TRUE(opened.calls.empty());
    EXPECT_EQ(passwords.UpperBound(), 4);
    EXPECT_EQ(passwords.get(3), "pw3");
    EXPECT_EQ(passwords.get(3), "pw3");
    EXPECT_EQ(passwords.get(2), "") << "nothing remembered: nothing to open";
    passwords.set(4, "typed");  // a password typed before it was ever read
    EXPECT_EQ(passwords.get(4), "typed");
    EXPECT_EQ(opened.calls, std::vector<long>{3});
}

TEST(PasswordArrayTest, BehavesAsAHostArrayOutsideItsBounds) {
    Opened opened;
    PasswordArray passwords(2, {true, true}, opened.opener());
    EXPECT_EQ(passwords.get(0), "");
    EXPECT_EQ(passwords.get(3), "");
    passwords.set(5, "five");
    EXPECT_EQ(passwords.UpperBound(), 5);
    EXPECT_EQ(passwords.get(4), "");
    EXPECT_EQ(passwords.get(5), "five");
    EXPECT_TRUE(opened.calls.empty());

    const PasswordArray listed{"tiger", ""};
    EXPECT_EQ(listed.UpperBound(), 2);
    EXPECT_EQ(listed.get(1), "tiger");
}

}  // namespace
}  // namespace nuvra::session
