#include "runtime/strings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nuvra::runtime {
namespace {

struct MidCase {
    const char* s;
    long start;
    std::optional<long> length;
    const char* expected;
};

TEST(Strings, MidAtTheEdges) {
    const MidCase cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 2, std::nullopt, "bcdef"},
        {"abcdef", 0, 2, "ab"},  {"abcdef", -5, 2, "ab"},
        {"abcdef", 6, 1, "f"},   {"abcdef", 7, 1, ""},
        {"abcdef", 100, {}, ""}, {"abcdef", 2, 0, ""},
        {"abcdef", 2, -3, ""},   {"abcdef", 4, 100, "def"},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mid(c.s, c.start, c.length), c.expected) << c.s << " start " << c.start;
    }
}

TEST(Strings, LeftRightAtTheEdges) {
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Left("abc", -1), "");
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", -2), "");
    EXPECT_EQ(Right("abc", 10), "abc");
}

struct PosCase {
    const char* s;
    const char* needle;
    long start;
    long expected;
};

TEST(Strings, PosIsOneBasedAndZeroWhenNotFound) {
    const PosCase cases[] = {
        {"ORACLE7 Server", "7", 1, 7}, {"abcabc", "bc", 1, 2}, {"abcabc", "bc", 3, 5},
        {"abcabc", "x", 1, 0},         {"abcabc", "", 1, 0},   {"abcabc", "a", 0, 0},
        {"abcabc", "a", 7, 0},         {"abc", "abcd", 1, 0},  {"", "a", 1, 0},
        {"abcabc", "c", 6, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pos(c.s, c.needle, c.start), c.expected)
            << c.s << " / " << c.needle << " from " << c.start;
    }
}

TEST(Strings, ReplaceTrimSpaceAbs) {
    EXPECT_EQ(Replace("abcdef", 2, 3, "XY"), "aXYef");
    EXPECT_EQ(Replace("abc", 10, 2, "Z"), "abcZ");  // past the end appends
    EXPECT_EQ(Replace("abc", 2, 100, "Z"), "aZ");
    EXPECT_EQ(Replace("abc", 2, -1, "Z"), "aZbc");
    EXPECT_EQ(Trim("  a b \t"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(-1), "");
    EXPECT_EQ(Abs(-2.5), 2.5);
    EXPECT_EQ(Abs(-7L), 7L);
}

struct NumberCase {
    double v;
    const char* dot;
    const char* comma;
};

TEST(Strings, StringOfDoubleIsShortestTextThatReadsBack) {
    const NumberCase cases[] = {
        {3, "3", "3"},
        {3.1, "3.1", "3,1"},
        {0.1, "0.1", "0,1"},
        {1.42, "1.42", "1,42"},
        {3.05, "3.05", "3,05"},
        {-2.5, "-2.5", "-2,5"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1e15, "1000000000000000", "1000000000000000"},
        {7.3, "7.3", "7,3"},
        {0.000123, "0.000123", "0,000123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.v), c.dot);
        EXPECT_EQ(String(c.v, ','), c.comma);
        EXPECT_EQ(Double(String(c.v)), c.v == 0 ? 0.0 : c.v);
    }
    EXPECT_EQ(String(3L), "3");
    EXPECT_EQ(String(-12), "-12");
}

TEST(Strings, StringWithPictureFormat) {
    const NumberCase cases[] = {
        {3, "3.0", "3,0"},
        {3.1, "3.1", "3,1"},
        {3.05, "3.1", "3,1"},
        {3.04, "3.0", "3,0"},
        {0.25, "0.3", "0,3"},
        {123.45, "123.5", "123,5"},
        {1234.5, "1234.5", "1234,5"},
        {-2.5, "-2.5", "-2,5"},
        {-0.04, "0.0", "0,0"},
        {9.96, "10.0", "10,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String(c.v, "##0.0"), c.dot) << c.v;
        EXPECT_EQ(String(c.v, "##0.0", ','), c.comma) << c.v;
    }
    EXPECT_EQ(String(3.14159, "0.00"), "3.14");
    EXPECT_EQ(String(3.1, "0.##"), "3.1");
    EXPECT_EQ(String(2.5, "0"), "3");
    EXPECT_EQ(String(1234567.0, "#,##0"), "1,234,567");
    EXPECT_EQ(String(1234567.5, "#,##0.0", ','), "1.234.567,5");
}

struct DoubleCase {
    const char* text;
    char separator;
    std::optional<double> expected;
};

TEST(Strings, DoubleFollowsTheDecimalSeparator) {
    const DoubleCase cases[] = {
        {"3.1", '.', 3.1},
        {"3,1", ',', 3.1},
        {"3.1", ',', std::nullopt},
        {"3,1", '.', std::nullopt},
        {"  7.3 ", '.', 7.3},
        {"-2.5", '.', -2.5},
        {"+4", '.', 4.0},
        {"8", ',', 8.0},
        {"1e3", '.', 1000.0},
        {".5", '.', 0.5},
        {"abc", '.', std::nullopt},
        {"", '.', std::nullopt},
        {"  ", '.', std::nullopt},
        {"3.1x", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1e999", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Double(c.text, c.separator), c.expected)
            << '"' << c.text << "\" with " << c.separator;
    }
}

TEST(Strings, UpperLower) {
    EXPECT_EQ(Upper("Oracle7 Server"), "ORACLE7 SERVER");
    EXPECT_EQ(Lower("NUVRA_User"), "nuvra_user");
}

}  // namespace
}  // namespace nuvra::runtime
