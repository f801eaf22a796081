#include "store/channeltable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvane {
namespace {

TEST(ChannelTable, KeepsAColumnOnlyForTheKeysGivenAValue) {
    ChannelTable t;
    t.resize(4);
    ChannelRow row{};
    row[12] = 4500;
    row[13] = -0.0; // a sign is a value
    row[3] = 0;
    t[2] = row;
    EXPECT_TRUE(t.carries(12));
    EXPECT_TRUE(t.carries(13));
    EXPECT_FALSE(t.carries(3));
    EXPECT_EQ(t.value(2, 12), 4500);
    EXPECT_EQ(t.value(1, 12), 0); // points before the column was made read 0
    EXPECT_TRUE(std::signbit(t.value(2, 13)));
    EXPECT_EQ(t[2].values(), row);

    t[3][5] = std::nan("");
    EXPECT_TRUE(std::isnan(t.value(3, 5)));
    t[1][7] = 0; // +0 where the key has no column reads as it did
    EXPECT_FALSE(t.carries(7));
    t[1][12] += 1;
    EXPECT_EQ(t.value(1, 12), 1);
}

TEST(ChannelTable, GrowsShrinksCopiesAndSwapsWholePoints) {
    ChannelTable t;
    t.resize(3);
    t[2][13] = 61.5;
    t[1] = t[2]; // a point's values, not the row's place
    t[2][13] = 7;
    EXPECT_EQ(t.value(1, 13), 61.5);
    t.resize(2);
    t.resize(5);
    EXPECT_EQ(t.value(1, 13), 61.5);
    EXPECT_EQ(t.value(2, 13), 0); // cut, then made again as new points
    EXPECT_EQ(t.value(4, 13), 0);

    ChannelTable other;
    other.resize(2);
    other[1][12] = 3000;
    swap(t, other);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.value(1, 12), 3000);
    EXPECT_FALSE(t.carries(13));
    EXPECT_EQ(other.size(), 5u);
    EXPECT_EQ(other.value(1, 13), 61.5);
}

} // namespace
} // namespace tarvane
