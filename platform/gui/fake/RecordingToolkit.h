#pragma once
// A toolkit without a display for tests of the system's dialog code: it
// makes RecordingWindows, queues posted and sent tasks until the test runs
// them (runPending, on the test's thread, which plays the GUI thread), holds
// timers that the test fires, and records message boxes and clipboard text.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gui/Toolkit.h"
#include "platform/gui/fake/RecordingWindow.h"

namespace axo::gui {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    MessageKind kind = MessageKind::Information;
    bool operator==(const MessageBoxRecord&) const = default;
};

class RecordingToolkit : public Toolkit {
public:
    ~RecordingToolkit() override;

    // Every window made so far that still exists, in creation order.
    std::vector<RecordingWindow*> windows() const;
    RecordingWindow* windowOf(int dialogId) const;  // the first with that id, or null

    // Runs every queued task (also those queued meanwhile); returns how many ran.
    int runPending();
    // Waits until a task is queued, at most timeout; true when one is.
    bool waitForTask(std::chrono::milliseconds timeout);
    // Runs the tick of a started timer once; false when it is not running.
    bool fireTimer(int timerId);
    std::vector<int> runningTimers() const;
    // The interval a running timer was started with (0 for none).
    std::chrono::milliseconds timerInterval(int timerId) const;

    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    const std::string& clipboard() const { return clipboard_; }

    // Toolkit
    std::unique_ptr<Window> createWindow(const DialogSpec& spec, Window* parent,
                                         int tabBarId) override;
    int run(Window& window) override;
    void post(std::function<void()> task) override;
    bool send(std::function<void()> task, std::chrono::milliseconds timeout) override;
    int startTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stopTimer(int timerId) override;
    void messageBox(std::string_view text, std::string_view caption, MessageKind kind) override;
    void setClipboardText(std::string_view text) override;

private:
    class TrackedWindow;
    friend class TrackedWindow;
    void forget(RecordingWindow* window);

    std::vector<RecordingWindow*> windows_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
    bool ended_ = false;
    std::map<int, std::function<void()>> timers_;
    std::map<int, std::chrono::milliseconds> intervals_;
    int nextTimer_ = 1;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::string clipboard_;
};

}  // namespace axo::gui
