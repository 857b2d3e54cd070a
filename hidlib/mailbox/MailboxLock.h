#pragma once
// The reader/writer spin lock of the mailbox: one 32-bit word inside the
// shared block, so that every process that maps the block uses the same lock.
//
// Word: bit 0 a writer holds the lock, bit 1 a writer is waiting, bits 2-31
// the number of readers in steps of 4. A waiting writer keeps new readers
// out. Every change of the word is an atomic read-modify-write. The lock
// spins: five quick retries, then it yields the processor between tries.

#include <atomic>
#include <cstdint>

namespace axo {

class SpinRWLock {
public:
    static constexpr std::uint32_t kWriter = 1;
    static constexpr std::uint32_t kWriterWaiting = 2;
    static constexpr std::uint32_t kReader = 4;

    explicit SpinRWLock(std::uint32_t& word) : word_(word) {}

    void lockRead();
    void lockWrite();
    void unlockRead() { word_.fetch_sub(kReader, std::memory_order_release); }
    void unlockWrite() { word_.fetch_and(~(kWriter | kWriterWaiting), std::memory_order_release); }
    bool tryLockRead();
    bool tryLockWrite();
    // Turns the caller's read lock into the write lock. True when no other
    // writer came in between; false when the caller had to let go of its read
    // lock first (it holds the write lock either way).
    bool upgradeLock();
    // Turns the caller's write lock into one read lock.
    void downgradeLock() { word_.fetch_add(kReader - kWriter, std::memory_order_acq_rel); }

private:
    std::atomic_ref<std::uint32_t> word_;
};

// Holds a lock word's read or write lock for one scope.
class ReadLocked {
public:
    explicit ReadLocked(std::uint32_t& word) : lock_(word) { lock_.lockRead(); }
    ~ReadLocked() { lock_.unlockRead(); }
    ReadLocked(const ReadLocked&) = delete;
    ReadLocked& operator=(const ReadLocked&) = delete;

private:
    SpinRWLock lock_;
};

class WriteLocked {
public:
    explicit WriteLocked(std::uint32_t& word) : lock_(word) { lock_.lockWrite(); }
    ~WriteLocked() { lock_.unlockWrite(); }
    WriteLocked(const WriteLocked&) = delete;
    WriteLocked& operator=(const WriteLocked&) = delete;

private:
    SpinRWLock lock_;
};

}  // namespace axo
