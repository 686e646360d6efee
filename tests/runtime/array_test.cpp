#include "runtime/array.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nuvra::runtime {
namespace {

TEST(Array, ReadOutsideTheBoundsGivesAnEmptyValue) {
    Array<std::string> a{"one", "two"};
    EXPECT_EQ(a.UpperBound(), 2);
    EXPECT_EQ(a.get(1), "one");
    EXPECT_EQ(a.get(2), "two");
    for (long index : {0L, -1L, 3L, 100L}) EXPECT_EQ(a.get(index), "") << index;
    EXPECT_EQ(a.UpperBound(), 2);  // reading never extends
}

TEST(Array, WritePastTheEndExtendsWithEmptyValues) {
    Array<int> a;
    EXPECT_EQ(a.UpperBound(), 0);
    a.set(3, 7);
    EXPECT_EQ(a.UpperBound(), 3);
    EXPECT_EQ(a.get(1), 0);
    EXPECT_EQ(a.get(2), 0);
    EXPECT_EQ(a.get(3), 7);
    a.at(2) = 5;  // inside the bounds: no growth
    EXPECT_EQ(a.UpperBound(), 3);
    EXPECT_EQ(a.get(2), 5);
}

}  // namespace
}  // namespace nuvra::runtime
