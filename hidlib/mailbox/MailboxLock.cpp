#include "hidlib/mailbox/MailboxLock.h"

#include "platform/shm/ProcessId.h"
#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kHeld = SpinRWLock::kWriter | SpinRWLock::kWriterWaiting;
// Quick retries, each after twice the pauses of the last (1, 2, ... 256:
// about 10 us in all), before a waiter yields between tries: holds are a
// few loads and stores, so a waiter behind a handful of others gets its
// turn without a system call, which costs more than the whole queue.
constexpr int kQuickRetryLimit = 256;
// How often a waiter looks whether the holder's process still runs.
constexpr std::chrono::milliseconds kHolderCheck{1};

int holderOf(std::uint32_t word) { return (word & SpinRWLock::kWriter) ? static_cast<int>(word >> 2) : 0; }

std::uint32_t mine() { return SpinRWLock::heldBy(shm::currentProcessId()); }

}  // namespace

// Backs off after a failed try; true once the limit has run out. A word
// held by a writer whose process has ended is cleared on the way.
bool SpinRWLock::waitedOut(std::uint32_t seen, int& counter, Clock::time_point& since) {
    if (counter <= kQuickRetryLimit) {
        for (int i = 0; i < counter; ++i) shm::pauseProcessor();
        counter *= 2;
        return false;
    }
    shm::yieldProcessor();
    const auto now = Clock::now();
    if (since == Clock::time_point{}) since = now;
    if (now - since < kHolderCheck) return false;
    if (int holder = holderOf(seen); holder != 0 && shm::processIsGone(holder))
        word_.compare_exchange_strong(seen, 0, std::memory_order_acq_rel);
    return now - since >= limit_;
}

bool SpinRWLock::tryLockRead() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    // Never an add on a word a writer holds: it carries the writer's id.
    return (v & kHeld) == 0 && word_.compare_exchange_strong(v, v + kReader, std::memory_order_acquire);
}

bool SpinRWLock::tryLockWrite() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    return (v == 0 || v == kWriterWaiting) && word_.compare_exchange_strong(v, mine(), std::memory_order_acquire);
}

bool SpinRWLock::lockRead() {
    int counter = 1;
    Clock::time_point since{};
    while (!tryLockRead())
        if (waitedOut(word_.load(std::memory_order_relaxed), counter, since)) return false;
    return true;
}

bool SpinRWLock::lockWrite() {
    // A free word is taken in one step: a look first would fetch the line
    // from the last holder once to read and once more to write.
    std::uint32_t free = 0;
    if (word_.compare_exchange_strong(free, mine(), std::memory_order_acquire)) return true;
    int counter = 1;
    Clock::time_point since{};
    for (;;) {
        std::uint32_t v = word_.load(std::memory_order_relaxed);
        if (v == 0 || v == kWriterWaiting) {
            if (word_.compare_exchange_strong(v, mine(), std::memory_order_acquire)) return true;
            counter = 2;
            continue;
        }
        if ((v & kWriterWaiting) == 0) word_.fetch_or(kWriterWaiting, std::memory_order_relaxed);
        if (waitedOut(v | kWriterWaiting, counter, since)) return false;
    }
}

bool SpinRWLock::upgradeLock() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    while ((v & ~kWriterWaiting) == kReader)  // the only reader
        if (word_.compare_exchange_weak(v, mine(), std::memory_order_acquire)) return true;
    unlockRead();
    lockWrite();
    return false;
}

void SpinRWLock::downgradeLock() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    while (!word_.compare_exchange_weak(v, kReader | (v & kWriterWaiting), std::memory_order_acq_rel)) {
    }
}

bool SpinRWLock::isWriteHeld() const { return (word_.load(std::memory_order_relaxed) & ~kWriterWaiting) == mine(); }

}  // namespace axo
