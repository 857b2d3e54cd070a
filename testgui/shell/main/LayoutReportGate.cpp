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
    heldSince_ = std::chrono::steady_clock::now();
    return ++passes_;
}

bool LayoutReportGate::leave(std::uint64_t pass) {
    std::lock_guard lock(mutex_);
    if (pass != passes_) return false;  // taken over meanwhile
    held_ = false;
    left_.notify_one();
    return true;
}

}  // namespace axo::testgui
