/*
 * Finds the next free place by counting from the oldest report, so only an index and a count move.
 */
#include "hidcore/device/OutputReportQueue.h"

namespace axo {

bool OutputReportQueue::push(const OutputReport& report) {
    std::lock_guard lock(mutex_);
    if (count_ == ring_.size()) return false;
    // With first_ 249 and count_ 2, the index is 251 % 250 = 1.
    ring_[(first_ + count_) % ring_.size()] = report;
    ++count_;
    return true;
}

bool OutputReportQueue::pop(OutputReport& out) {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    out = ring_[first_];
    first_ = (first_ + 1) % ring_.size();
    --count_;
    return true;
}

int OutputReportQueue::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(count_);
}

}  // namespace axo
