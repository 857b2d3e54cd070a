#pragma once
// The device core's lock: recursive for the thread that holds it. Every
// operation carries its caller's source position, which is accepted for the
// callers' sake and kept only by the watch of threads that must not wait.
//
// Call sites stay short through std::source_location defaults:
//     mutex.lock();  ...  mutex.unlock();
//     AXOLock lock(mutex);            // scoped, records this line
//     std::lock_guard guard(mutex);   // AXOMutex is BasicLockable too
//
// A thread that must not wait for another thread's lock (the simulator's
// thread during a pass) says so with a NoWaitScope. It may take a lock it
// already holds, try one, or take one made `kBrief` (one no other thread
// holds across more than a few instructions while that thread may want
// it); every other take that could block is
// counted by the LockWatch, so that a test can check that such a thread
// never takes a lock that another thread holds across its work.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <source_location>
#include <string>
#include <thread>

namespace axo {

class AXOMutex {
public:
    enum class Hold { kAcrossWork, kBrief };

    explicit AXOMutex(Hold hold = Hold::kAcrossWork) : hold_(hold) {}
    AXOMutex(const AXOMutex&) = delete;
    AXOMutex& operator=(const AXOMutex&) = delete;
    virtual ~AXOMutex() = default;

    void lock(const char* file, int line);
    int unlock(const char* file, int line);  // 0
    // Takes the lock when it is free or this thread holds it already; false
    // (nothing taken) when another thread holds it.
    bool tryLock();

    void lock(std::source_location where = std::source_location::current()) {
        lock(where.file_name(), static_cast<int>(where.line()));
    }
    void unlock(std::source_location where = std::source_location::current()) {
        unlock(where.file_name(), static_cast<int>(where.line()));
    }
    bool heldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    void taken();

    std::recursive_mutex mutex_;
    const Hold hold_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // the owner's
};

// Holds an AXOMutex for a scope, passing the position of its declaration.
class AXOLock {
public:
    explicit AXOLock(AXOMutex& mutex, std::source_location where = std::source_location::current())
        : mutex_(mutex), where_(where) {
        mutex_.lock(where_.file_name(), static_cast<int>(where_.line()));
    }
    AXOLock(const AXOLock&) = delete;
    AXOLock& operator=(const AXOLock&) = delete;
    ~AXOLock() { mutex_.unlock(where_.file_name(), static_cast<int>(where_.line())); }

private:
    AXOMutex& mutex_;
    std::source_location where_;
};

// Marks the calling thread, for the scope, as one that must not wait for
// another thread's lock. Scopes nest.
class NoWaitScope {
public:
    NoWaitScope();
    ~NoWaitScope();
    NoWaitScope(const NoWaitScope&) = delete;
    NoWaitScope& operator=(const NoWaitScope&) = delete;
};
bool onNoWaitThread();

// What threads that must not wait met, since the last reset: takes of a
// lock held across work that could have blocked (whether or not another
// thread held it then), with the first one's position, and the longest
// time such a thread waited for any AXOMutex.
class LockWatch {
public:
    static void reset();
    static std::uint64_t blockingTakes();
    static std::string firstBlockingTake();
    static std::chrono::nanoseconds longestWait();

    static void noteBlockingTake(const char* file, int line);
    static void noteWait(std::chrono::nanoseconds waited);
};

}  // namespace axo
