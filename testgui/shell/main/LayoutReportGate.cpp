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
    heldSince_ = std::chrono::steady_clock::now();
    return ++passes_;
}

bool LayoutReportGate::leave(std::uint64_t pass) {
    std::lock_guard lock(mutex_);
    if (pass != passes_) {
        // Taken over meanwhile, and answered now: its answer may have set
        // the layout the holder reads.
        if (held_) disturbed_ = true;
        return false;
    }
    held_ = false;
    left_.notify_one();
    return !disturbed_;
}

}  // namespace axo::testgui
