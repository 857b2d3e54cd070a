#include "hidcore/base/AXOEvent.h"

#include <chrono>

namespace axo {

int AXOEvent::init(int state) {
    std::lock_guard lock(mutex_);
    if (!created_) {
        created_ = true;
        signalled_ = state != 0;
    } else {
        signalled_ = state == 1;
    }
    if (signalled_) signal_.notify_one();
    return 0;
}

void AXOEvent::set() {
    std::lock_guard lock(mutex_);
    if (!created_) return;
    signalled_ = true;
    signal_.notify_one();  // auto-reset: one waiter takes the signal
}

void AXOEvent::reset() {
    std::lock_guard lock(mutex_);
    if (created_) signalled_ = false;
}

int AXOEvent::wait(int milliseconds) {
    std::unique_lock lock(mutex_);
    if (!created_) return kNoHandle;
    auto isSignalled = [this] { return signalled_; };
    if (milliseconds == 0) {
        // A test of the state: no timed wait on the condition, which costs a system call.
        if (!signalled_) return kTimeout;
    } else if (milliseconds < 0) {
        signal_.wait(lock, isSignalled);
    } else if (!signal_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled)) {
        return kTimeout;
    }
    signalled_ = false;
    return kSignalled;
}

}  // namespace axo
