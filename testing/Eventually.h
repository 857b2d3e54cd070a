#pragma once
// Waiting in tests for a condition that another thread makes true.

#include <chrono>
#include <functional>
#include <thread>

namespace axo::testing {

// How long a wait may take before it counts as a hang: far beyond what any
// wait takes on a loaded machine under the sanitizers, and within the test's
// own ctest time-out. A wait returns as soon as its condition holds, so the
// bound costs nothing; no test expects a wait to run out.
inline constexpr std::chrono::milliseconds kHangBound = std::chrono::seconds(90);

// Polls the condition until it holds or the time-out passes; false on time-out.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kHangBound) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace axo::testing
