#include "hidcore/device/WriterWakeCourier.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>
#include <utility>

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
    {
        std::lock_guard lock(handedMutex_);
        stopping_ = false;
        asleep_ = false;
    }
    stop_.init(0);
    running_ = thread_.start(run, this, &stop_) == AXOThread::kStarted;
    return running_;
}

void WriterWakeCourier::stop() {
    if (running_) {
        {
            std::lock_guard lock(handedMutex_);
            stopping_ = true;
        }
        handedOver_.notify_one();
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
    // The courier holds the lock only across a few steps; should it lose
    // its processor in one, the wakes stay noted for the next hand-over
    // rather than the batch's thread wait for it.
    std::unique_lock lock(handedMutex_, std::defer_lock);
    if (!tryForAMoment(lock)) return;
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
    const bool asleep = std::exchange(asleep_, false);
    lock.unlock();
    if (!asleep) return;  // awake, it looks at the list again before it sleeps
    if (hooks_.wakes) hooks_.wakes();
    handedOver_.notify_one();
}

bool WriterWakeCourier::tryForAMoment(std::unique_lock<std::mutex>& lock) {
    constexpr auto kTrying = std::chrono::microseconds(200);
    const auto until = std::chrono::steady_clock::now() + kTrying;
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
    }
    return true;
}

std::uint32_t WriterWakeCourier::run(void* courier) {
    static_cast<WriterWakeCourier*>(courier)->wakeLoop();
    return 0;
}

// The courier says it sleeps (asleep_) under the lock in which it found
// nothing handed over, so that a hand-over either comes before that look or
// finds it asleep and wakes it: no wake is lost, and none is made for a
// courier that is awake. Each wait is entered asleep again (a spurious
// return must not leave it waiting unmarked).
void WriterWakeCourier::wakeLoop() {
    // Woken at the end of a pass, the courier would otherwise take the pass's
    // processor (and its writers after it) before the pass returns; where the
    // policy is refused it only costs the pass that wait.
    process::runAfterTheWaker();
    std::unique_lock lock(handedMutex_);
    for (;;) {
        lingerAwake(lock);
        if (handed_.empty() && !stopping_) {
            while (handed_.empty() && !stopping_) {
                asleep_ = true;
                if (hooks_.sleeps) hooks_.sleeps();
                handedOver_.wait(lock);
            }
            asleep_ = false;
            if (hooks_.woke) {
                lock.unlock();
                hooks_.woke();
                lock.lock();
            }
        }
        if (handed_.empty()) return;  // stopping, with nothing left
        waking_.swap(handed_);
        lock.unlock();
        for (const std::shared_ptr<AXOEvent>& wake : waking_) wake->set();
        waking_.clear();
        lock.lock();
    }
}

// After its work the courier stays awake a while, looking at the list
// again every few milliseconds, so that the hand-overs of the passes that
// follow each other find it awake and make no system call; only a pause
// of the passes lets it sleep.
void WriterWakeCourier::lingerAwake(std::unique_lock<std::mutex>& lock) {
    const auto until = std::chrono::steady_clock::now() + linger_;
    while (handed_.empty() && !stopping_ && std::chrono::steady_clock::now() < until)
        handedOver_.wait_for(lock, kLookAgain);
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
