/*
 * Runs queued actions and pauses in order on the GUI thread. Adding steps and each timer tick both
 * lead to schedule(), which lets runDue() work up to the next pause and then keeps the timer only
 * while steps wait. A step that adds steps finds running_ set, so its additions just join the
 * queue that the loop is working through.
 */
#include "testgui/shell/pages/TimedSequence.h"

#include <algorithm>
#include <utility>

namespace axo::testgui {

TimedSequence::Steps& TimedSequence::Steps::then(std::function<void()> action) {
    steps_.push_back({std::move(action), {}});
    return *this;
}

TimedSequence::Steps& TimedSequence::Steps::pause(std::chrono::milliseconds duration) {
    steps_.push_back({{}, duration});
    return *this;
}

TimedSequence::Steps& TimedSequence::Steps::append(Steps more) {
    for (Step& step : more.steps_) steps_.push_back(std::move(step));
    return *this;
}

TimedSequence::TimedSequence(gui::Toolkit& toolkit, Clock clock) : toolkit_(toolkit) { setClock(std::move(clock)); }

TimedSequence::~TimedSequence() { stopTimer(); }

void TimedSequence::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void TimedSequence::then(Steps steps) {
    for (Step& step : steps.list()) steps_.push_back(std::move(step));
    schedule();
}

void TimedSequence::runNext(Steps steps) {
    std::vector<Step>& list = steps.list();
    // Pushed to the front from last to first, so that the list keeps its own order.
    for (auto step = list.rbegin(); step != list.rend(); ++step) steps_.push_front(std::move(*step));
    schedule();
}

void TimedSequence::clear() {
    steps_.clear();
    // Without this, steps added next would still wait out the dropped pause.
    due_ = {};
    // Within a step the timer is left to schedule(), which stops it after the loop if the queue is
    // then empty.
    if (!running_) stopTimer();
}

std::optional<std::chrono::milliseconds> TimedSequence::timeToNextStep() const {
    if (steps_.empty()) return std::nullopt;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - clock_());
    return std::max(left, std::chrono::milliseconds(0));
}

// Inside a running step the loop below takes the new steps itself.
void TimedSequence::schedule() {
    if (running_) return;
    runDue();
    if (steps_.empty()) stopTimer();
    else if (timerId_ == 0) timerId_ = toolkit_.startTimer(kTimerPeriod, [this] { schedule(); });
}

// Up to the next pause: a late timer never runs several pauses' steps at
// once, and the GUI gets its turn between any two pauses.
void TimedSequence::runDue() {
    if (clock_() < due_) return;
    running_ = true;
    while (!steps_.empty()) {
        // Taken off the queue before it runs, since the action may add steps or clear the queue.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (!step.action) {
            // Counted from when the pause is reached, not from when the last one was due: reached
            // at 1000 ms, a pause of 10 ends at 1010.
            due_ = clock_() + step.pause;
            break;
        }
        step.action();
    }
    running_ = false;
}

void TimedSequence::stopTimer() {
    if (timerId_ != 0) toolkit_.stopTimer(timerId_);
    timerId_ = 0;
}

}  // namespace axo::testgui
