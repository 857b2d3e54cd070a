#pragma once
// An auto-reset event with a timed wait: the wake-up signal of the device
// core's threads.

#include <condition_variable>
#include <mutex>

namespace axo {

class AXOEvent {
public:
    static constexpr int kSignalled = 1;  // also any other outcome but a time-out
    static constexpr int kTimeout = 2;
    static constexpr int kNoHandle = 100;
    static constexpr int kWaitForever = -1;

    AXOEvent() = default;
    AXOEvent(const AXOEvent&) = delete;
    AXOEvent& operator=(const AXOEvent&) = delete;
    virtual ~AXOEvent() = default;

    // First call: creates the event, signalled when state is non-zero.
    // Later calls: set when state is 1, reset for any other value.
    // 0, or kNoHandle when no event exists afterwards.
    int init(int state);
    void set();    // nothing before init
    void reset();  // nothing before init
    // Waits until signalled (consuming the signal) or the time has passed; a
    // negative time waits without limit. kSignalled, kTimeout or kNoHandle.
    int wait(int milliseconds);

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool created_ = false;  // the "handle": absent until the first init
    bool signalled_ = false;
};

}  // namespace axo
