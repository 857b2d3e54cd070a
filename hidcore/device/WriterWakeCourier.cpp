#include "hidcore/device/WriterWakeCourier.h"

#include <algorithm>
#include <new>

#include "platform/process/ThreadPolicy.h"

namespace axo {

bool WriterWakeCourier::start(int writers) {
    stop();
    // The batch's own list is left alone (a batch may be open): it takes
    // over the room of these at the first hand-over.
    try {
        const auto room = static_cast<std::size_t>(std::max(writers, 0));
        handed_.reserve(room);
        waking_.reserve(room);
    } catch (const std::bad_alloc&) {
        return false;
    }
    stop_.init(0);
    work_.init(0);
    running_ = thread_.start(run, this, &stop_) == AXOThread::kStarted;
    return running_;
}

void WriterWakeCourier::stop() {
    if (running_) {
        stop_.set();
        work_.set();
        thread_.stop();
        running_ = false;
    }
    wakeHandedOver();
}

void WriterWakeCourier::hold(const std::shared_ptr<AXOEvent>& writerWake) {
    if (std::find(held_.begin(), held_.end(), writerWake) != held_.end()) return;
    try {
        held_.push_back(writerWake);
    } catch (const std::bad_alloc&) {
        writerWake->set();  // no room to note it: woken now rather than never
    }
}

void WriterWakeCourier::deliver() {
    if (held_.empty()) return;
    if (!running_) {
        for (const std::shared_ptr<AXOEvent>& wake : held_) wake->set();
        held_.clear();
        return;
    }
    {
        std::lock_guard lock(handedMutex_);
        if (handed_.empty()) {
            handed_.swap(held_);
        } else {
            // The courier has not taken the last batch yet: one more wake of
            // a writer already in it is harmless.
            try {
                handed_.insert(handed_.end(), held_.begin(), held_.end());
            } catch (const std::bad_alloc&) {
                for (const std::shared_ptr<AXOEvent>& wake : held_) wake->set();
            }
            held_.clear();
        }
    }
    work_.set();
}

std::uint32_t WriterWakeCourier::run(void* courier) {
    static_cast<WriterWakeCourier*>(courier)->wakeLoop();
    return 0;
}

void WriterWakeCourier::wakeLoop() {
    // Woken at the end of a pass, the courier would otherwise take the pass's
    // processor (and its writers after it) before the pass returns; where the
    // policy is refused it only costs the pass that wait.
    process::runAfterTheWaker();
    while (stop_.wait(0) == AXOEvent::kTimeout) {
        work_.wait(AXOEvent::kWaitForever);
        wakeHandedOver();
    }
}

// The lists are swapped, not copied, so that both keep their room.
void WriterWakeCourier::wakeHandedOver() {
    {
        std::lock_guard lock(handedMutex_);
        waking_.swap(handed_);
    }
    for (const std::shared_ptr<AXOEvent>& wake : waking_) wake->set();
    waking_.clear();
}

}  // namespace axo
