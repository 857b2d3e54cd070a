#include "platform/shm/SharedWait.h"

#include "platform/shm/SharedMemory.h"
#include "testing/UniqueBlockName.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace axo::shm {
namespace {

using namespace std::chrono_literals;

class SharedWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(first.map(name, 4096), 0);
        ASSERT_EQ(second.map(name, 4096), 0);
    }
    // The same word of the block, seen through each mapping.
    std::uint32_t* wordOf(SharedMemory& m) { return static_cast<std::uint32_t*>(m.data()) + 8; }

    std::string name = axo::testing::uniqueBlockName();
    SharedMemory first, second;
};

TEST_F(SharedWaitTest, WaitEndsAtOnceWhenTheWordDiffers) {
    *wordOf(first) = 7;
    EXPECT_EQ(waitOnWord(wordOf(first), 6, 30s), WaitResult::Changed);
}

TEST_F(SharedWaitTest, WaitTimesOutWhenNobodyWakes) {
    EXPECT_EQ(waitOnWord(wordOf(first), 0, 20ms), WaitResult::TimedOut);
}

TEST_F(SharedWaitTest, WakeThroughOneMappingEndsAWaitThroughTheOther) {
    auto waiter = std::async(std::launch::async,
                             [&] { return waitOnWord(wordOf(first), 0, 60s); });
    // The waker changes nothing, so only a real wake-up can end the wait; it
    // retries until the waiter has gone to sleep in the kernel.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    int woken = 0;
    while (woken == 0 && std::chrono::steady_clock::now() < deadline) {
        woken = wakeWord(wordOf(second));
        if (woken == 0) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(waiter.get(), WaitResult::Woken);
}

}  // namespace
}  // namespace axo::shm
