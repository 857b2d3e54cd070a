/*
 * Runs scripted sequences of calls against a fresh AXOEvent and compares the results of init and
 * wait, then checks a wake-up across threads. The table covers the single-threaded rules:
 * behaviour before init, how init treats its state argument, and that a successful wait consumes
 * the signal.
 */
#include "hidcore/base/AXOEvent.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace axo {
namespace {

struct Step {
    enum Op { init, set, reset, wait } op;
    int argument = 0;  // init's state, wait's milliseconds
    int expected = 0;  // result of init and wait
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Expected results are written as numbers: 0 for a successful init, and for wait 1 is kSignalled,
// 2 kTimeout and 100 kNoHandle. Steps for set and reset leave both numbers at 0, as neither is
// read for them.
const Case kCases[] = {
    {"never initialised: no handle, no blocking",
     {{Step::wait, 0, 100}, {Step::set}, {Step::wait, -1, 100}, {Step::reset}, {Step::wait, 10, 100}}},
    {"created signalled, auto-reset", {{Step::init, 1, 0}, {Step::wait, 0, 1}, {Step::wait, 0, 2}}},
    {"created signalled by any non-zero state", {{Step::init, 5, 0}, {Step::wait, 0, 1}}},
    {"created not signalled", {{Step::init, 0, 0}, {Step::wait, 0, 2}}},
    {"init 0 clears a signalled event", {{Step::init, 1, 0}, {Step::init, 0, 0}, {Step::wait, 0, 2}}},
    {"init 1 sets an existing event", {{Step::init, 0, 0}, {Step::init, 1, 0}, {Step::wait, 0, 1}}},
    {"init of an existing event resets for values other than 1",
     {{Step::init, 1, 0}, {Step::init, 2, 0}, {Step::wait, 0, 2}}},
    {"signals do not add up", {{Step::init, 0, 0}, {Step::set}, {Step::set}, {Step::wait, 0, 1}, {Step::wait, 0, 2}}},
    {"reset clears", {{Step::init, 0, 0}, {Step::set}, {Step::reset}, {Step::wait, 0, 2}}},
    {"timed wait on a signalled event", {{Step::init, 1, 0}, {Step::wait, 10, 1}, {Step::wait, 10, 2}}},
};

TEST(AXOEvent, StepsGiveTheirResults) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AXOEvent event;
        int index = 0;
        for (const Step& step : c.steps) {
            // Adds the step's position to a failure message, counted from 0 within the named case.
            SCOPED_TRACE(index++);
            switch (step.op) {
                case Step::init: EXPECT_EQ(event.init(step.argument), step.expected); break;
                case Step::set: event.set(); break;
                case Step::reset: event.reset(); break;
                case Step::wait: EXPECT_EQ(event.wait(step.argument), step.expected); break;
            }
        }
    }
}

TEST(AXOEvent, SetFromAnotherThreadEndsAnUnlimitedWait) {
    AXOEvent event;
    ASSERT_EQ(event.init(0), 0);
    // The set may come before or after the wait begins; both orders must pass, because the signal
    // stays until a wait takes it.
    std::thread setter([&] { event.set(); });
    EXPECT_EQ(event.wait(AXOEvent::kWaitForever), AXOEvent::kSignalled);
    setter.join();
    // The unlimited wait consumed the one signal, so a mere test of the state now times out.
    EXPECT_EQ(event.wait(0), AXOEvent::kTimeout);
}

}  // namespace
}  // namespace axo
