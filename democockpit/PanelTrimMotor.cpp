/*
 * Turns the trim wheel through the turn_ callback from a thread that sleeps while no direction is
 * set. The switch and the host each store their latest direction under the mutex and wake the
 * thread, which works out the resulting direction before every step.
 */
#include "democockpit/PanelTrimMotor.h"

namespace axo::demo {

namespace {

constexpr std::uint16_t kNoseDown = 1;
constexpr std::uint16_t kNoseUp = 2;

// Values other than 1 and 2 count as stop.
int signOf(std::uint16_t direction) { return direction == kNoseUp ? 1 : direction == kNoseDown ? -1 : 0; }

}  // namespace

PanelTrimMotor::PanelTrimMotor(Turn turn) : turn_(std::move(turn)) {
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

PanelTrimMotor::~PanelTrimMotor() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void PanelTrimMotor::switchMoved(std::uint16_t position) {
    {
        std::lock_guard lock(mutex_);
        fromSwitch_ = position;
    }
    changed_.notify_all();
}

void PanelTrimMotor::commanded(std::uint16_t direction) {
    {
        std::lock_guard lock(mutex_);
        fromHost_ = direction;
    }
    changed_.notify_all();
}

// With the switch at 1 and the host at 2 the result is -1; once the switch is back at 0, the
// host's 2 gives +1 again.
int PanelTrimMotor::directionNow() { return signOf(signOf(fromSwitch_) != 0 ? fromSwitch_ : fromHost_); }

void PanelTrimMotor::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!changed_.wait(lock, stop, [this] { return directionNow() != 0; })) return;
        const int direction = directionNow();
        // Unlocked during the callback, so switchMoved and commanded needn't wait for it and may
        // even be called from it.
        lock.unlock();
        const bool turned = turn_(direction);
        lock.lock();
        // At an end the motor stands until what drives it changes.
        if (!turned) {
            const std::uint16_t fromSwitch = fromSwitch_, fromHost = fromHost_;
            changed_.wait(lock, stop, [&] { return fromSwitch_ != fromSwitch || fromHost_ != fromHost; });
            continue;
        }
        // The predicate is never true, so a new direction doesn't cut the tick short; only a stop
        // does.
        changed_.wait_for(lock, stop, kTick, [] { return false; });
    }
}

}  // namespace axo::demo
