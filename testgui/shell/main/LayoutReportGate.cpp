#include "testgui/shell/main/LayoutReportGate.h"

namespace axo::testgui {

std::uint64_t LayoutReportGate::enter() {
    std::unique_lock lock(mutex_);
    while (held_) {
        const auto overdue = heldSince_ + answerTime_;
        if (left_.wait_until(lock, overdue) == std::cv_status::timeout && held_ && heldSince_ + answerTime_ <= overdue)
            break;
    }
    held_ = true;
    disturbed_ = false;
    ++inFlight_;
    heldSince_ = std::chrono::steady_clock::now();
    return ++passes_;
}

bool LayoutReportGate::leave(std::uint64_t pass) {
    std::unique_lock lock(mutex_);
    --inFlight_;
    left_.notify_all();
    if (pass != passes_) {
        // Taken over meanwhile, and answered now: its answer may have set
        // the layout the holder reads.
        if (held_) disturbed_ = true;
        return false;
    }
    // A passed-over report still out may have answered just before this
    // pass read its layout; its end follows such an answer closely.
    const auto settled = std::chrono::steady_clock::now() + answerTime_ / 5;
    while (inFlight_ > 0 && !disturbed_) {
        if (left_.wait_until(lock, settled) == std::cv_status::timeout) break;
    }
    held_ = false;
    left_.notify_all();
    return !disturbed_;
}

}  // namespace axo::testgui
