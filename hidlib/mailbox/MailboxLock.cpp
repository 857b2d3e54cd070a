#include "hidlib/mailbox/MailboxLock.h"

#include "platform/shm/SharedWait.h"

namespace axo {

namespace {

constexpr std::uint32_t kHeld = SpinRWLock::kWriter | SpinRWLock::kWriterWaiting;
constexpr std::uint32_t kReaders = ~kHeld;
constexpr int kQuickRetryLimit = 16;  // 1, 2, 4, 8, 16: five retries without yielding

void backOff(int& counter) {
    if (counter > kQuickRetryLimit)
        shm::yieldProcessor();
    else
        counter *= 2;
}

}  // namespace

bool SpinRWLock::tryLockRead() {
    if (word_.load(std::memory_order_relaxed) & kHeld) return false;
    if ((word_.fetch_add(kReader, std::memory_order_acquire) & kWriter) == 0) return true;
    word_.fetch_sub(kReader, std::memory_order_relaxed);  // a writer came in first
    return false;
}

bool SpinRWLock::tryLockWrite() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    return (v == 0 || v == kWriterWaiting) &&
           word_.compare_exchange_strong(v, kWriter, std::memory_order_acquire);
}

void SpinRWLock::lockRead() {
    for (int counter = 1; !tryLockRead();) backOff(counter);
}

void SpinRWLock::lockWrite() {
    int counter = 1;
    for (;;) {
        std::uint32_t v = word_.load(std::memory_order_relaxed);
        if (v == 0 || v == kWriterWaiting) {
            if (word_.compare_exchange_strong(v, kWriter, std::memory_order_acquire)) return;
            counter = 2;
            continue;
        }
        if ((v & kWriterWaiting) == 0) word_.fetch_or(kWriterWaiting, std::memory_order_relaxed);
        backOff(counter);
    }
}

bool SpinRWLock::upgradeLock() {
    std::uint32_t v = word_.load(std::memory_order_relaxed);
    for (;;) {
        bool onlyReader = (v & kReaders) == kReader;
        if ((v & kWriter) || (!onlyReader && (v & kWriterWaiting))) break;
        if (!word_.compare_exchange_weak(v, v | kHeld, std::memory_order_acquire)) continue;
        // Readers that came in meanwhile see the writer bit and leave again.
        for (int counter = 1; (word_.load(std::memory_order_acquire) & kReaders) != kReader;)
            backOff(counter);
        word_.fetch_sub(kReader + kWriterWaiting, std::memory_order_acq_rel);
        return true;
    }
    unlockRead();
    lockWrite();
    return false;
}

}  // namespace axo
