/*
 * Implements the recursive lock and the record of what no-wait threads met at it. A per-thread
 * depth marks such threads; lock reads it and reports to process-wide atomics, which tests read
 * and reset through LockWatch.
 */
#include "hidcore/base/AXOMutex.h"

namespace axo {

namespace {

thread_local int noWaitDepth = 0;

std::atomic<std::uint64_t> blockingTakeCount{0};
std::atomic<const char*> firstTakeFile{nullptr};
std::atomic<int> firstTakeLine{0};
std::atomic<std::int64_t> longestWaitNs{0};

}  // namespace

void AXOMutex::lock(const char* file, int line) {
    const bool watched = noWaitDepth > 0;
    // Decided before the attempt, so a take counts even when the lock turns out to be free. A
    // nested take by the holder cannot block and is left out.
    if (watched && hold_ == Hold::kAcrossWork && !heldByThisThread()) LockWatch::noteBlockingTake(file, line);
    if (!mutex_.try_lock()) {
        const auto start = std::chrono::steady_clock::now();
        mutex_.lock();
        if (watched) LockWatch::noteWait(std::chrono::steady_clock::now() - start);
    }
    taken();
}

int AXOMutex::unlock(const char* /*file*/, int /*line*/) {
    // Owner and depth change only while the mutex is held, so both are updated before it is
    // released. With two takes, the first unlock leaves depth 1 and the owner in place.
    if (--depth_ == 0) owner_.store(std::thread::id{}, std::memory_order_relaxed);
    mutex_.unlock();
    return 0;
}

bool AXOMutex::tryLock() {
    if (!mutex_.try_lock()) return false;
    taken();
    return true;
}

void AXOMutex::taken() {
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

NoWaitScope::NoWaitScope() { ++noWaitDepth; }
NoWaitScope::~NoWaitScope() { --noWaitDepth; }
bool onNoWaitThread() { return noWaitDepth > 0; }

void LockWatch::reset() {
    blockingTakeCount = 0;
    firstTakeFile = nullptr;
    firstTakeLine = 0;
    longestWaitNs = 0;
}

std::uint64_t LockWatch::blockingTakes() { return blockingTakeCount.load(); }

std::string LockWatch::firstBlockingTake() {
    const char* file = firstTakeFile.load();
    return file ? std::string(file) + ":" + std::to_string(firstTakeLine.load()) : std::string();
}

std::chrono::nanoseconds LockWatch::longestWait() { return std::chrono::nanoseconds(longestWaitNs.load()); }

void LockWatch::noteBlockingTake(const char* file, int line) {
    if (blockingTakeCount.fetch_add(1) == 0) {
        // The line is stored before the file because firstBlockingTake treats a non-null file as
        // the sign that a position is present.
        firstTakeLine = line;
        firstTakeFile = file;
    }
}

void LockWatch::noteWait(std::chrono::nanoseconds waited) {
    std::int64_t longest = longestWaitNs.load();
    // A failed exchange reloads longest, so the loop ends once another thread has recorded a wait
    // at least as long.
    while (waited.count() > longest && !longestWaitNs.compare_exchange_weak(longest, waited.count())) {}
}

}  // namespace axo
