#pragma once
// The library keeps one layout, the one a panel reported last, so panels
// with layouts report one at a time; but a silent panel must not hold the
// others. A report passes the gate alone; one that has held it longer than
// a panel takes to answer is taken for silent and the next report passes.
// A report that answered while it held the gate to the end read its own
// layout; one that lost the gate meanwhile asks again, and so does the
// holder during whose pass, or within a fifth of the answer time after it,
// such a passed-over report ended (its late answer may have set the layout
// the holder reads).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace axo::testgui {

class LayoutReportGate {
public:
    explicit LayoutReportGate(std::chrono::milliseconds answerTime) : answerTime_(answerTime) {}
    // Waits until no report holds the gate, or its holder has held it past
    // the answer time; the pass's number.
    std::uint64_t enter();
    // True when the pass held the gate to its end (no report passed since)
    // and no report it had passed ended meanwhile or just after.
    bool leave(std::uint64_t pass);

private:
    const std::chrono::milliseconds answerTime_;
    std::mutex mutex_;
    std::condition_variable left_;
    std::uint64_t passes_ = 0;  // the holder's number, the last pass given
    bool held_ = false;
    bool disturbed_ = false;  // a passed-over report ended during the holder's pass
    int inFlight_ = 0;        // passes entered and not left
    std::chrono::steady_clock::time_point heldSince_;
};

}  // namespace axo::testgui
