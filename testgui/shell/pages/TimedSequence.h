#pragma once
// Timed steps on the GUI thread: actions and pauses run in order from the
// GUI layer's timer, so that a test sequence of many seconds never blocks
// the GUI thread (the tick, the painting and other clicks go on between its
// steps) and never leaves it (everything it touches stays GUI-thread-only).
// A pause lasts at least its time on the clock; the clock can be replaced,
// so that tests step through the pauses without waiting.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gui/Toolkit.h"

namespace axo::testgui {

class TimedSequence {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kTimerPeriod{5};

    // An action, or (without one) a pause.
    struct Step {
        std::function<void()> action;
        std::chrono::milliseconds pause{0};
    };

    // A list of steps, built in order.
    class Steps {
    public:
        Steps& then(std::function<void()> action);
        Steps& pause(std::chrono::milliseconds duration);
        Steps& pause(int milliseconds) { return pause(std::chrono::milliseconds(milliseconds)); }
        Steps& append(Steps more);
        std::vector<Step>& list() { return steps_; }

    private:
        std::vector<Step> steps_;
    };

    explicit TimedSequence(gui::Toolkit& toolkit, Clock clock = {});
    ~TimedSequence();
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;

    void setClock(Clock clock);

    // After every waiting step. What is due runs at once (also within the
    // caller's action), the rest from the timer.
    void then(Steps steps);
    // Before every waiting step: from inside an action, right after it.
    void runNext(Steps steps);
    // Drops every waiting step and the pause that runs.
    void clear();

    bool busy() const { return !steps_.empty(); }
    // How long until the next step may run (0 when due); none when idle.
    std::optional<std::chrono::milliseconds> timeToNextStep() const;
    // The running timer, 0 when none.
    int timerId() const { return timerId_; }
    // Does what one tick of the timer does: runs the steps that are due, up
    // to the next pause. For a test that drives the clock, so that it steps
    // through a long sequence without waiting for the timer.
    void tick() { schedule(); }

private:
    void schedule();
    void runDue();
    void stopTimer();

    gui::Toolkit& toolkit_;
    Clock clock_;
    std::deque<Step> steps_;
    std::chrono::steady_clock::time_point due_{};
    bool running_ = false;
    int timerId_ = 0;
};

}  // namespace axo::testgui
