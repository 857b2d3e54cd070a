// Response curves: point order, evaluation and loading from the configuration.

#include "simplugin/levers/AdjustmentCurve.h"

#include "hidcore/config/ConfigurationFile.h"
#include "testing/CapturedDebugLog.h"
#include "testing/TempAxoDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace axo {
namespace {

// One addPoint call and the code it must return: 0 when accepted, -4 for kRefused.
struct Point {
    int x, y, result;
};

// A curve of capacity 8 after adding `points`, each checked for its result.
std::unique_ptr<AdjustmentCurve> curveOf(const std::vector<Point>& points) {
    // A wrong result is reported with its coordinates but does not stop the remaining points from
    // being added.
    auto curve = std::make_unique<AdjustmentCurve>();
    EXPECT_EQ(curve->init(8), 0);
    for (const Point& p : points) EXPECT_EQ(curve->addPoint(p.x, p.y), p.result) << p.x << ", " << p.y;
    return curve;
}

TEST(AdjustmentCurveTest, InitChecksCapacityAndState) {
    AdjustmentCurve curve;
    EXPECT_EQ(curve.addPoint(1, 1), AdjustmentCurve::kNotInitialised);
    EXPECT_EQ(curve.init(0), AdjustmentCurve::kBadCapacity);
    EXPECT_EQ(curve.init(-3), AdjustmentCurve::kBadCapacity);
    EXPECT_EQ(curve.init(2), 0);
    EXPECT_EQ(curve.init(2), AdjustmentCurve::kAlreadyInitialised);
    EXPECT_EQ(curve.addPoint(1, 1), 0);
    EXPECT_EQ(curve.addPoint(2, 2), 0);
    // A full curve answers with the same code as one that was never initialised.
    EXPECT_EQ(curve.addPoint(3, 3), AdjustmentCurve::kNotInitialised);  // full
    // release drops the arrays, which is what allows a second init, here with another capacity.
    curve.release();
    EXPECT_EQ(curve.count(), 0);
    EXPECT_EQ(curve.init(3), 0);
}

TEST(AdjustmentCurveTest, PointsKeepTheDirectionOfTheFirstTwo) {
    // Equal y values are treated differently at the two ends. A descending curve accepts (150, 0)
    // after (100, 0), while an ascending one accepts an equal y only in front, as (-10, 0) before
    // (0, 0) shows. In the first case (150, 10) is refused for its repeated x before its direction
    // is looked at.
    struct Case { const char* what; std::vector<Point> points; } cases[] = {
        {"descending", {{0, 100, 0}, {100, 0, 0}, {50, 80, 0}, {150, 0, 0}, {150, 10, -4}}},
        {"ascending", {{0, 0, 0}, {100, 100, 0}, {150, 90, -4}, {-10, 0, 0}}},
        {"ascending, at the front only y not above the first", {{0, 50, 0}, {10, 60, 0}, {-5, 51, -4}, {-5, 50, 0}}},
        {"descending, at the front y above the first", {{0, 50, 0}, {10, 40, 0}, {-5, 50, -4}, {-5, 51, 0}}},
        {"the second point may come before the first", {{10, 0, 0}, {0, 100, 0}, {5, 100, 0}}},
        {"an x already present is refused", {{10, 100, 0}, {10, 200, -4}, {20, 200, 0}, {20, 300, -4}, {10, 50, -4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        curveOf(c.points);
    }
    EXPECT_FALSE(curveOf({{0, 100, 0}, {100, 0, 0}})->ascending());
    // The second point goes in front of the first, so the direction comes from comparing 100 with
    // the new 0.
    EXPECT_TRUE(curveOf({{100, 100, 0}, {0, 0, 0}})->ascending());
}

TEST(AdjustmentCurveTest, EvaluatesLinearlyBetweenPoints) {
    // The segments have different slopes: 10 per step up to x = 20, then 5 per step. So 15 gives
    // 150 and 30 gives 250.
    auto curve = curveOf({{10, 100, 0}, {20, 200, 0}, {40, 300, 0}});
    struct Case { int x, result, y; } cases[] = {
        {15, 0, 150}, {10, 0, 100}, {20, 0, 200}, {30, 0, 250}, {33, 0, 265}, {40, 0, 300},
        {9, AdjustmentCurve::kBelowFirst, -1}, {41, AdjustmentCurve::kAboveLast, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Out-of-range cases expect -1 back, which shows that evaluate writes y only on success.
        int y = -1;
        EXPECT_EQ(curve->evaluate(c.x, y), c.result);
        EXPECT_EQ(y, c.y);
    }
    // A single point defines no segment, so even its own x cannot be evaluated.
    int y = -1;
    EXPECT_EQ(curveOf({{10, 100, 0}})->evaluate(10, y), AdjustmentCurve::kNotInitialised);
}

// An equal x would make a zero-width segment; it is refused, so the curve
// stays a function and evaluates at that x to the first point's y.
TEST(AdjustmentCurveTest, AnEqualXNeverMakesAZeroWidthSegment) {
    // (50, 60) is refused, leaving segments 0 to 50 and 50 to 100; x = 50 falls in the first and
    // yields 40.
    auto curve = curveOf({{0, 0, 0}, {50, 40, 0}, {50, 60, -4}, {100, 100, 0}});
    ASSERT_EQ(curve->count(), 3);
    int y = -1;
    EXPECT_EQ(curve->evaluate(50, y), 0);
    EXPECT_EQ(y, 40);
}

// Each test gets its own temporary directory and writes the configuration file it needs there.
class LoadAdjustmentCurveTest : public ::testing::Test {
protected:
    // A configuration whose "ThrottleAdjustment" element has `attributes`.
    const ConfigurationFile& configWith(const std::string& attributes) {
        // The file must be written before load reads it. Each call replaces config, so a reference
        // returned by an earlier call is no longer valid.
        axo.write("AXOConfiguration.xml",
                  "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n<ThrottleAdjustment " + attributes +
                      " />\n</AXOConfigData>\n");
        config = std::make_unique<ConfigurationFile>(kPluginConfiguration);
        EXPECT_EQ(config->load(), 0);
        return *config;
    }
    // Declared before config, so it is destroyed after it.
    testing::TempAxoDir axo;
    std::unique_ptr<ConfigurationFile> config;
};

TEST_F(LoadAdjustmentCurveTest, PercentPointsOnTheLeversTravel) {
    // The travel is 1099 - 100 + 1 = 1000, which makes the points (100, 100), (600, 350) and
    // (1100, 1100).
    auto curve = loadAdjustmentCurve(
        &configWith("RangeCount=\"3\" Range1InPercent=\"0\" Range1OutPercent=\"0\" Range2InPercent=\"50\" "
                    "Range2OutPercent=\"25\" Range3InPercent=\"100\" Range3OutPercent=\"100\""),
        "ThrottleAdjustment", 100, 1099);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->count(), 3);
    // Halfway along each segment, 350 gives 100 + 125 = 225 and 850 gives 350 + 375 = 725.
    struct Case { int x, y; } cases[] = {{100, 100}, {600, 350}, {350, 225}, {1100, 1100}, {850, 725}};
    for (const auto& c : cases) {
        int y = -1;
        EXPECT_EQ(curve->evaluate(c.x, y), 0) << c.x;
        EXPECT_EQ(y, c.y) << c.x;
    }
}

TEST_F(LoadAdjustmentCurveTest, MissingIncompleteOrOutOfBoundsSettingsGiveNoCurve) {
    testing::CapturedDebugLog log;
    // Only a RangeCount that is present but outside 2 to 64 is logged; an absent setting returns
    // null silently.
    struct Case { const char* what; const char* attributes; bool logged; } cases[] = {
        {"no RangeCount", "Range1InPercent=\"0\"", false},
        {"third out percent missing",
         "RangeCount=\"3\" Range1InPercent=\"0\" Range1OutPercent=\"0\" Range2InPercent=\"50\" "
         "Range2OutPercent=\"50\" Range3InPercent=\"100\"",
         false},
        {"one point", "RangeCount=\"1\" Range1InPercent=\"0\" Range1OutPercent=\"0\"", true},
        {"zero points", "RangeCount=\"0\"", true},
        {"negative", "RangeCount=\"-5\"", true},
        {"65 points", "RangeCount=\"65\"", true},
        {"a count that would allocate gigabytes", "RangeCount=\"2000000000\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the count below covers one load only.
        log.clear();
        EXPECT_EQ(loadAdjustmentCurve(&configWith(c.attributes), "ThrottleAdjustment", 0, 1023), nullptr);
        EXPECT_EQ(log.count("RangeCount"), c.logged ? 1 : 0);
    }
    EXPECT_EQ(loadAdjustmentCurve(nullptr, "ThrottleAdjustment", 0, 1023), nullptr);
    // The file holds only a ThrottleAdjustment element, so nothing is found under the other name.
    EXPECT_EQ(loadAdjustmentCurve(&configWith("RangeCount=\"2\""), "PropAdjustment", 0, 1023), nullptr);
    // The settings are complete here; the refusal comes from the span, 498 - 500 + 1 = -1.
    EXPECT_EQ(loadAdjustmentCurve(&configWith("RangeCount=\"2\" Range1InPercent=\"0\" Range1OutPercent=\"0\" "
                                              "Range2InPercent=\"100\" Range2OutPercent=\"100\""),
                                  "ThrottleAdjustment", 500, 498),
              nullptr);  // no travel
}

// 64 is the largest RangeCount accepted, so the loader goes through every point and has to drop
// the bad ones without giving up the curve.
TEST_F(LoadAdjustmentCurveTest, PointsTheCurveCannotTakeAreSkipped) {
    std::string attributes = "RangeCount=\"64\"";
    for (int i = 1; i <= 64; ++i) {
        // Points 2-63 sit on the same x as point 1 or lie far off the 16-bit
        // travel; only the two ends remain.
        const char* in = i == 1 ? "0" : i == 64 ? "100" : i % 2 ? "0.01" : "1e12";
        // With a span of 1024, 0.01 percent rounds to position 0, which point 1 already holds, and
        // 1e12 percent is beyond 65535. Every third output is also not a number.
        attributes += " Range" + std::to_string(i) + "InPercent=\"" + in + "\" Range" + std::to_string(i) +
                      "OutPercent=\"" + (i == 64 ? "100" : i % 3 ? "0" : "nan") + "\"";
    }
    // The points left are (0, 0) and (1024, 1024), so 512 maps to itself.
    auto curve = loadAdjustmentCurve(&configWith(attributes), "ThrottleAdjustment", 0, 1023);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->count(), 2);
    int y = -1;
    EXPECT_EQ(curve->evaluate(512, y), 0);
    EXPECT_EQ(y, 512);
}

}  // namespace
}  // namespace axo
