#include "hidlib/mailbox/PauseOrYield.h"

#include <gtest/gtest.h>

#include <vector>

namespace axo {
namespace {

// Each step: how the previous wait's answer came, and whether the next wait pauses.
struct Step {
    bool answeredWhilePausing;
    bool nextPauses;
};

TEST(PauseOrYieldTest, PausesAreLeftOutAfterTwoLateAnswersUntilAnAnswerComesWhilePausing) {
    PauseOrYield choice;
    EXPECT_TRUE(choice.pauseFirst());  // wait 1
    const std::vector<Step> steps = {
        {true, true},    // wait 2
        {false, true},   // wait 3: one late answer is not enough
        {false, false},  // wait 4
        {false, false},  // wait 5
        {true, true},    // wait 6: an answer while pausing brings the pauses back
    };
    for (const Step& step : steps) {
        choice.answered(step.answeredWhilePausing);
        EXPECT_EQ(choice.pauseFirst(), step.nextPauses);
    }
}

TEST(PauseOrYieldTest, EverySixteenthWaitPausesToLookWhetherThePeerMoved) {
    PauseOrYield choice;
    std::vector<int> pausing;
    for (int wait = 1; wait <= 40; ++wait) {
        if (choice.pauseFirst()) pausing.push_back(wait);
        choice.answered(false);
    }
    EXPECT_EQ(pausing, (std::vector<int>{1, 2, 16, 32}));
}

}  // namespace
}  // namespace axo
