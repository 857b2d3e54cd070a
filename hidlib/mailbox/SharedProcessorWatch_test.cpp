#include "hidlib/mailbox/SharedProcessorWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace axo {
namespace {

// Serves one window of requests, `switches` of which cost the server a
// switch; whether the watch said to move, and at which request it asked.
struct WatchedWindow {
    bool move = false;
    int askedAt = 0;
};

WatchedWindow serveWindow(SharedProcessorWatch& watch, long& switchesSoFar, long switches) {
    WatchedWindow seen;
    for (int request = 1; request <= 1000; ++request) {
        if (request <= switches) ++switchesSoFar;
        if (!watch.windowFull()) continue;
        seen.askedAt = request;
        seen.move = watch.shouldMove(switchesSoFar);
        return seen;
    }
    return seen;
}

TEST(SharedProcessorWatchTest, MovesWhenThreeQuartersOfAWindowsRequestsCostASwitch) {
    struct Case {
        long switches;
        bool move;
    };
    // 64 requests per window; 48 switches among them show a shared processor.
    for (const Case c : std::vector<Case>{{0, false}, {10, false}, {47, false}, {48, true}, {64, true}}) {
        long switchesSoFar = 1000;  // counted since the thread began
        SharedProcessorWatch watch(switchesSoFar);
        const WatchedWindow window = serveWindow(watch, switchesSoFar, c.switches);
        EXPECT_EQ(window.askedAt, 64) << c.switches;
        EXPECT_EQ(window.move, c.move) << c.switches;
    }
}

TEST(SharedProcessorWatchTest, EachWindowIsJudgedOnItsOwnSwitches) {
    long switchesSoFar = 0;
    SharedProcessorWatch watch(switchesSoFar);
    const std::vector<long> switchesPerWindow = {64, 2, 40, 40, 50, 0};
    std::vector<bool> moves;
    for (long switches : switchesPerWindow) {
        const WatchedWindow window = serveWindow(watch, switchesSoFar, switches);
        EXPECT_EQ(window.askedAt, 64);
        moves.push_back(window.move);
    }
    // Two windows of 40 do not add up to a move.
    EXPECT_EQ(moves, (std::vector<bool>{true, false, false, false, true, false}));
}

// The windows (counted from 1) at which the watch said to move, over
// `windows` windows whose switches `switchesOf(window)` gives.
template <typename Switches>
std::vector<int> movesOver(int windows, Switches switchesOf) {
    long switchesSoFar = 0;
    SharedProcessorWatch watch(switchesSoFar);
    std::vector<int> moves;
    for (int window = 1; window <= windows; ++window)
        if (serveWindow(watch, switchesSoFar, switchesOf(window)).move) moves.push_back(window);
    return moves;
}

TEST(SharedProcessorWatchTest, MovesThatDoNotPayComeLessOftenUpToAWindowIn258) {
    // Shared wherever it goes: after each move one window is judged, then
    // 1, 2, 4, ... windows are left out before the next move.
    const std::vector<int> moves = movesOver(2000, [](int) { return 64; });
    ASSERT_GE(moves.size(), 9u);
    EXPECT_EQ(std::vector<int>(moves.begin(), moves.begin() + 7), (std::vector<int>{1, 4, 8, 14, 24, 42, 76}));
    // The spacing stops growing at 256 windows left out.
    EXPECT_EQ(moves[moves.size() - 1] - moves[moves.size() - 2], 258);
}

TEST(SharedProcessorWatchTest, AMoveThatPaysBringsTheNextMoveBackAtOnce) {
    // Shared up to window 14: moves at 1, 4, 8 and (9 judged, 10-13 left
    // out) 14. From then on each move pays: the window after it shows no
    // sharing, so the next shared window moves at once.
    auto switchesOf = [](int window) { return window <= 14 || window == 16 || window == 18 ? 64 : 0; };
    EXPECT_EQ(movesOver(24, switchesOf), (std::vector<int>{1, 4, 8, 14, 16, 18}));
}

}  // namespace
}  // namespace axo
