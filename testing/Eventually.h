#pragma once
// Waits for a condition that another thread or process makes true, looking
// every millisecond; false when it is still not true after the time-out.

#include <chrono>
#include <functional>
#include <thread>

namespace axo::testing {

inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace axo::testing
