// Frequency stepping: both channel spacings, band wraps, channel wraps that
// never carry into the MHz, large knob counts, ADF tuning.

#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

// Both flags are set alike here, so these two serve the COM and the NAV tests; the test with mixed
// flags builds its own spacing.
constexpr RadioSpacing k25kHz{0, 0};
constexpr RadioSpacing k50kHz{1, 1};

struct StepCase {
    std::int32_t frequency, mhzStep, channelStep, expected;
};

TEST(RadioFrequencies, ComStepsIn25kHzChannels) {
    // The large steps check full wraps: 80 channels are two turns of 40, -41 ends on channel 39,
    // and 38 MHz are two turns of the 19 MHz in the band. In the last case channel 5 is digits 12,
    // so 120 MHz plus 3 gives 12312.
    const StepCase cases[] = {
        {13697, 1, 0, 11897},   // 136.975 + 1 MHz wraps to 118.975
        {11800, 0, -1, 11897},  // channel 39 of the same MHz
        {11897, 0, 1, 11800},   // no carry into the MHz
        {12202, 0, 1, 12205},   {12205, 0, 1, 12207}, {12207, 0, 1, 12210}, {12210, 0, -1, 12207},
        {11800, -1, 0, 13600},  {12203, 0, 0, 12205},  // a last digit between channels goes up
        {12208, 0, 0, 12210},   {12298, 0, 0, 12200},  // ...inside the same MHz
        {12000, 0, 80, 12000},  {12000, 0, -41, 12097}, {12000, 38, 0, 12000}, {12000, -20, 0, 11900},
        {12000, 3, 5, 12312},
    };
    for (const StepCase& c : cases) {
        // Frequency and channel step together name the failing case in the output.
        SCOPED_TRACE(c.frequency * 1000 + c.channelStep);
        EXPECT_EQ(stepComFrequency(c.frequency, c.mhzStep, c.channelStep, k25kHz), c.expected);
    }
}

TEST(RadioFrequencies, ComStepsIn50kHz) {
    // Here a digit between channels goes down, not up: 11802 has rest 2, and 2 / 5 is channel 0.
    // 45 steps are two turns of 20 and 5 more, hence 12225.
    const StepCase cases[] = {
        {12200, 0, 1, 12205}, {12295, 0, 1, 12200}, {12200, 0, -1, 12295}, {13695, 1, 1, 11800},
        {11802, 0, 0, 11800}, {12200, 0, 45, 12225}, {12210, 2, -3, 12495},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.frequency * 1000 + c.channelStep);
        EXPECT_EQ(stepComFrequency(c.frequency, c.mhzStep, c.channelStep, k50kHz), c.expected);
    }
}

TEST(RadioFrequencies, NavStepsInsideItsBand) {
    struct Case {
        RadioSpacing spacing;
        StepCase step;
    };
    // The NAV band is 10 MHz wide, so -11 from 108 is one full turn and one more step down, which
    // ends on 117.
    const Case cases[] = {
        {k50kHz, {11795, 1, 0, 10895}}, {k50kHz, {10800, -1, -1, 11795}}, {k50kHz, {11000, 0, 3, 11015}},
        {k25kHz, {10800, 0, 1, 10802}}, {k25kHz, {11797, 0, 1, 11700}}, {k25kHz, {11797, 1, 1, 10800}},
        {k25kHz, {10800, -11, 0, 11700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.frequency * 1000 + c.step.channelStep);
        EXPECT_EQ(stepNavFrequency(c.step.frequency, c.step.mhzStep, c.step.channelStep, c.spacing), c.step.expected);
    }
}

TEST(RadioFrequencies, EachRadioUsesItsOwnSpacingFlag) {
    // Unequal flags make a mix-up visible: one channel is 5 units for COM but 2 for NAV.
    const RadioSpacing comOnly{1, 0};
    EXPECT_EQ(stepComFrequency(12200, 0, 1, comOnly), 12205);
    EXPECT_EQ(stepNavFrequency(11000, 0, 1, comOnly), 11002);
}

TEST(RadioFrequencies, AdfTunesInKilohertzOver200To1799) {
    struct Case {
        std::int32_t standby, coarse, fine, expected;
    };
    // The fine knob stays inside its hundred: 200 less 1 gives 299, and 250 steps from 400 are two
    // turns and 50 more.
    const Case cases[] = {
        {1799, 0, 1, 1700}, {1700, 1, 0, 200}, {200, -1, 0, 1700}, {200, 0, -1, 299}, {350, 2, 5, 555},
        {0, 0, 0, 1600},  // an untuned ADF lands inside the range
        {400, 32, 0, 400}, {400, 0, 250, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standby * 1000 + c.fine);
        EXPECT_EQ(stepAdfFrequency(c.standby, c.coarse, c.fine), c.expected);
    }
}

TEST(RadioFrequencies, KnobStepCountsFastDetentsFivefold) {
    EXPECT_EQ(knobStep(0, 0), 0);
    EXPECT_EQ(knobStep(2, 1), 7);
    EXPECT_EQ(knobStep(-1, -2), -11);
    // The sum would be 12000000000, far beyond 32 bits; unbounded, the narrowing could turn it
    // negative.
    EXPECT_GT(knobStep(2000000000, 2000000000), 0);  // bounded, not overflowed
}

}  // namespace
}  // namespace axo
