// The throttle-quadrant pass against the test simulator and a fake of the
// item model's analog getter.

#include "simplugin/levers/EngineLevers.h"

#include "hidcore/config/ConfigurationFile.h"
#include "simhost/Simulator.h"
#include "testing/FakeAnalogControls.h"
#include "testing/TempAxoDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace axo {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::FloatEq;
using namespace lever_datarefs;

// The two ends of the prop range. A lever ratio r is expected as r x 200 + 50, so 0.6 gives 170,
// and a feathered prop gets exactly 50.
constexpr float kGovernorSpeed = 50.0f;
constexpr float kRedlineSpeed = 250.0f;

// A fresh simulator for the test, reset again only after the derived
// fixture's bindings are gone (published ones unregister themselves).
class FreshSimulator : public ::testing::Test {
protected:
    FreshSimulator() { sim.reset(); }
    ~FreshSimulator() override { sim.reset(); }
    simhost::Simulator& sim = simhost::simulator();
};

class EngineLeversTest : public FreshSimulator {
protected:
    // The datarefs have to exist before bind() binds them by name. Ratios and speeds start at
    // 0.25, so an element the pass left alone can be told from one it wrote.
    EngineLeversTest() {
        for (const char* name : {kThrottleRatio, kPropSpeed, kMixtureRatio, kCarbHeatRatio})
            sim.datarefs.addFloatArray(name, std::vector<float>(8, 0.25f));
        sim.datarefs.addIntArray(kPropMode, std::vector<int>(8, 1));
        for (std::size_t c = 0; c < kControls.size(); ++c)
            if (c != static_cast<std::size_t>(LeverControl::ManualOverride)) sim.datarefs.addFloat(kControls[c], 0.25f);
        sim.datarefs.addFloat(kMinimumGovernor, kGovernorSpeed);
        sim.datarefs.addFloat(kRedline, kRedlineSpeed);
        bind();
        // Selectors count from 0, the positions of the assignment from 1, so selector 0 is
        // position 1.
        for (int selector = 0; selector < kLeverPositions; ++selector) analog.calibrate(selector, 0, 1000, 300);
    }
    void bind() {
        throttle.Create(kThrottleRatio, kBindLocal);
        propMode.Create(kPropMode, kBindLocal);
        propSpeed.Create(kPropSpeed, kBindLocal);
        mixture.Create(kMixtureRatio, kBindLocal);
        carbHeat.Create(kCarbHeatRatio, kBindLocal);
        for (std::size_t c = 0; c < kControls.size(); ++c) {
            // The plug-in publishes the manual override itself, so it is made here and not added
            // to the simulator in the constructor.
            if (c == static_cast<std::size_t>(LeverControl::ManualOverride)) controls[c].Make(kControls[c], 0, kBindLocal);
            else controls[c].Create(kControls[c], kBindLocal);
        }
        throttleCopy.Make(kThrottleCopy, 0, kBindLocal);
        minimumGovernor.Create(kMinimumGovernor, kBindLocal);
        redline.Create(kRedline, kBindLocal);
    }

    // The type and the functions of positions 1-6.
    void assign(int type, std::vector<int> functions) {
        // Positions beyond the list get code 1, unassigned, so nothing is left from an earlier
        // call.
        assignment.setFunction(0, type);
        for (int p = 1; p <= kLeverPositions; ++p)
            assignment.setFunction(p, p <= static_cast<int>(functions.size()) ? functions[p - 1] : 1);
        // A new object has no last flap reading, every throttle active and its first pass still to
        // come. It takes the configuration pointer here, so a test with curves must load the file
        // before this call.
        levers = std::make_unique<EngineLevers>(analog, assignment, bindings(), config.get());
    }
    EngineLeverBindings bindings() {
        // The initialisers follow the member order of EngineLeverBindings; the empty braces stand
        // for the controls, which the loop fills in.
        EngineLeverBindings b{&throttle, &propMode, &propSpeed, &mixture, {}, &carbHeat,
                              &throttleCopy, &minimumGovernor, &redline};
        for (std::size_t c = 0; c < kControls.size(); ++c) b.controls[c] = &controls[c];
        return b;
    }

    // One pass; the names it wrote, in order.
    std::vector<std::string> pass(int refreshCounter = 0) {
        sim.datarefs.forgetPluginWrites();
        levers->updateEngineLevers(refreshCounter);
        return sim.datarefs.pluginWrites();
    }
    std::vector<float> floats(const char* name) { return sim.datarefs.getFloatArray(name); }
    float control(LeverControl c) { return sim.datarefs.getFloat(kControls[static_cast<std::size_t>(c)]); }

    testing::FakeAnalogControls analog;
    LeverAssignment assignment;
    std::unique_ptr<ConfigurationFile> config;
    std::unique_ptr<EngineLevers> levers;
    SimDataFloatArray throttle, propSpeed, mixture, carbHeat;
    SimDataIntArray propMode;
    std::array<SimDataFloat, kLeverControls> controls;
    SimDataFloat throttleCopy, minimumGovernor, redline;
};

TEST_F(EngineLeversTest, WritesOnlyWhatThePassTouchedInTheFixedOrder) {
    assign(40, {39, 62, 61, 60, 59, 37});  // flaps first, spoiler last
    for (int s = 0; s < 6; ++s) analog.move(s, 250);
    // The list follows LeverControl, not the lever positions. Index 5, the manual override, is
    // missing because no position has it.
    EXPECT_THAT(pass(), ElementsAre(kControls[0], kControls[1], kControls[2], kControls[3], kControls[4],
                                    kControls[6]));
    EXPECT_FLOAT_EQ(control(LeverControl::Speedbrake), 0.75f);  // 1 - 375 / 1500
    EXPECT_FLOAT_EQ(control(LeverControl::Incidence), 0.75f);
    EXPECT_FLOAT_EQ(control(LeverControl::Flaps), 0.75f);

    assign(40, {42, 45, 48, 26});
    for (int s = 0; s < 4; ++s) analog.move(s, 600);
    EXPECT_THAT(pass(), ElementsAre(kThrottleRatio, kPropSpeed, kMixtureRatio, kCarbHeatRatio));
    EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(0.6f)));
    EXPECT_THAT(floats(kPropSpeed), Each(FloatEq(170.0f)));  // 0.6 x (250 - 50) + 50
    EXPECT_THAT(floats(kMixtureRatio), Each(FloatEq(0.6f)));
    // Carb heat runs against the lever: 1 - 0.6 = 0.4.
    EXPECT_THAT(floats(kCarbHeatRatio), Each(FloatEq(0.4f)));

    analog.move(1, 700);
    EXPECT_THAT(pass(), ElementsAre(kPropSpeed));
    EXPECT_THAT(pass(), ElementsAre());  // nothing changed
    EXPECT_THAT(pass(1), ElementsAre(kThrottleRatio, kPropSpeed, kMixtureRatio, kCarbHeatRatio));
}

// With two engines, code 51 drives array element 0 and code 52 element 1. Elements outside a
// lever's mask keep their 0.25, and so does element 1 as long as the second lever has not moved.
TEST_F(EngineLeversTest, OnlyTheEnginesOfALeversMaskChange) {
    assignment.updateLeverMasks(2);
    assign(40, {51, 52});
    analog.move(0, 1000);
    EXPECT_THAT(pass(), ElementsAre(kThrottleRatio));
    EXPECT_THAT(floats(kThrottleRatio), ElementsAre(1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat(kThrottleCopy), 1.0f);
    analog.move(1, 500);
    pass();
    EXPECT_THAT(floats(kThrottleRatio), ElementsAre(1.0f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f));
}

// Even a forced refresh skips a lever that is not present, and a position with code 1 although its
// lever has moved.
TEST_F(EngineLeversTest, AbsentLeversAndUnassignedPositionsWriteNothing) {
    assign(40, {42, 1, 39});
    analog.levers[0].present = false;
    analog.levers[2].present = false;
    analog.move(1, 500);
    EXPECT_THAT(pass(1), ElementsAre());
    analog.levers[2].present = true;
    EXPECT_THAT(pass(1), ElementsAre(kControls[6]));  // a refresh re-applies an unchanged lever
}

// Throttle and reverser both write the throttle dataref, and throttleActive tells whether the
// throttle lever may. The steps build on each other: reverse begins only with the throttle in its
// lowest tenth and ends when the reverser returns to its top tenth.
TEST_F(EngineLeversTest, JetReverseTakesTheEngineFromItsThrottleAndGivesItBack) {
    assign(73, {42, 38});
    analog.move(0, 50);    // throttle in its lowest tenth
    analog.move(1, 1000);  // reverser stowed
    // The stowed reverser adds no write of its own, and the refresh sets full mixture on every
    // engine.
    EXPECT_THAT(pass(1), ElementsAre(kThrottleRatio, kMixtureRatio));  // a jet without mixture levers
    EXPECT_THAT(floats(kMixtureRatio), Each(FloatEq(1.0f)));
    EXPECT_EQ(levers->jetReverseZone(0), 1);

    analog.move(1, 500);  // pulled out of its top tenth
    // The zone flag is 1, so leaving the top tenth sets prop mode 3, and the reverser's 0.5
    // replaces the throttle's 0.05.
    EXPECT_THAT(pass(), ElementsAre(kThrottleRatio, kPropMode));
    EXPECT_THAT(sim.datarefs.getIntArray(kPropMode), Each(3));
    EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(0.5f)));
    EXPECT_EQ(levers->throttleActive(0), 0);

    analog.move(0, 800);  // the throttle lever no longer writes the throttle
    EXPECT_THAT(pass(), ElementsAre());
    EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(0.5f)));

    analog.move(1, 950);  // back into its top tenth
    // Giving the engine back writes only the prop mode. The throttle stays at 0.5 until its lever
    // moves again, which is why the move to 800 is repeated below.
    EXPECT_THAT(pass(), ElementsAre(kPropMode));
    EXPECT_THAT(sim.datarefs.getIntArray(kPropMode), Each(1));
    EXPECT_EQ(levers->throttleActive(0), 1);
    analog.move(0, 800);
    EXPECT_THAT(pass(), ElementsAre(kThrottleRatio));
    EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(0.8f)));
    EXPECT_EQ(levers->jetReverseZone(0), 0);  // out of the lowest tenth

    analog.move(1, 500);  // reverse needs the throttle in its lowest tenth
    EXPECT_THAT(pass(), ElementsAre());
}

// Above 310 the ratio is (value - 310) / 690, so 500 gives 190 / 690, or 0.275 to three decimals.
// From 310 down to 251 it is 0 in mode 1. From 250 down the mode is 3 and the ratio grows as the
// lever falls, (250 - value) / 250, so 100 gives 0.6.
TEST_F(EngineLeversTest, TurbopropThrottleHasBetaAndReverseAroundTheDetent) {
    // Travel 1001, detent 300: beta half-width 50, upper 310, lower 250.
    assign(41, {42});
    struct Case { std::uint16_t value; float ratio; int mode; } cases[] = {
        {1000, 1.0f, 1}, {500, 0.275f, 1}, {311, 0.001f, 1}, {310, 0.0f, 1}, {280, 0.0f, 1}, {251, 0.0f, 1},
        {250, 0.0f, 3}, {100, 0.6f, 3}, {0, 1.0f, 3},
    };
    pass(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        analog.move(0, c.value);
        // A moved lever writes both datarefs even when the values stay the same, as from 310 to
        // 280.
        EXPECT_THAT(pass(), ElementsAre(kThrottleRatio, kPropMode));
        EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(c.ratio)));
        EXPECT_THAT(sim.datarefs.getIntArray(kPropMode), Each(c.mode));
    }
}

// A reading at or below the threshold sets mode 0 and the governor speed. One count above it the
// speed follows the lever: 201 gives 0.201 x 200 + 50 = 90.2.
TEST_F(EngineLeversTest, PropsFeatherBelowTheThreshold) {
    struct Case { int type; std::uint16_t detent, value; int mode; float speed; } cases[] = {
        {41, 300, 201, 1, 90.2f},  // turboprop: threshold detent - 100
        {41, 300, 200, 0, kGovernorSpeed},
        {41, 50, 2, 1, 50.4f},     // detent within the first tenth: minimum + 1
        {41, 50, 1, 0, kGovernorSpeed},
        {40, 300, 102, 1, 70.4f},  // piston: minimum + 101
        {40, 300, 101, 0, kGovernorSpeed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", value " << c.value);
        // A feathered case leaves mode 0 behind. Each case must start from 1, because the
        // unfeathered ones expect the mode not to be written.
        sim.datarefs.setIntArray(kPropMode, std::vector<int>(8, 1));
        assign(c.type, {45});
        analog.calibrate(0, 0, 1000, c.detent);
        analog.move(0, c.value);
        const std::vector<std::string> written = pass();
        if (c.mode == 0) EXPECT_THAT(written, ElementsAre(kPropMode, kPropSpeed));
        else EXPECT_THAT(written, ElementsAre(kPropSpeed));
        EXPECT_THAT(sim.datarefs.getIntArray(kPropMode), Each(c.mode));
        EXPECT_THAT(floats(kPropSpeed), Each(FloatEq(c.speed)));
    }
}

// The turboprop threshold is found as for the props: detent - 100, or minimum + 1 when the detent
// lies in the first tenth, as 80 does. The piston has no cut-off here, so 100 gives a plain 0.1.
TEST_F(EngineLeversTest, MixturesCutOffBelowTheDetentOnTurboprops) {
    struct Case { int type; std::uint16_t detent, value; float ratio; } cases[] = {
        {41, 300, 201, 0.201f}, {41, 300, 200, 0.0f}, {41, 80, 2, 0.002f}, {41, 80, 1, 0.0f}, {40, 300, 100, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", value " << c.value);
        assign(c.type, {48});
        analog.calibrate(0, 0, 1000, c.detent);
        analog.move(0, c.value);
        EXPECT_THAT(pass(), ElementsAre(kMixtureRatio));
        EXPECT_THAT(floats(kMixtureRatio), Each(FloatEq(c.ratio)));
    }
}

// The dead band is measured from the last reading applied, so the order of the cases matters.
// After 500, 505 is ignored, but 506 is six away and gives 1 - 0.506 = 0.494. Now 501 is within
// five of 506, and 500 is not.
TEST_F(EngineLeversTest, FlapsIgnoreReadingsWithinFiveCounts) {
    assign(40, {39});
    struct Case { std::uint16_t value; float ratio; } cases[] = {
        {500, 0.5f}, {503, 0.5f}, {497, 0.5f}, {505, 0.5f}, {506, 0.494f}, {501, 0.494f}, {500, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        analog.move(0, c.value);
        pass();
        EXPECT_FLOAT_EQ(control(LeverControl::Flaps), c.ratio);
    }
}

// Both sides are divided by the travel above the detent, 1000 - 300 = 700. A reading of 650 gives
// 350 / 700 = 0.5, and 0 gives -300 / 700, cut to -0.428, so the low end does not reach -1.
TEST_F(EngineLeversTest, ManualOverrideIsSignedAroundTheDetent) {
    assign(41, {82});
    struct Case { std::uint16_t value; float ratio; } cases[] = {{650, 0.5f}, {1000, 1.0f}, {300, 0.0f}, {0, -0.428f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        analog.move(0, c.value);
        EXPECT_THAT(pass(), ElementsAre());  // published by the plug-in: served from its own value
        EXPECT_FLOAT_EQ(sim.datarefs.getFloat(kControls[5]), c.ratio);
    }
}

// The first lever has equal ends, the second its minimum above its maximum. The second one's
// feather threshold, minimum + 101, lies beyond its travel of one, so it yields the governor
// speed.
TEST_F(EngineLeversTest, AnUncalibratedLeverGetsATravelOfOne) {
    assign(40, {42, 45});
    analog.calibrate(0, 0, 0, 0);
    analog.calibrate(1, 700, 500, 0);
    analog.move(0, 1);
    analog.move(1, 500);
    pass();
    EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(1.0f)));
    EXPECT_THAT(floats(kPropSpeed), Each(FloatEq(kGovernorSpeed)));  // 499..500: 500 is feathered
}

class EngineLeversCurveTest : public EngineLeversTest {
protected:
    // Call this before assign(), which hands the loaded configuration to the new levers object.
    void configure(const std::string& element) {
        axo.write("AXOConfiguration.xml", "<?xml version=\"1.0\" ?>\n<AXOConfigData>\n" + element +
                                              "\n</AXOConfigData>\n");
        config = std::make_unique<ConfigurationFile>(kPluginConfiguration);
        ASSERT_EQ(config->load(), 0);
    }
    testing::TempAxoDir axo;
};

// The curve turns 550 into (550 - 100) x 501 / 901, about 250, hence 0.25. The props have no
// curve: 550 gives 0.55 x 200 + 50 = 160, while 50 is below the piston's feather threshold and
// gives 50 instead of 60.
TEST_F(EngineLeversCurveTest, CurvesShapeTheLeverWithinTheirRange) {
    configure("<ThrottleAdjustment RangeCount=\"2\" Range1InPercent=\"10\" Range1OutPercent=\"0\" "
              "Range2InPercent=\"100\" Range2OutPercent=\"50\" />");
    assign(40, {42, 45});
    struct Case { std::uint16_t value; float ratio, propSpeed; } cases[] = {
        {1000, 0.5f, 250.0f},  // 0 .. 501 from 100 .. 1001; no prop curve
        {550, 0.25f, 160.0f},
        {50, 0.05f, 50.0f},    // below the curve's first point: as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        analog.move(0, c.value);
        analog.move(1, c.value);
        pass();
        EXPECT_THAT(floats(kThrottleRatio), Each(FloatEq(c.ratio)));
        EXPECT_THAT(floats(kPropSpeed), Each(FloatEq(c.propSpeed)));
    }
}

}  // namespace
}  // namespace axo
