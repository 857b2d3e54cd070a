// The digit counts and the DME's combined right-hand value.

#include "simplugin/loop/RadioDisplays.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

TEST(RadioDisplays, DigitCountsByMagnitude) {
    const std::pair<std::int32_t, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3},
                                                  {1000, 4}, {9999, 4}, {10000, 5}, {1799, 4}, {-250, 3}};
    for (const auto& [number, digits] : cases) EXPECT_EQ(digitCount(number), digits) << number;
}

TEST(RadioDisplays, DmeRightShowsSpeedAndMinutesTogetherOrOneValue) {
    EXPECT_EQ(dmeRightValue(120, 15, true), 12015);
    EXPECT_EQ(dmeRightValue(120, 250, true), 12099);  // minutes capped at 99
    EXPECT_EQ(dmeRightValue(11320, 15, false), 11320);
}

}  // namespace
}  // namespace axo
