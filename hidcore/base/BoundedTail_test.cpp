/*
 * Checks with small bounds when BoundedTail drops entries, and that numbering by arrival survives
 * a drop but restarts after clear.
 */
#include "hidcore/base/BoundedTail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace axo {
namespace {

using ::testing::ElementsAre;

TEST(BoundedTail, KeepsEverythingUntilTwiceTheBoundThenTheNewest) {
    BoundedTail<int> tail(3);
    for (int i = 0; i < 6; ++i) tail.append(i);
    EXPECT_THAT(tail.entries(), ElementsAre(0, 1, 2, 3, 4, 5));
    // Six entries are held, twice the bound, so this append first drops 6 - 3 + 1 = 4 and leaves 4
    // and 5 before adding 6.
    tail.append(6);
    EXPECT_THAT(tail.entries(), ElementsAre(4, 5, 6));
    EXPECT_EQ(tail.total(), 7u);
    for (int i = 7; i < 1000; ++i) tail.append(i);
    EXPECT_LE(tail.entries().size(), 6u);
    EXPECT_GE(tail.entries().size(), 3u);
    EXPECT_EQ(tail.entries().back(), 999);
    EXPECT_EQ(tail.total(), 1000u);
}

TEST(BoundedTail, FromNumbersEntriesByArrivalAndClearStartsAgain) {
    BoundedTail<int> tail(2);
    for (int i = 0; i < 5; ++i) tail.append(i);  // 0 to 2 dropped
    // With three dropped, number 4 is at index 1 of the kept entries.
    EXPECT_THAT(tail.from(4), ElementsAre(4));
    EXPECT_THAT(tail.from(0), ElementsAre(3, 4));  // from the oldest kept
    EXPECT_TRUE(tail.from(5).empty());
    tail.clear();
    EXPECT_EQ(tail.total(), 0u);
    tail.append(9);
    EXPECT_THAT(tail.from(0), ElementsAre(9));
}

}  // namespace
}  // namespace axo
