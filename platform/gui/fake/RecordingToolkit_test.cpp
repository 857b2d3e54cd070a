/*
 * Checks the toolkit's promises to other tests: sent tasks run on the thread that drains the
 * queue, an unrun send gives up, and windows, timers, messages and clipboard text can be read
 * back.
 */
#include "platform/gui/fake/RecordingToolkit.h"

#include <gtest/gtest.h>

#include <thread>

namespace axo::gui {
namespace {

using namespace std::chrono_literals;

TEST(RecordingToolkit, SentTasksRunOnTheThreadThatRunsThePendingTasks) {
    RecordingToolkit toolkit;
    std::thread::id ranOn;
    bool sent = false;
    std::thread worker([&] { sent = toolkit.send([&] { ranOn = std::this_thread::get_id(); }, 60s); });
    // Without this wait runPending could find the queue still empty and return 0 before the worker
    // has posted.
    ASSERT_TRUE(toolkit.waitForTask(60s));
    EXPECT_EQ(toolkit.runPending(), 1);
    // The join makes it sound to read sent, which the worker writes after its wait ends.
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RecordingToolkit, ASendThatIsNeverRunTimesOut) {
    RecordingToolkit toolkit;
    EXPECT_FALSE(toolkit.send([] {}, 1ms));
}

TEST(RecordingToolkit, TracksWindowsTimersAndMessages) {
    RecordingToolkit toolkit;
    constexpr DialogSpec page{186, "Page", {}};
    {
        // The inner scope destroys the window, which must take it off the toolkit's list.
        auto window = toolkit.createWindow(page, nullptr, 0);
        EXPECT_EQ(toolkit.windowOf(186), window.get());
    }
    EXPECT_EQ(toolkit.windowOf(186), nullptr);

    int ticks = 0;
    int timer = 0;
    timer = toolkit.startTimer(10ms, [&] {
        // The second tick stops its own timer while it runs, so the third fireTimer finds nothing
        // and ticks stays at 2.
        if (++ticks == 2) toolkit.stopTimer(timer);
    });
    EXPECT_TRUE(toolkit.fireTimer(timer));
    EXPECT_TRUE(toolkit.fireTimer(timer));
    EXPECT_FALSE(toolkit.fireTimer(timer));
    EXPECT_EQ(ticks, 2);

    toolkit.messageBox("Could not add dialog BA", "Error", MessageKind::Warning);
    toolkit.setClipboardText("line\r\n");
    EXPECT_EQ(toolkit.messageBoxes(),
              (std::vector<MessageBoxRecord>{{"Could not add dialog BA", "Error", MessageKind::Warning}}));
    EXPECT_EQ(toolkit.clipboard(), "line\r\n");
}

}  // namespace
}  // namespace axo::gui
