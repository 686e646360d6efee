#include "runtime/array.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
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

// Element 0 does not exist: writing it must not touch the memory before the first.
TEST(Array, WritingBeforeTheFirstElementIsRefused) {
    Array<std::string> a{"one"};
    EXPECT_THROW(a.at(0), std::out_of_range);
    EXPECT_THROW(a.set(-1, "x"), std::out_of_range);
    EXPECT_NO_THROW(a.set(1, "first"));  // the edge: the first index taken
    EXPECT_EQ(a.UpperBound(), 1);
    EXPECT_EQ(a.get(1), "first");
}

}  // namespace
}  // namespace nuvra::runtime
