/*
 * Pins down the contract of TrimCurve: a single build takes the top position, an exponent and a
 * null-zone width, and valueAt then maps positions to 0..1. Each test makes its own curve, since a
 * built one refuses a second build.
 */
#include "hidcore/model/TrimCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace axo {
namespace {

TEST(TrimCurveTest, DefaultCurveHasItsNullZoneInTheMiddle) {
    TrimCurve curve;
    ASSERT_EQ(curve.build(1023, 3, 36), TrimCurve::kBuilt);
    EXPECT_FLOAT_EQ(curve.valueAt(0), 0.0f);
    EXPECT_FLOAT_EQ(curve.valueAt(1023), 1.0f);
    EXPECT_LT(curve.valueAt(493), 0.5f);
    // The 36 null-zone positions lie evenly about 511.5, the middle of 0..1023: 494 + 529 = 1023.
    for (int i = 494; i <= 529; ++i) EXPECT_FLOAT_EQ(curve.valueAt(i), 0.5f) << i;
    EXPECT_GT(curve.valueAt(530), 0.5f);
}

TEST(TrimCurveTest, ExponentZeroIsAStraightLine) {
    TrimCurve curve;
    ASSERT_EQ(curve.build(10, 0, 0), TrimCurve::kBuilt);
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(curve.valueAt(i), i / 10.0f, 1e-6f) << i;
}

TEST(TrimCurveTest, BuildsOnceAndClampsPositions) {
    TrimCurve curve;
    EXPECT_EQ(curve.valueAt(3), 0.0f);  // unbuilt
    ASSERT_EQ(curve.build(10, 0, 0), TrimCurve::kBuilt);
    EXPECT_EQ(curve.build(1023, 3, 36), TrimCurve::kAlreadyBuilt);
    // The refused build leaves the first curve in place; size is the top position, so 0 to 10 are
    // valid.
    EXPECT_EQ(curve.size(), 10);
    EXPECT_EQ(curve.valueAt(-5), curve.valueAt(0));
    EXPECT_EQ(curve.valueAt(17), curve.valueAt(10));
}

// A device-supplied null zone or exponent never yields a division by zero
// or a value outside 0..1.
TEST(TrimCurveTest, DeviceParametersNeverGiveNonFiniteValues) {
    struct Case {
        int n, exponent, nullZone, result;
    };
    // The null zone must stay below n, which also rejects n = 0 with a zone of 0.
    const Case cases[] = {
        {1024, 3, 1025, TrimCurve::kBadNullZone},  // n + 1
        {1024, 3, 1024, TrimCurve::kBadNullZone},  // n: no slope left
        {1024, 3, 1023, TrimCurve::kBuilt},
        {1024, 65535, 36, TrimCurve::kBuilt},      // huge exponent
        {65536, 65535, 0, TrimCurve::kBuilt},
        {0, 3, 0, TrimCurve::kBadNullZone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " " << c.exponent << " " << c.nullZone);
        TrimCurve curve;
        ASSERT_EQ(curve.build(c.n, c.exponent, c.nullZone), c.result);
        EXPECT_EQ(curve.isBuilt(), c.result == TrimCurve::kBuilt);
        // About 64 strides per curve, 16 apart for n = 1024; the minimum of 1 keeps n = 0 from
        // looping forever. Rejected cases run through here too, reading an unbuilt curve.
        for (int i = 0; i <= c.n; i += std::max(1, c.n / 64)) {
            const float v = curve.valueAt(i);
            ASSERT_TRUE(std::isfinite(v)) << i;
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
    }
}

}  // namespace
}  // namespace axo
