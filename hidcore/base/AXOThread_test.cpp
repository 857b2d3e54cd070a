/*
 * Drives AXOThread through start and stop sequences with two kinds of routine, one that waits for
 * the stop event and one that returns by itself. Both count their work in a shared Context, which
 * the test reads after the last stop has joined the thread. Separate tests cover a null routine, a
 * stop from the thread itself and the destruction of an object that still holds a thread.
 */
#include "hidcore/base/AXOThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace axo {
namespace {

// What the routines of one case share: the stop event and what they did.
struct Context {
    AXOEvent stopEvent;
    // Set by returnAtOnce so that a test can tell that the routine has done its work without
    // calling stop.
    AXOEvent quickDone;
    std::atomic<int> started{0};
    std::atomic<int> stoppedCleanly{0};
};

std::uint32_t waitForStop(void* argument) {
    auto* context = static_cast<Context*>(argument);
    ++context->started;
    if (context->stopEvent.wait(AXOEvent::kWaitForever) == AXOEvent::kSignalled) ++context->stoppedCleanly;
    // AXOThread discards the routine's result, so this value reaches no check.
    return 7;
}

std::uint32_t returnAtOnce(void* argument) {
    auto* context = static_cast<Context*>(argument);
    ++context->started;
    ++context->stoppedCleanly;
    context->quickDone.set();
    return 0;
}

struct ThreadStep {
    enum Op { startWaiter, startQuick, stop, awaitQuick } op;
    int expected = 0;
};

struct ThreadCase {
    const char* name;
    std::vector<ThreadStep> steps;
    // Counts only the starts that succeeded; a refused start must not run its routine.
    int routinesRun;
};

// The last case relies on auto-reset: the first waiter consumes the stop signal, so the second one
// blocks until its own stop.
const ThreadCase kThreadCases[] = {
    {"never started", {{ThreadStep::stop, 0}, {ThreadStep::stop, 0}}, 0},
    {"start and stop", {{ThreadStep::startWaiter, 0}, {ThreadStep::stop, 1}, {ThreadStep::stop, 0}}, 1},
    {"start while a thread is held is refused",
     {{ThreadStep::startWaiter, 0}, {ThreadStep::startWaiter, AXOThread::kAlreadyHeld}, {ThreadStep::stop, 1}}, 1},
    {"a thread that ended by itself is held until stopped",
     {{ThreadStep::startQuick, 0}, {ThreadStep::awaitQuick}, {ThreadStep::startWaiter, AXOThread::kAlreadyHeld}, {ThreadStep::stop, 1},
      {ThreadStep::stop, 0}},
     1},
    {"started again after a stop",
     {{ThreadStep::startWaiter, 0}, {ThreadStep::stop, 1}, {ThreadStep::startWaiter, 0}, {ThreadStep::stop, 1}}, 2},
};

TEST(AXOThread, StepsGiveTheirResults) {
    for (const ThreadCase& c : kThreadCases) {
        SCOPED_TRACE(c.name);
        Context context;
        ASSERT_EQ(context.stopEvent.init(0), 0);
        ASSERT_EQ(context.quickDone.init(0), 0);
        AXOThread thread;
        int index = 0;
        for (const ThreadStep& step : c.steps) {
            SCOPED_TRACE(index++);
            switch (step.op) {
                case ThreadStep::startWaiter:
                    EXPECT_EQ(thread.start(waitForStop, &context, &context.stopEvent), step.expected);
                    break;
                case ThreadStep::startQuick:
                    EXPECT_EQ(thread.start(returnAtOnce, &context, &context.stopEvent), step.expected);
                    break;
                case ThreadStep::stop: EXPECT_EQ(thread.stop(), step.expected); break;
                // The wait is bounded at 30 seconds so that a routine that never runs fails the
                // test instead of hanging it.
                case ThreadStep::awaitQuick: ASSERT_EQ(context.quickDone.wait(30000), AXOEvent::kSignalled); break;
            }
        }
        // Each case that starts a thread also stops it, so the counts are final here.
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
    // Starts at -1, which stop does not return, so a result that was never stored cannot pass as
    // 0.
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
    // Reading the result is meaningful only after the join above, which guarantees that the
    // routine has stored it.
    EXPECT_EQ(self.result, 0);
}

// Outlives the detached thread of the next test.
Context& detachedContext() {
    // Never deleted, because the detached thread may still be using the event when the test
    // returns or static objects are destroyed.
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
