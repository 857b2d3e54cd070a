/*
 * Checks that waiters wake for a notify from another thread, for one made before the wait, and
 * together for a single one.
 */
#include "hidcore/base/ChangeSignal.h"

#include <gtest/gtest.h>

#include <thread>

namespace axo {
namespace {

using namespace std::chrono_literals;

// Only a hang reaches this bound.
constexpr auto kGenerous = 30s;

TEST(ChangeSignalTest, AWaiterWakesForANotifyFromAnotherThread) {
    ChangeSignal signal;
    const std::uint64_t seen = signal.generation();
    // Declared after the signal, so the jthread joins before the signal is destroyed.
    std::jthread notifier([&] { signal.notify(); });
    EXPECT_NE(signal.waitPast(seen, kGenerous), seen);
}

TEST(ChangeSignalTest, ANotifyBeforeTheWaitIsNotLost) {
    ChangeSignal signal;
    const std::uint64_t seen = signal.generation();
    signal.notify();
    EXPECT_EQ(signal.waitPast(seen, kGenerous), seen + 1);
}

TEST(ChangeSignalTest, EveryWaiterSeesTheSameNotify) {
    ChangeSignal signal;
    const std::uint64_t seen = signal.generation();
    std::uint64_t first = 0, second = 0;
    {
        std::jthread a([&] { first = signal.waitPast(seen, kGenerous); });
        std::jthread b([&] { second = signal.waitPast(seen, kGenerous); });
        // A waiter that starts after this still returns, because the generation has already moved
        // past seen.
        signal.notify();
    }
    // Leaving the block joined both threads, so their results can be read.
    EXPECT_EQ(first, seen + 1);
    EXPECT_EQ(second, seen + 1);
}

}  // namespace
}  // namespace axo
