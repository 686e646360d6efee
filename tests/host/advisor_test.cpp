#include "host/advisor.hpp"

#include <gtest/gtest.h>

#include "runtime/strings.hpp"

namespace nuvra::host::test {
namespace {

TEST(AdvisorTest, TooSmallBufferGetsNegativeNeededLengthThenTheText) {
    Advisor advisor(advisor_version_text(3.1, '.'));
    long length = 0;
    std::string buffer = runtime::Space(50);
    ASSERT_EQ(advisor.orbilgetversion(length, buffer), 1003);
    EXPECT_EQ(length, -static_cast<long>(advisor.text().size()));
    length = runtime::Abs(length);
    buffer = runtime::Space(length);
    ASSERT_EQ(advisor.orbilgetversion(length, buffer), 0);
    // What the logon makes of it.
    const long from = runtime::Pos(buffer, "v");
    const long to = runtime::Pos(buffer, " created");
    EXPECT_EQ(runtime::Mid(buffer, from, to - from), "v3.1");
}

}  // namespace
}  // namespace nuvra::host::test
