#include "hidcore/device/WriterWakeCourier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace axo {
namespace {

constexpr int kCourierWaitMs = 30000;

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
