#include "hidlib/mailbox/PauseOrYield.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace axo {
namespace {

using Step = PauseOrYield::Step;
using us = std::chrono::microseconds;

constexpr PauseOrYield::Budget kBudget{
    .pauses = us(10), .quiet = us(50), .longest = us(250), .lateYield = us(100)};
constexpr us kNever{1'000'000};

// How one wait went: its first step, whether it paused or yielded, and
// whether it ended asleep.
struct Wait {
    Step first = Step::Sleep;
    bool paused = false;
    bool yielded = false;
    bool slept = false;
    us sleptAfter{0};
};

// Drives waits on a clock of its own: a look costs 1 us, a pause 1 us, a
// yield `yieldTakes`; the answer is seen at the first look at least
// `answerAt` after the wait's start.
struct Waiter {
    PauseOrYield look{kBudget};
    PauseOrYield::Clock::time_point now{};

    Wait wait(us answerAt, us yieldTakes, bool othersAnswered = false) {
        Wait seen;
        const auto start = now;
        look.begin(now);
        for (bool first = true;; first = false) {
            now += us(1);
            if (now - start >= answerAt) {
                look.answered(now);
                return seen;
            }
            if (othersAnswered) look.progressed(now);
            const Step step = look.next(now);
            if (first) seen.first = step;
            if (step == Step::Sleep) {
                seen.slept = true;
                seen.sleptAfter = std::chrono::duration_cast<us>(now - start);
                EXPECT_EQ(look.next(now), Step::Sleep);  // the look stays over
                now = start + std::max(answerAt, us(300));
                look.answered(now);  // woken by the answer: no longer looking
                return seen;
            }
            seen.paused |= step == Step::Pause;
            seen.yielded |= step == Step::Yield;
            now += step == Step::Yield ? yieldTakes : us(1);
        }
    }
};

TEST(PauseOrYieldTest, AWaitPausesThenYieldsAndSleepsOnceItsBudgetIsSpent) {
    struct Case {
        const char* what;
        us answerAt;
        us yieldTakes;
        bool othersAnswered;
        bool paused, yielded, slept;
        us sleptFrom, sleptBy;  // when it slept
    };
    const std::vector<Case> cases = {
        {"answer during the pauses", us(5), us(2), false, true, false, false, {}, {}},
        {"answer after the pauses", us(30), us(2), false, true, true, false, {}, {}},
        {"no answer: sleeps after the quiet time", kNever, us(2), false, true, true, true, us(50), us(55)},
        {"others answered: looks on up to the longest", kNever, us(2), true, true, true, true, us(250), us(255)},
        {"slow yields that keep the processor: looks on", kNever, us(90), true, true, true, true, us(250), us(360)},
        {"a yield that lost the processor: sleeps at once", kNever, us(150), true, true, true, true, us(150), us(165)},
    };
    for (const Case& c : cases) {
        Waiter waiter;
        const Wait wait = waiter.wait(c.answerAt, c.yieldTakes, c.othersAnswered);
        EXPECT_EQ(wait.first, Step::Pause) << c.what;
        EXPECT_EQ(wait.paused, c.paused) << c.what;
        EXPECT_EQ(wait.yielded, c.yielded) << c.what;
        EXPECT_EQ(wait.slept, c.slept) << c.what;
        if (!c.slept) continue;
        EXPECT_GE(wait.sleptAfter, c.sleptFrom) << c.what;
        EXPECT_LE(wait.sleptAfter, c.sleptBy) << c.what;
    }
}

TEST(PauseOrYieldTest, AfterTwoAnswersThatCameAfterThePausesAWaitYieldsAtOnce) {
    Waiter waiter;
    EXPECT_TRUE(waiter.wait(us(30), us(2)).paused);  // one late answer is not enough
    EXPECT_TRUE(waiter.wait(us(30), us(2)).paused);
    const Wait third = waiter.wait(us(30), us(2));
    EXPECT_EQ(third.first, Step::Yield);  // yields at once, never sleeps at once
    EXPECT_FALSE(third.slept);
    // An answer during the pauses of a recheck brings the pauses back.
    std::vector<int> pausing;
    for (int wait = 4; wait <= 40; ++wait) {
        const Wait next = waiter.wait(wait == 18 ? us(3) : us(30), us(2));
        if (next.first == Step::Pause) pausing.push_back(wait);
    }
    EXPECT_EQ(pausing, (std::vector<int>{18, 19, 20, 36}));
}

TEST(PauseOrYieldTest, PausesAreLookedAtAgainOnEverySixteenthWait) {
    Waiter waiter;
    std::vector<int> pausing;
    for (int wait = 1; wait <= 40; ++wait)
        if (waiter.wait(us(30), us(2)).first == Step::Pause) pausing.push_back(wait);
    EXPECT_EQ(pausing, (std::vector<int>{1, 2, 18, 34}));
}

TEST(PauseOrYieldTest, LateYieldsAreLeftOutAndLookedAtAgainLessOftenWhileTheyStayLate) {
    Waiter waiter;
    std::vector<int> yielding;
    for (int wait = 1; wait <= 120; ++wait) {
        const Wait next = waiter.wait(kNever, us(150));
        EXPECT_TRUE(next.slept);
        if (next.yielded) yielding.push_back(wait);
    }
    // Two late waits in a row, then rechecks 16, 32 and 64 waits apart.
    EXPECT_EQ(yielding, (std::vector<int>{1, 2, 18, 50, 114}));
}

TEST(PauseOrYieldTest, APromptYieldOnARecheckBringsTheYieldsBack) {
    Waiter waiter;
    waiter.wait(kNever, us(150));
    waiter.wait(kNever, us(150));
    int wait = 2;
    while (!waiter.wait(us(40), us(2)).yielded) {
        ++wait;
        ASSERT_LT(wait, 100) << "no recheck of the yields";
    }
    // The recheck's yield was prompt: the next waits yield again, and none sleeps.
    for (int i = 0; i < 5; ++i) {
        const Wait next = waiter.wait(us(40), us(2));
        EXPECT_TRUE(next.yielded);
        EXPECT_FALSE(next.slept);
    }
}

}  // namespace
}  // namespace axo
