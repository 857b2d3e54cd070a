#include "testgui/shell/pages/TimedSequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gui/fake/RecordingToolkit.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

class TimedSequenceTest : public ::testing::Test {
protected:
    TimedSequence::Steps step(std::string name) {
        TimedSequence::Steps steps;
        steps.then([this, name] { trace.push_back(name); });
        return steps;
    }
    // Fires the timer once, after the clock has moved on by `by`.
    void tick(std::chrono::milliseconds by) {
        now += by;
        ASSERT_TRUE(toolkit.fireTimer(sequence.timerId()));
    }

    gui::RecordingToolkit toolkit;
    std::chrono::steady_clock::time_point now{};
    TimedSequence sequence{toolkit, [this] { return now; }};
    std::vector<std::string> trace;
};

// What is due runs at once; each pause holds the steps behind it for its
// time on the clock; the timer runs only while steps wait.
TEST_F(TimedSequenceTest, RunsStepsInOrderWithTheirPauses) {
    sequence.then(step("a").pause(100).append(step("b")).pause(50).append(step("c")));
    EXPECT_THAT(trace, ElementsAre("a"));
    EXPECT_EQ(sequence.timeToNextStep(), 100ms);
    ASSERT_NE(sequence.timerId(), 0);
    tick(99ms);
    EXPECT_THAT(trace, ElementsAre("a"));
    EXPECT_EQ(sequence.timeToNextStep(), 1ms);
    tick(1ms);
    EXPECT_THAT(trace, ElementsAre("a", "b"));
    tick(60ms);
    EXPECT_THAT(trace, ElementsAre("a", "b", "c"));
    EXPECT_FALSE(sequence.busy());
    EXPECT_EQ(sequence.timerId(), 0);
    EXPECT_TRUE(toolkit.runningTimers().empty());
    EXPECT_EQ(sequence.timeToNextStep(), std::nullopt);
}

// Steps given from inside a step run right after it, before those that
// waited; steps appended meanwhile wait behind the rest.
TEST_F(TimedSequenceTest, StepsGivenFromInsideAStep) {
    TimedSequence::Steps first;
    first.then([this] {
        trace.push_back("first");
        sequence.runNext(step("inserted").pause(10));
        sequence.then(step("appended"));
    });
    sequence.then(first.append(step("waiting")));
    EXPECT_THAT(trace, ElementsAre("first", "inserted"));
    tick(10ms);
    EXPECT_THAT(trace, ElementsAre("first", "inserted", "waiting", "appended"));
}

// However late the timer, it runs the steps up to the next pause only, so
// the GUI gets its turn between any two pauses.
TEST_F(TimedSequenceTest, ALateTimerRunsOnlyToTheNextPause) {
    sequence.then(step("a").pause(10).append(step("b")).pause(10).append(step("c")));
    tick(1000ms);
    EXPECT_THAT(trace, ElementsAre("a", "b"));
    EXPECT_EQ(sequence.timeToNextStep(), 10ms);
}

TEST_F(TimedSequenceTest, ClearDropsWhatWaits) {
    sequence.then(step("a").pause(100).append(step("b")));
    sequence.clear();
    EXPECT_FALSE(sequence.busy());
    EXPECT_TRUE(toolkit.runningTimers().empty());
    sequence.then(step("c"));
    EXPECT_THAT(trace, ElementsAre("a", "c"));
}

}  // namespace
}  // namespace axo::testgui
