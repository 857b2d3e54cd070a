#pragma once
// Waiting in tests for a condition that another thread makes true.

#include <chrono>
#include <functional>
#include <thread>

namespace axo::testing {

// Polls the condition until it holds or the time-out passes; false on time-out.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace axo::testing
