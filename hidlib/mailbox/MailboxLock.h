#pragma once
// The reader/writer spin lock of the mailbox: one 32-bit word inside the
// shared block, so that every process that maps the block uses the same lock.
//
// Word: bit 0 a writer holds the lock, bit 1 a writer is waiting; bits 2-31
// hold the writer's process id while bit 0 is set, else the number of
// readers in steps of 4. A waiting writer keeps new readers out. Every change
// of the word is an atomic read-modify-write. The lock spins: quick retries
// with a growing pause between them (about 10 us in all), then it yields
// the processor between tries.
//
// No wait is without end: a lock that is not taken within its limit is not
// taken (the operation fails), and a waiter that finds the word held by a
// writer whose process has ended clears the word. A reader's hold names no
// process, so a reader that dies holding the lock keeps writers out until
// their limit; the mailbox therefore takes every lock as a writer.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace axo {

class SpinRWLock {
public:
    static constexpr std::uint32_t kWriter = 1;
    static constexpr std::uint32_t kWriterWaiting = 2;
    static constexpr std::uint32_t kReader = 4;
    // Holds are a few loads and stores; this long only a stopped or dead
    // holder keeps the word.
    static constexpr std::chrono::milliseconds kWaitLimit{2000};

    explicit SpinRWLock(std::uint32_t& word, std::chrono::milliseconds limit = kWaitLimit)
        : word_(word), limit_(limit) {}

    // The word of a write lock held by the process `pid`.
    static std::uint32_t heldBy(int pid) { return static_cast<std::uint32_t>(pid) << 2 | kWriter; }

    // False when the lock could not be taken within the limit.
    bool lockRead();
    bool lockWrite();
    void unlockRead() { word_.fetch_sub(kReader, std::memory_order_release); }
    void unlockWrite() { word_.exchange(0, std::memory_order_release); }
    bool tryLockRead();
    bool tryLockWrite();
    // Turns the caller's read lock into the write lock. True when it was the
    // only reader and changed the word in one step; false when it had to let
    // go of its read lock and queue (it holds the write lock then unless the
    // limit ran out, which isWriteHeld tells).
    bool upgradeLock();
    // Turns the caller's write lock into one read lock.
    void downgradeLock();
    // True while this process holds the write lock.
    bool isWriteHeld() const;

private:
    bool waitedOut(std::uint32_t seen, int& counter, std::chrono::steady_clock::time_point& since);

    std::atomic_ref<std::uint32_t> word_;
    std::chrono::milliseconds limit_;
};

// Holds a lock word's read or write lock for one scope; false when it could
// not be taken (the limit ran out), and then nothing is unlocked.
class ReadLocked {
public:
    explicit ReadLocked(std::uint32_t& word) : lock_(word), held_(lock_.lockRead()) {}
    ~ReadLocked() {
        if (held_) lock_.unlockRead();
    }
    ReadLocked(const ReadLocked&) = delete;
    ReadLocked& operator=(const ReadLocked&) = delete;
    explicit operator bool() const { return held_; }

private:
    SpinRWLock lock_;
    bool held_;
};

class WriteLocked {
public:
    explicit WriteLocked(std::uint32_t& word) : lock_(word), held_(lock_.lockWrite()) {}
    ~WriteLocked() {
        if (held_) lock_.unlockWrite();
    }
    WriteLocked(const WriteLocked&) = delete;
    WriteLocked& operator=(const WriteLocked&) = delete;
    explicit operator bool() const { return held_; }

private:
    SpinRWLock lock_;
    bool held_;
};

}  // namespace axo
