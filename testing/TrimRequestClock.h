#pragma once
// A test clock for the item model's requested trim settings: the bound of
// each acknowledgement passes when the test says so, never on its own.

#include "hidcore/model/VormelDevices.h"

#include <chrono>

namespace axo::testing {

class TrimRequestClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit TrimRequestClock(VormelDevices& devices) : devices_(devices) {
        devices_.setAcknowledgementClock([this] { return now_; });
    }
    ~TrimRequestClock() {
        devices_.setAcknowledgementClock([] { return Clock::now(); });
    }
    TrimRequestClock(const TrimRequestClock&) = delete;
    TrimRequestClock& operator=(const TrimRequestClock&) = delete;

    void advance(std::chrono::milliseconds by) { now_ += by; }
    // Lets every acknowledgement still due run out and forgets the results.
    void settle() {
        while (devices_.serviceTrimRequests()) advance(std::chrono::milliseconds(kAcknowledgementTimeoutMs));
        devices_.takeTrimRequestResults();
    }

private:
    VormelDevices& devices_;
    // Where the real clock stands: what was asked under it keeps its bound.
    Clock::time_point now_ = Clock::now();
};

}  // namespace axo::testing
