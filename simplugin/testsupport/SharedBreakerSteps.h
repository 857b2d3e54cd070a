#pragma once
// Steps both plug-ins' tests play on a breaker two panels carry: the
// breaker is out while any present panel reports it out, whether it was
// pulled there or came back pulled; another panel's push overrules no
// pull, and the pull of a removed panel goes with it.

#include "simplugin/testsupport/HotPlugPasses.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace axo::testing {

enum class BreakerAct { kArrive, kPull, kPush, kPushOther, kUnplug, kPlugBack };

struct SharedBreakerStep {
    const char* what;
    BreakerAct act;  // on the second panel, but kPushOther: the first
    bool failed;     // the breaker's system after the step
};

inline constexpr SharedBreakerStep kSharedBreakerSteps[] = {
    {"the second panel arrives with the breaker pulled", BreakerAct::kArrive, true},
    {"pushed in on the second panel", BreakerAct::kPush, false},
    {"pulled on the second panel", BreakerAct::kPull, true},
    {"the first panel's breaker, in, pushed again", BreakerAct::kPushOther, true},
    {"the second panel is unplugged", BreakerAct::kUnplug, false},
    {"the second panel comes back with it still out", BreakerAct::kPlugBack, true},
    {"pushed in on the returned panel", BreakerAct::kPush, false},
};

// The scenario's hands: a record injected and taken, a pass.
struct BreakerStepHands {
    std::function<void(EmulatedPanel&, const PanelItem&)> inject;
    std::function<void()> runPass;
    std::function<bool()> failed;  // the breaker's system
};

// `first` carries the breaker in; the second panel is added by `addSecond`
// with it pulled. Each step waits, within the hang bound, for the system's
// state the step gives.
inline void playSharedBreakerSteps(const BreakerStepHands& hands, HotPlugPasses& hotPlug, EmulatedPanel& first,
                                   PanelItem breaker, const std::function<EmulatedPanel&(PanelItem pulled)>& addSecond) {
    const PanelItem in = withValue(breaker, 0), pulled = withValue(breaker, 1);
    EmulatedPanel* second = nullptr;
    for (const SharedBreakerStep& step : kSharedBreakerSteps) {
        SCOPED_TRACE(step.what);
        switch (step.act) {
            case BreakerAct::kArrive:
                second = &addSecond(pulled);
                ASSERT_TRUE(hotPlug.arrived({second}));
                break;
            case BreakerAct::kPull: hands.inject(*second, pulled); break;
            case BreakerAct::kPush: hands.inject(*second, in); break;
            case BreakerAct::kPushOther: hands.inject(first, in); break;
            case BreakerAct::kUnplug: ASSERT_TRUE(hotPlug.unplugged(*second, breaker)); break;
            case BreakerAct::kPlugBack:
                second->plug();
                ASSERT_TRUE(hotPlug.arrived({second}));
                break;
        }
        EXPECT_TRUE(eventually([&] {
            hands.runPass();
            return hands.failed() == step.failed;
        }));
    }
}

}  // namespace axo::testing
