// The knob arithmetic as tables: angles around north, the held ranges, the
// barometer's stops, the preselector's hundreds and the ADF standby tuning
// at its band edges (the hundreds wrap with a floored remainder, so a
// coarse turn down from 200 kHz lands on 1700, never below the band).

#include "aircraftprofile/loop/avionics/KnobArithmetic.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <gtest/gtest.h>

#include <limits>

namespace axo::plovane {
namespace {

TEST(KnobArithmetic, AnglesWrapOnceIntoZeroTo360) {
    struct Case {
        double current;
        std::int32_t steps, expected;
    };
    const Case cases[] = {
        {355, 7, 2},    {3, -5, 358},   {358, 2, 360},   {359.6, 0, 360}, {0, -1, 359},
        {360, 1, 1},    {0, 0, 0},      {10, 725, 15},   {10, -735, 355}, {std::numeric_limits<double>::quiet_NaN(), 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current + c.steps);
        EXPECT_EQ(stepAngle(c.current, c.steps), c.expected);
    }
}

TEST(KnobArithmetic, HeldValuesStopAtTheirBounds) {
    EXPECT_EQ(stepWithin(4.6, 3, -5, 5), 5);
    EXPECT_EQ(stepWithin(-4.4, -3, -5, 5), -5);
    EXPECT_EQ(stepWithin(99995, 50, 0, 100000), 100000);
    EXPECT_EQ(stepWithin(1e300, 1, 0, 100000), 100000);
    EXPECT_DOUBLE_EQ(stepBarometer(29.92, -1000), 20.00);
    EXPECT_DOUBLE_EQ(stepBarometer(29.92, 3), 29.95);
    EXPECT_DOUBLE_EQ(stepBarometer(39.99, 50), 40.00);
}

// As the first pass rounds the dials: to whole feet (half up), then to the
// hundred (half away from zero).
TEST(KnobArithmetic, NearestHundredRoundsAsTheFirstPass) {
    const std::pair<double, std::int32_t> cases[] = {{0, 0},       {49.4, 0},     {50, 100},     {149.4, 100},
                                                     {-49, 0},     {-150, -100},  {-151, -200},  {4949, 4900},
                                                     {-5000, -5000}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(nearestHundred(value), expected) << value;
}

TEST(KnobArithmetic, AdfStandbyTuningStaysInsideTheBand) {
    struct Case {
        std::int32_t standby, coarse, fine, expected;
    };
    const Case cases[] = {
        {1799, 0, 1, 1700},  // the kHz wrap inside the hundred
        {1799, 1, 0, 299},   // the hundreds wrap from 1700 to 200
        {200, -1, 0, 1700},  // negative steps: a truncating remainder would give 100
        {250, -3, 0, 1550},  {200, 0, -1, 299}, {1234, -16, 0, 1234}, {1234, -17, -35, 1199},
        {150, 0, 0, 1750},   // below the band: brought back into it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standby * 1000 + c.coarse);
        const std::int32_t tuned = stepAdfFrequency(c.standby, c.coarse, c.fine);
        EXPECT_EQ(tuned, c.expected);
        EXPECT_GE(tuned, 200);
        EXPECT_LE(tuned, 1799);
    }
}

}  // namespace
}  // namespace axo::plovane
