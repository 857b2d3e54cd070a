#include "hidcore/base/AXOThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace axo {
namespace {

// What the routines of one case share: the stop event and what they did.
struct Context {
    AXOEvent stopEvent;
    AXOEvent quickDone;
    std::atomic<int> started{0};
    std::atomic<int> stoppedCleanly{0};
};

std::uint32_t waitForStop(void* argument) {
    auto* context = static_cast<Context*>(argument);
    ++context->started;
    if (context->stopEvent.wait(AXOEvent::kWaitForever) == AXOEvent::kSignalled) ++context->stoppedCleanly;
    return 7;
}

std::uint32_t returnAtOnce(void* argument) {
    auto* context = static_cast<Context*>(argument);
    ++context->started;
    ++context->stoppedCleanly;
    context->quickDone.set();
    return 0;
}

struct Step {
    enum Op { startWaiter, startQuick, stop, awaitQuick } op;
    int expected = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int routinesRun;
};

const Case kCases[] = {
    {"never started", {{Step::stop, 0}, {Step::stop, 0}}, 0},
    {"start and stop", {{Step::startWaiter, 0}, {Step::stop, 1}, {Step::stop, 0}}, 1},
    {"start while a thread is held is refused",
     {{Step::startWaiter, 0}, {Step::startWaiter, AXOThread::kAlreadyHeld}, {Step::stop, 1}}, 1},
    {"a thread that ended by itself is held until stopped",
     {{Step::startQuick, 0}, {Step::awaitQuick}, {Step::startWaiter, AXOThread::kAlreadyHeld}, {Step::stop, 1},
      {Step::stop, 0}},
     1},
    {"started again after a stop",
     {{Step::startWaiter, 0}, {Step::stop, 1}, {Step::startWaiter, 0}, {Step::stop, 1}}, 2},
};

TEST(AXOThread, StepsGiveTheirResults) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Context context;
        ASSERT_EQ(context.stopEvent.init(0), 0);
        ASSERT_EQ(context.quickDone.init(0), 0);
        AXOThread thread;
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            switch (step.op) {
                case Step::startWaiter:
                    EXPECT_EQ(thread.start(waitForStop, &context, &context.stopEvent), step.expected);
                    break;
                case Step::startQuick:
                    EXPECT_EQ(thread.start(returnAtOnce, &context, &context.stopEvent), step.expected);
                    break;
                case Step::stop: EXPECT_EQ(thread.stop(), step.expected); break;
                case Step::awaitQuick: ASSERT_EQ(context.quickDone.wait(30000), AXOEvent::kSignalled); break;
            }
        }
        EXPECT_EQ(context.started, c.routinesRun);
        EXPECT_EQ(context.stoppedCleanly, c.routinesRun);
    }
}

TEST(AXOThread, NullRoutineIsRefused) {
    AXOThread thread;
    EXPECT_EQ(thread.start(nullptr, nullptr, nullptr), AXOThread::kCreationFailed);
    EXPECT_EQ(thread.stop(), 0);
}

// A routine that stops its own thread object: it cannot wait for itself.
struct SelfStop {
    AXOEvent stopEvent;
    AXOThread thread;
    std::atomic<int> result{-1};
};

std::uint32_t stopItself(void* argument) {
    auto* self = static_cast<SelfStop*>(argument);
    self->result = self->thread.stop();
    return 0;
}

TEST(AXOThread, StopFromItsOwnThreadReturnsWithoutWaiting) {
    SelfStop self;
    ASSERT_EQ(self.stopEvent.init(0), 0);
    ASSERT_EQ(self.thread.start(stopItself, &self, &self.stopEvent), 0);
    EXPECT_EQ(self.thread.stop(), 1);  // the owner's stop still waits for the end
    EXPECT_EQ(self.result, 0);
}

// Outlives the detached thread of the next test.
Context& detachedContext() {
    static Context* context = new Context;
    return *context;
}

TEST(AXOThread, DestroyingAHeldThreadDoesNotEndTheProcess) {
    Context& context = detachedContext();
    ASSERT_EQ(context.stopEvent.init(0), 0);
    {
        AXOThread thread;
        ASSERT_EQ(thread.start(waitForStop, &context, &context.stopEvent), 0);
    }
    context.stopEvent.set();  // lets the let-go thread end
    SUCCEED();
}

}  // namespace
}  // namespace axo
