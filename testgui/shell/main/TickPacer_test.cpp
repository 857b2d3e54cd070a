// The pacer on the recording toolkit, whose timers the test fires: a tick
// never starts inside another (a nested event loop that fires the timer
// again), and a tick that stops the pacer is the last.

#include <gtest/gtest.h>

#include "platform/gui/fake/RecordingToolkit.h"
#include "testgui/shell/main/TickPacer.h"

namespace axo::testgui {
namespace {

struct TickPacerTest : ::testing::Test {
    gui::RecordingToolkit toolkit;
    int ticks = 0;
    std::function<void()> during;  // what a tick does besides counting
    TickPacer pacer{toolkit, [this] {
                        ++ticks;
                        if (during) during();
                    }};
};

TEST_F(TickPacerTest, ATickNeverStartsInsideAnother) {
    pacer.start();
    const int timer = pacer.timerId();
    during = [&] {
        during = nullptr;
        EXPECT_TRUE(toolkit.fireTimer(timer));  // a nested loop's timer event
        EXPECT_EQ(ticks, 1);
    };
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 1);
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 2);
}

TEST_F(TickPacerTest, ATickThatStopsThePacerIsTheLast) {
    pacer.start();
    const int timer = pacer.timerId();
    during = [&] { pacer.stop(); };
    ASSERT_TRUE(toolkit.fireTimer(timer));
    EXPECT_FALSE(pacer.running());
    EXPECT_TRUE(toolkit.runningTimers().empty());
    EXPECT_FALSE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace axo::testgui
