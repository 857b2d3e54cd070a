#include "hidlib/mailbox/MailboxLock.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace axo {
namespace {

TEST(SpinRWLock, WordCountsReadersAndMarksTheWriter) {
    std::uint32_t word = 0;
    SpinRWLock lock(word);
    lock.lockRead();
    lock.lockRead();
    EXPECT_EQ(word, 8u);
    EXPECT_FALSE(lock.tryLockWrite());
    lock.unlockRead();
    lock.unlockRead();
    lock.lockWrite();
    EXPECT_EQ(word, 1u);
    EXPECT_FALSE(lock.tryLockRead());
    EXPECT_FALSE(lock.tryLockWrite());
    lock.unlockWrite();
    EXPECT_EQ(word, 0u);
}

TEST(SpinRWLock, AWaitingWriterKeepsNewReadersOut) {
    std::uint32_t word = SpinRWLock::kReader | SpinRWLock::kWriterWaiting;
    SpinRWLock lock(word);
    EXPECT_FALSE(lock.tryLockRead());
    EXPECT_EQ(word, 6u);
    lock.unlockRead();
    EXPECT_TRUE(lock.tryLockWrite());  // the waiting bit alone lets a writer in
    EXPECT_EQ(word, 1u);
}

TEST(SpinRWLock, UpgradeAndDowngradeKeepTheLockHeld) {
    std::uint32_t word = 0;
    SpinRWLock lock(word);
    lock.lockRead();
    EXPECT_TRUE(lock.upgradeLock());
    EXPECT_EQ(word, 1u);
    lock.downgradeLock();
    EXPECT_EQ(word, 4u);
    lock.unlockRead();
    EXPECT_EQ(word, 0u);

    // With another reader in and a writer waiting, the upgrade has to queue.
    word = 2 * SpinRWLock::kReader | SpinRWLock::kWriterWaiting;
    std::thread otherReader([&] {
        // Leaves only once the caller has given up its read lock to queue.
        std::atomic_ref<std::uint32_t> seen(word);
        while (seen.load() != (SpinRWLock::kReader | SpinRWLock::kWriterWaiting))
            std::this_thread::yield();
        SpinRWLock(word).unlockRead();
    });
    EXPECT_FALSE(lock.upgradeLock());
    otherReader.join();
    EXPECT_EQ(word & SpinRWLock::kWriter, 1u);
    lock.unlockWrite();
}

TEST(SpinRWLock, WritersExcludeEachOtherAndReaders) {
    std::uint32_t word = 0;
    long counter = 0, mirror = 0;
    bool torn = false;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            SpinRWLock lock(word);
            for (int i = 0; i < kRounds; ++i) {
                lock.lockWrite();
                ++counter;
                ++mirror;
                lock.unlockWrite();
            }
        });
    threads.emplace_back([&] {
        SpinRWLock lock(word);
        for (int i = 0; i < kRounds; ++i) {
            lock.lockRead();
            if (counter != mirror) torn = true;
            lock.unlockRead();
        }
    });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 3L * kRounds);
    EXPECT_FALSE(torn);
    EXPECT_EQ(word, 0u);
}

}  // namespace
}  // namespace axo
