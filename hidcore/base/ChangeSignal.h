#pragma once
// A broadcast wake-up for threads that would otherwise poll: every notify
// advances a generation number, and any number of waiters sleep until it
// moves past the one they saw, so a notify between a look and a wait is
// never lost.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace axo {

class ChangeSignal {
public:
    std::uint64_t generation() const;
    void notify();
    // Waits until the generation is no longer `seen` or the time has passed;
    // the generation then.
    std::uint64_t waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable advanced_;
    std::uint64_t generation_ = 0;
};

}  // namespace axo
