/*
 * Checks that AXOMutex nests for one thread and excludes others, whichever way it is taken:
 * explicit position, default position, AXOLock or std::lock_guard.
 */
#include "hidcore/base/AXOMutex.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace axo {
namespace {

TEST(AXOMutex, IsRecursiveForItsHolder) {
    AXOMutex mutex;
    mutex.lock(__FILE__, __LINE__);
    mutex.lock(__FILE__, __LINE__);
    EXPECT_EQ(mutex.unlock(__FILE__, __LINE__), 0);
    EXPECT_EQ(mutex.unlock(__FILE__, __LINE__), 0);
    // Fully released: another thread gets it.
    std::thread other([&] {
        // Needs a second thread, since the first could take the lock again even if it still held
        // it; a missing release would hang the join.
        AXOLock lock(mutex);
    });
    other.join();
}

TEST(AXOMutex, ExcludesOtherThreadsInEveryForm) {
    AXOMutex mutex;
    // Deliberately not atomic: only the mutex protects it, so a failed exclusion can show as lost
    // increments below 80000.
    long total = 0;
    constexpr int kPerThread = 20000;
    auto viaPosition = [&] { mutex.lock(__FILE__, __LINE__); ++total; mutex.unlock(__FILE__, __LINE__); };
    auto viaDefaults = [&] { mutex.lock(); ++total; mutex.unlock(); };
    auto viaAXOLock = [&] { AXOLock lock(mutex); ++total; };
    auto viaLockGuard = [&] { std::lock_guard guard(mutex); ++total; };
    std::vector<std::thread> threads;
    auto run = [&](auto body) {
        threads.emplace_back([body] { for (int i = 0; i < kPerThread; ++i) body(); });
    };
    run(viaPosition);
    run(viaDefaults);
    run(viaAXOLock);
    run(viaLockGuard);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total, 4L * kPerThread);
}

}  // namespace
}  // namespace axo
