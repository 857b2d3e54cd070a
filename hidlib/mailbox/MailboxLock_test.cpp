/*
 * Checks the spin lock by what its calls return and by the exact word they leave, on a local
 * 32-bit variable instead of shared memory. Some tests write the word by hand, so that a state
 * such as a waiting writer needs no second thread. A write hold carries the process id, so threads
 * of one process all store the same held word; a foreign holder therefore takes a forked child.
 */
#include "hidlib/mailbox/MailboxLock.h"

#include "testing/ForkedChild.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>
#include <vector>

namespace axo {
namespace {

using namespace std::chrono_literals;

std::uint32_t mine() { return SpinRWLock::heldBy(::getpid()); }

// The id of a process that has ended: reaped, or (`reaped` false) not yet.
struct EndedProcess {
    explicit EndedProcess(bool reaped) {
        pid = ::fork();
        // _exit skips the exit handlers and the flush of stdio buffers that the child has copied
        // from the test program.
        if (pid == 0) ::_exit(0);
        if (reaped) reap();
        else  // ended, but still unreaped
            while (!exited()) ::usleep(1000);
    }
    ~EndedProcess() { reap(); }
    bool exited() {
        // With WNOHANG, waitid also returns 0 while the child still runs; si_pid then stays 0,
        // which tells the two apart. WNOWAIT leaves the child unreaped.
        siginfo_t info{};
        return ::waitid(P_PID, pid, &info, WEXITED | WNOWAIT | WNOHANG) == 0 && info.si_pid == pid;
    }
    void reap() {
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
};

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
    EXPECT_EQ(word, mine());  // the writer's process id beside the writer bit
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
    // The unlock took the word from 6 to 2; the write lock replaces the whole word, so the waiting
    // bit goes too.
    EXPECT_TRUE(lock.tryLockWrite());  // the waiting bit alone lets a writer in
    EXPECT_EQ(word, mine());
}

TEST(SpinRWLock, UpgradeAndDowngradeKeepTheLockHeld) {
    std::uint32_t word = 0;
    SpinRWLock lock(word);
    lock.lockRead();
    EXPECT_TRUE(lock.upgradeLock());
    EXPECT_EQ(word, mine());
    lock.downgradeLock();
    EXPECT_EQ(word, 4u);
    lock.unlockRead();
    EXPECT_EQ(word, 0u);

    // With another reader in and a writer waiting, the upgrade has to queue.
    word = 2 * SpinRWLock::kReader | SpinRWLock::kWriterWaiting;
    std::thread otherReader([&] {
        // Leaves only once the caller has given up its read lock to queue.
        std::atomic_ref<std::uint32_t> seen(word);
        // The word goes from 10 to 6 when the upgrade drops its read lock, and stays 6 until this
        // thread leaves, so the poll cannot miss it.
        while (seen.load() != (SpinRWLock::kReader | SpinRWLock::kWriterWaiting))
            std::this_thread::yield();
        SpinRWLock(word).unlockRead();
    });
    EXPECT_FALSE(lock.upgradeLock());
    otherReader.join();
    // False from upgradeLock also covers a wait that ran out, so the writer bit has to show that
    // the lock is held.
    EXPECT_EQ(word & SpinRWLock::kWriter, 1u);
    lock.unlockWrite();
}

TEST(SpinRWLock, WritersExcludeEachOtherAndReaders) {
    std::uint32_t word = 0;
    // Plain variables on purpose: a lost update leaves the count below 60000, and a reader let in
    // between the two increments sees them differ.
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
    // No waiting bit is left over: the writer that set it takes the lock later, and its unlock
    // stores 0.
    EXPECT_EQ(word, 0u);
}

TEST(SpinRWLock, AWordLeftByAWriterWhoseProcessEndedIsCleared) {
    struct Case {
        const char* what;
        bool reaped;
        std::uint32_t extra;
    } cases[] = {
        {"reaped", true, 0},
        {"reaped, a writer waiting", true, SpinRWLock::kWriterWaiting},
        {"not reaped yet", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndedProcess ended(c.reaped);
        std::uint32_t word = SpinRWLock::heldBy(ended.pid) | c.extra;
        SpinRWLock lock(word, 30s);  // far longer than the clearing takes
        ASSERT_TRUE(lock.lockWrite());
        EXPECT_EQ(word, mine());
        lock.unlockWrite();
        word = SpinRWLock::heldBy(ended.pid);
        ASSERT_TRUE(lock.lockRead());
        EXPECT_EQ(word, SpinRWLock::kReader);
        lock.unlockRead();
    }
}

TEST(SpinRWLock, AHoldOfALiveProcessOrOfReadersEndsTheWaitAtTheLimit) {
    testing::ForkedChild holder([] { return true; });
    ASSERT_TRUE(holder.waitReady());
    const std::uint32_t held[] = {SpinRWLock::heldBy(holder.pid()), 2 * SpinRWLock::kReader};
    for (std::uint32_t start : held) {
        SCOPED_TRACE(start);
        std::uint32_t word = start;
        SpinRWLock lock(word, 50ms);
        EXPECT_FALSE(lock.lockWrite());
        // Has to follow lockWrite: the waiting bit left by that failed try turns 8 into 10 and
        // keeps this reader out, while a bare 8 would let it in.
        EXPECT_FALSE(lock.lockRead());
        EXPECT_EQ(word & ~SpinRWLock::kWriterWaiting, start);  // nobody's hold is taken away
    }
}

}  // namespace
}  // namespace axo
