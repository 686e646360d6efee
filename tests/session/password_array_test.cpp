// g_passwrd: stored passwords are opened one at a time, when first read.
#include "session/password_array.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace nuvra::session {
namespace {

struct Opened {
    std::vector<std::string> calls;
    std::shared_ptr<const PasswordArray::Opener> opener() {
        return std::make_shared<const PasswordArray::Opener>([this](const std::string& stored) {
            calls.push_back(stored);
            return "open " + stored;
        });
    }
};

TEST(PasswordArrayTest, AStoredPasswordIsOpenedOnceWhenFirstRead) {
    Opened opened;
    PasswordArray passwords({"s1", "", "s3", "s4"}, opened.opener());
    EXPECT_TRUE(opened.calls.empty());
    EXPECT_EQ(passwords.UpperBound(), 4);
    EXPECT_EQ(passwords.get(3), "open s3");
    EXPECT_EQ(passwords.get(3), "open s3");
    EXPECT_EQ(passwords.get(2), "") << "nothing stored: nothing to open";
    passwords.set(4, "typed");  // a password typed before it was ever read
    EXPECT_EQ(passwords.get(4), "typed");
    EXPECT_EQ(opened.calls, std::vector<std::string>{"s3"});
}

TEST(PasswordArrayTest, BehavesAsAHostArrayOutsideItsBounds) {
    Opened opened;
    PasswordArray passwords({"s1", "s2"}, opened.opener());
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
    const PasswordArray plain({"as typed"}, nullptr);
    EXPECT_EQ(plain.get(1), "as typed");

    EXPECT_THROW(passwords.set(0, "x"), std::out_of_range);
    EXPECT_EQ(passwords.UpperBound(), 5);
}

}  // namespace
}  // namespace nuvra::session
