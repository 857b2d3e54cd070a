/*
 * Counts notifies under a mutex and lets waiters sleep until the count differs from the one they
 * saw.
 */
#include "hidcore/base/ChangeSignal.h"

namespace axo {

std::uint64_t ChangeSignal::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void ChangeSignal::notify() {
    {
        std::lock_guard lock(mutex_);
        ++generation_;
    }
    advanced_.notify_all();
}

std::uint64_t ChangeSignal::waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so an earlier notify returns at once.
    advanced_.wait_for(lock, timeout, [&] { return generation_ != seen; });
    return generation_;
}

}  // namespace axo
