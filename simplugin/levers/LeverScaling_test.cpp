// Lever and axis scaling by calibration type, the dead band and the
// sensitivity curve.

#include "simplugin/levers/LeverScaling.h"

#include "testing/CapturedDebugLog.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

// The expected values show truncation: 333 in 100-900 is 233 * 10000 / 800 = 2912.5, stored as
// 2912. They also show that nothing is clamped: raw 50 gives -50 * 10000 / 800 = -625.
TEST(LeverScalingTest, ScaleLeverInputByCalibrationType) {
    testing::CapturedDebugLog log;
    struct Case { std::uint16_t format, raw, minimum, maximum, centre1, centre2; std::int32_t scaled; } cases[] = {
        {2, 100, 100, 900, 0, 0, 0},       {2, 900, 100, 900, 0, 0, 10000},   {2, 333, 100, 900, 0, 0, 2912},
        {2 | 0x20, 500, 100, 900, 0, 0, 5000},                                  // only the low 5 bits count
        {2, 50, 100, 900, 0, 0, -625},                                          // below the calibration
        {2, 7, 5, 5, 0, 0, 20000},                                              // no travel: divisor 1
        {1, 333, 100, 900, 0, 0, 2912},    {1, 900, 100, 900, 0, 0, 10000},    // scaled as type 2
        {3, 200, 0, 1000, 400, 400, 2500}, {3, 400, 0, 1000, 400, 400, 5000}, {3, 700, 0, 1000, 400, 400, 7500},
        {6, 1000, 0, 1000, 400, 400, 10000},
        {4, 200, 0, 1000, 400, 600, 2500}, {4, 400, 0, 1000, 400, 600, 5000}, {5, 600, 0, 1000, 400, 600, 5000},
        {5, 800, 0, 1000, 400, 600, 7500}, {4, 1000, 0, 1000, 400, 600, 10000},
        {4, 10, 10, 1000, 10, 1000, 5000},                                      // band to the top
        {0, 1023, 0, 0, 0, 0, 10000},      {0, 512, 0, 0, 0, 0, 5004},          {7, 100, 0, 0, 0, 0, 977},
        {31, 1023, 0, 0, 0, 0, 10000},     {0, 65535, 0, 0, 0, 0, 640615},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << ", raw " << c.raw);
        EXPECT_EQ(scaleLeverInput(c.format, c.raw, c.minimum, c.maximum, c.centre1, c.centre2), c.scaled);
    }
    // The flag lives as long as the process, so an earlier caller may have used up the message;
    // zero is therefore as valid as one.
    EXPECT_LE(log.count("Calibration type 1"), 1);  // once per process, whoever came first
}

// Values next to the band show the steps of a thousandth: 449 gives 449 * 1000 / 450 = 997, so
// -0.003, and 551 gives 1000 / 450 = 2, so 0.002.
TEST(LeverScalingTest, CenteredAxisHasADeadBandBetweenTheCentres) {
    struct Case { std::uint16_t raw, minimum, maximum, centre1, centre2; float scaled; } cases[] = {
        {0, 0, 1000, 450, 550, -1.0f},  {225, 0, 1000, 450, 550, -0.5f}, {449, 0, 1000, 450, 550, -0.003f},
        {450, 0, 1000, 450, 550, 0.0f}, {500, 0, 1000, 450, 550, 0.0f},  {550, 0, 1000, 450, 550, 0.0f},
        {551, 0, 1000, 450, 550, 0.002f}, {775, 0, 1000, 450, 550, 0.5f}, {1000, 0, 1000, 450, 550, 1.0f},
        {5, 0, 1000, 10, 1000, -0.5f},
        {20, 10, 10, 10, 10, 10.0f},    // no travel above the centre: divisor 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        // Allows a few units of float rounding, since values such as 0.002 have no exact binary
        // form.
        EXPECT_FLOAT_EQ(scaleCenteredAxis(c.raw, c.minimum, c.maximum, c.centre1, c.centre2), c.scaled);
    }
}

// Sensitivity 0, 0.5 and 1 give the exponents 1, 2 and 3, so 0.5 becomes 0.5, 0.25 and 0.125. The
// values -1, 0 and 1 stay put at these sensitivities.
TEST(LeverScalingTest, SensitivityCurveKeepsTheSign) {
    struct Case { float value, sensitivity, shaped; } cases[] = {
        {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.25f}, {-0.5f, 0.5f, -0.25f}, {-0.5f, 1.0f, -0.125f},
        {1.0f, 3.0f, 1.0f}, {0.0f, 1.0f, 0.0f},  {-1.0f, 0.25f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " at " << c.sensitivity);
        EXPECT_FLOAT_EQ(sensitivityCurve(c.value, c.sensitivity), c.shaped);
    }
}

}  // namespace
}  // namespace axo
