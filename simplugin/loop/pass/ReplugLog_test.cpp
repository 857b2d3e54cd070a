#include "simplugin/loop/pass/ReplugLog.h"

#include "testing/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <chrono>

namespace axo {
namespace {

using namespace std::chrono_literals;
using Clock = ReplugLog::Clock;

// `comings` re-plugs of one panel, `apart` from each other: the lines each
// removal and arrival writes.
struct Replugs {
    int written = 0;
    Clock::time_point end;
};
Replugs replug(ReplugLog& replugs, Clock::time_point start, int comings, Clock::duration apart,
               std::uint16_t productId = 0xD067, int slot = 3) {
    Replugs seen;
    Clock::time_point now = start;
    for (int i = 0; i < comings; ++i, now += apart) {
        seen.written += replugs.logsRemoval(slot, now) ? 1 : 0;
        seen.written += replugs.logsArrival(productId, 1, slot, now) ? 1 : 0;
        replugs.endWindows(now);
    }
    seen.end = now;
    return seen;
}

TEST(ReplugLogTest, APanelThatComesAndGoesNowAndThenKeepsEveryLine) {
    testing::CapturedDebugLog log;
    ReplugLog replugs;
    const Replugs seen = replug(replugs, Clock::time_point{}, 20, 4s);
    EXPECT_EQ(seen.written, 40);
    EXPECT_EQ(log.count("came and went"), 0);
}

TEST(ReplugLogTest, APanelThatComesAndGoesManyTimesASecondIsSummarisedPerWindow) {
    testing::CapturedDebugLog log;
    ReplugLog replugs;
    // Five times a second for 15 s: the first few comings' lines, then the
    // window's line; the next window is summarised from its start.
    Replugs seen = replug(replugs, Clock::time_point{}, 75, 200ms);
    EXPECT_LE(seen.written, 2 * ReplugLog::kLoggedComings + 1);
    replugs.endWindows(seen.end);
    EXPECT_EQ(log.count("0xD067 came and went 75 times in 15 s"), 1);
    seen = replug(replugs, seen.end, 75, 200ms);
    EXPECT_EQ(seen.written, 0);
    replugs.endWindows(seen.end);
    EXPECT_EQ(log.count("0xD067 came and went 75 times in 15 s"), 2);
    // Quiet again: a window without comings says nothing, and the panel's
    // lines come back.
    replugs.endWindows(seen.end + 16s);
    seen = replug(replugs, seen.end + 20s, 3, 5s);
    EXPECT_EQ(seen.written, 6);
    EXPECT_EQ(log.count("came and went"), 2);
}

TEST(ReplugLogTest, OtherPanelsKeepTheirLinesBesideABusyOne) {
    testing::CapturedDebugLog log;
    ReplugLog replugs;
    replug(replugs, Clock::time_point{}, 40, 100ms);
    EXPECT_TRUE(replugs.logsArrival(0xC200, 1, 7, Clock::time_point{} + 4s));
    EXPECT_TRUE(replugs.logsArrival(0xD067, 2, 8, Clock::time_point{} + 4s)) << "an identical panel beside it";
    EXPECT_TRUE(replugs.logsRemoval(7, Clock::time_point{} + 5s));
    EXPECT_TRUE(replugs.logsRemoval(9, Clock::time_point{} + 5s)) << "a panel not seen arriving";
}

}  // namespace
}  // namespace axo
