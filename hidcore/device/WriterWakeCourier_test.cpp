#include "hidcore/device/WriterWakeCourier.h"

#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace axo {
namespace {

constexpr int kCourierWaitMs = 30000;

// Runs its function when it goes: a courier held in a hook is let go on
// every way out of a test, so that its stop can end it.
struct AtScopeEnd {
    std::function<void()> run;
    ~AtScopeEnd() { run(); }
};

std::vector<std::shared_ptr<AXOEvent>> writerWakes(int count) {
    std::vector<std::shared_ptr<AXOEvent>> wakes;
    for (int i = 0; i < count; ++i) {
        wakes.push_back(std::make_shared<AXOEvent>());
        wakes.back()->init(0);
    }
    return wakes;
}

// Each writer noted in a batch is woken after the batch is handed over,
// also when it was noted more than once and when the courier has stopped
// with the hand-over not yet made; a writer not noted is not woken.
TEST(WriterWakeCourierTest, EveryNotedWriterIsWokenAfterTheHandOver) {
    for (const bool stopAtOnce : {false, true}) {
        SCOPED_TRACE(stopAtOnce);
        WriterWakeCourier courier;
        ASSERT_TRUE(courier.start(4));
        const auto wakes = writerWakes(3);
        courier.hold(wakes[0]);
        courier.hold(wakes[1]);
        courier.hold(wakes[0]);
        courier.deliver();
        if (stopAtOnce) courier.stop();
        EXPECT_EQ(wakes[0]->wait(kCourierWaitMs), AXOEvent::kSignalled);
        EXPECT_EQ(wakes[1]->wait(kCourierWaitMs), AXOEvent::kSignalled);
        courier.stop();
        EXPECT_EQ(wakes[2]->wait(0), AXOEvent::kTimeout);
    }
}

// A hand-over wakes the courier only while it sleeps: those made while it
// is awake (here held in its wake-up) wake nothing, and their writers are
// woken all the same before it sleeps again.
TEST(WriterWakeCourierTest, AHandOverWakesTheCourierOnlyWhileItSleeps) {
    std::mutex mutex;
    std::condition_variable changed;
    int wokeUp = 0;
    bool release = false;
    int wakes = 0;  // counted on the handing thread (this one)
    int sleeps = 0;
    const auto letGo = [&] {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        changed.notify_all();
    };
    WriterWakeCourier courier;
    courier.setTestHooks({[&] {
                              std::unique_lock lock(mutex);
                              ++wokeUp;
                              changed.notify_all();
                              changed.wait(lock, [&] { return release; });
                          },
                          [&] { ++wakes; },
                          [&] {
                              std::lock_guard lock(mutex);
                              ++sleeps;
                              changed.notify_all();
                          }});
    const AtScopeEnd releasedOnEveryWayOut{letGo};
    courier.setLingerForTest(std::chrono::milliseconds(0));
    ASSERT_TRUE(courier.start(4));
    const auto wakesOfWriters = writerWakes(4);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::milliseconds(kCourierWaitMs), [&] { return sleeps > 0; }));
    }
    // Asleep: a hand-over wakes it (one that found it at its lock is made
    // by the next).
    ASSERT_TRUE(testing::eventually([&] {
        courier.hold(wakesOfWriters[0]);
        courier.deliver();
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return wokeUp == 1; });
    }));
    ASSERT_EQ(wakes, 1);
    for (std::size_t writer = 1; writer < wakesOfWriters.size(); ++writer) {
        courier.hold(wakesOfWriters[writer]);
        courier.deliver();
    }
    EXPECT_EQ(wakes, 1) << "hand-overs to a courier at work woke it";
    letGo();
    for (const auto& wake : wakesOfWriters) EXPECT_EQ(wake->wait(kCourierWaitMs), AXOEvent::kSignalled);
    courier.stop();
}

// Hand-overs one after another, each to a courier that may be going to
// sleep or asleep: none is lost (one that found the courier at its lock is
// made by the next hand-over).
TEST(WriterWakeCourierTest, NoHandOverIsLost) {
    WriterWakeCourier courier;
    courier.setLingerForTest(std::chrono::milliseconds(0));  // it goes to sleep after each
    ASSERT_TRUE(courier.start(1));
    const auto wakes = writerWakes(1);
    for (int round = 0; round < 2000; ++round) {
        courier.hold(wakes[0]);
        ASSERT_TRUE(testing::eventually([&] {
            courier.deliver();
            return wakes[0]->wait(5) == AXOEvent::kSignalled;
        })) << round;
    }
}

// Hand-overs at the simulator's cadence find the courier awake from the
// one before: after the first, none makes a system call to wake it, and
// every writer is woken all the same.
TEST(WriterWakeCourierTest, HandOversAtThePassCadenceWakeTheCourierOnce) {
    std::atomic<int> wakes = 0;
    WriterWakeCourier courier;
    courier.setTestHooks({{}, [&] { ++wakes; }, {}});
    ASSERT_TRUE(courier.start(1));
    const auto writer = writerWakes(1);
    for (int pass = 0; pass < 50; ++pass) {
        courier.hold(writer[0]);
        // A hand-over that found the courier at its lock is made by the next.
        ASSERT_TRUE(testing::eventually([&] {
            courier.deliver();
            return writer[0]->wait(5) == AXOEvent::kSignalled;
        })) << pass;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    courier.stop();
    EXPECT_LE(wakes.load(), 1);
}

// Without its thread the hand-over wakes the writers on the calling thread.
TEST(WriterWakeCourierTest, WithoutItsThreadTheHandOverWakesAtOnce) {
    WriterWakeCourier courier;
    const auto wakes = writerWakes(1);
    courier.deliver();
    EXPECT_EQ(wakes[0]->wait(0), AXOEvent::kTimeout);
    courier.hold(wakes[0]);
    courier.deliver();
    EXPECT_EQ(wakes[0]->wait(0), AXOEvent::kSignalled);
}

}  // namespace
}  // namespace axo
