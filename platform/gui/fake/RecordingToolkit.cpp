/*
 * Plays a toolkit in memory, with the thread that calls runPending standing in for the GUI thread.
 * Tasks from post and send go through one queue under the mutex, and a send from another thread
 * returns true only once runPending has run its task within the timeout. Windows belong to the
 * caller; the toolkit keeps bare pointers that each window removes as it is destroyed. Timers have
 * no clock and tick only through fireTimer.
 */
#include "platform/gui/fake/RecordingToolkit.h"

#include <algorithm>

#include "platform/gui/PostAndWait.h"

namespace axo::gui {

// A RecordingWindow that leaves the toolkit's list when it goes.
class RecordingToolkit::TrackedWindow : public RecordingWindow {
public:
    TrackedWindow(const DialogSpec& spec, RecordingToolkit& toolkit)
        : RecordingWindow(spec), toolkit_(toolkit) {}
    // Calls back into the toolkit, so a window must be destroyed before the toolkit that made it.
    ~TrackedWindow() override { toolkit_.forget(this); }

private:
    RecordingToolkit& toolkit_;
};

RecordingToolkit::~RecordingToolkit() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    tasks_.clear();
}

std::vector<RecordingWindow*> RecordingToolkit::windows() const { return windows_; }

RecordingWindow* RecordingToolkit::windowOf(int dialogId) const {
    for (RecordingWindow* window : windows_) {
        if (window->dialogId() == dialogId) return window;
    }
    return nullptr;
}

void RecordingToolkit::forget(RecordingWindow* window) { std::erase(windows_, window); }

std::unique_ptr<Window> RecordingToolkit::createWindow(const DialogSpec& spec, Window*, int) {
    auto window = std::make_unique<TrackedWindow>(spec, *this);
    windows_.push_back(window.get());
    return window;
}

// Does not wait for the window to close: it drains the queue and returns, so the caller's next
// line follows at once.
int RecordingToolkit::run(Window&) {
    runPending();
    return 0;
}

int RecordingToolkit::runPending() {
    int ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            // The lock covers only taking the task out. Were it held during the task, a task that
            // posts another would lock the same mutex twice.
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return ran;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ++ran;
    }
}

bool RecordingToolkit::waitForTask(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The task stays in the queue; runPending still has to run it.
    return queued_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

void RecordingToolkit::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        tasks_.push_back(std::move(task));
    }
    queued_.notify_all();
}

bool RecordingToolkit::send(std::function<void()> task, std::chrono::milliseconds timeout) {
    return postAndWait([this](std::function<void()> posted) { post(std::move(posted)); },
                       std::move(task), timeout);
}

int RecordingToolkit::startTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    // Ids start at 1 and are not reused after a stop, which keeps 0 free as the failure value.
    int id = nextTimer_++;
    timers_[id] = std::move(tick);
    intervals_[id] = interval;
    return id;
}

void RecordingToolkit::stopTimer(int timerId) {
    timers_.erase(timerId);
    intervals_.erase(timerId);
}

std::chrono::milliseconds RecordingToolkit::timerInterval(int timerId) const {
    auto found = intervals_.find(timerId);
    return found == intervals_.end() ? std::chrono::milliseconds(0) : found->second;
}

bool RecordingToolkit::fireTimer(int timerId) {
    auto found = timers_.find(timerId);
    if (found == timers_.end()) return false;
    auto tick = found->second;  // the tick may stop its own timer
    tick();
    return true;
}

std::vector<int> RecordingToolkit::runningTimers() const {
    std::vector<int> ids;
    for (const auto& [id, tick] : timers_) ids.push_back(id);
    return ids;
}

void RecordingToolkit::messageBox(std::string_view text, std::string_view caption, MessageKind kind) {
    messageBoxes_.push_back({std::string(text), std::string(caption), kind});
}

void RecordingToolkit::setClipboardText(std::string_view text) { clipboard_ = text; }

}  // namespace axo::gui
