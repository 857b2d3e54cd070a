// Of the openings queued for one panel only the last runs; another panel's
// (another product, or another instance of one) are its own.

#include "testgui/shell/main/PendingOpenings.h"

#include <gtest/gtest.h>

namespace axo::testgui {
namespace {

TEST(PendingOpenings, OnlyThePanelsLastQueuedOpeningRuns) {
    PendingOpenings openings;
    for (int times = 0; times < 3; ++times) openings.queued(0x0689, 0xD001, 1);
    openings.queued(0x0689, 0xD001, 2);
    openings.queued(0x0689, 0xD002, 1);
    EXPECT_FALSE(openings.takeIsLast(0x0689, 0xD001, 1));
    EXPECT_TRUE(openings.takeIsLast(0x0689, 0xD002, 1));
    EXPECT_FALSE(openings.takeIsLast(0x0689, 0xD001, 1));
    EXPECT_TRUE(openings.takeIsLast(0x0689, 0xD001, 2));
    EXPECT_TRUE(openings.takeIsLast(0x0689, 0xD001, 1));
    openings.queued(0x0689, 0xD001, 1);  // plugged in again later
    EXPECT_TRUE(openings.takeIsLast(0x0689, 0xD001, 1));
}

}  // namespace
}  // namespace axo::testgui
