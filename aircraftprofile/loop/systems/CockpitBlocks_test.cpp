// Plovane's cockpit switches, engines, lights, fuel, gear and flaps in the
// test simulator with emulated panels.

#include "aircraftprofile/testsupport/PlovanePassScenario.h"
#include "aircraftprofile/loop/systems/FuelGearAndFlaps.h"
#include "simplugin/testsupport/SharedControlSteps.h"

#include <gmock/gmock.h>

#include <functional>

namespace axo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;

class PlovaneCockpitTest : public PlovanePassScenario {
public:
    EmulatedPanel& startCase(std::vector<PanelItem> items, const std::vector<OutputItem>& outputs = {},
                             const std::function<void()>& prepare = {}) {
        return restartWithPanel(0xD001, std::move(items), outputs, prepare);
    }
    // Copies the first `count` elements so that a test can compare just the engines it cares
    // about. The length is not checked: the array must hold at least `count` elements.
    std::vector<float> floats(const std::string& name, std::size_t count) {
        const auto values = sim.datarefs.getFloatArray(name);
        return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    std::vector<int> ints(const std::string& name, std::size_t count) {
        const auto values = sim.datarefs.getIntArray(name);
        return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count)};
    }
};

// The lamp lights on the pass that first sees the warning. Five lit passes (1 to 5) and five dark
// ones (6 to 10) make a period of ten, so 20 passes show two whole periods.
TEST_F(PlovaneCockpitTest, MasterWarningFlashesFivePassesOnFiveOff) {
    startCase({}, {{CLASS_ANNUNCIATOR, ANN_MAST_WARN}});
    sim.datarefs.setInt("AXO/cockpit/warnings/annunciators/master_warning", 1);
    std::vector<int> litPasses;
    std::vector<int> darkPasses;
    for (int n = 1; n <= 20; ++n) {
        // Comparing the state on both sides of the pass records only the passes where the lamp
        // changes, not each pass it stays lit.
        const std::uint8_t before = pass().state.cockpit.masterWarning.lit;
        runPasses(1);
        const std::uint8_t after = pass().state.cockpit.masterWarning.lit;
        if (after && !before) litPasses.push_back(n);
        if (!after && before) darkPasses.push_back(n);
    }
    EXPECT_THAT(litPasses, ElementsAre(1, 11));
    EXPECT_THAT(darkPasses, ElementsAre(6, 16));
    runPasses(1);  // the 21st lights it again
    sim.datarefs.setInt("AXO/cockpit/warnings/annunciators/master_warning", 0);
    runPasses(1);
    EXPECT_EQ(pass().state.cockpit.masterWarning.lit, 0);
    // One report per change and none in between: lit on passes 1, 11 and 21, dark on 6 and 16, and
    // dark once more when the warning clears.
    EXPECT_EQ(receivedFor(*casePanel, CLASS_ANNUNCIATOR, ANN_MAST_WARN).size(), 6u);
}

// The torques are set in newton metres and judged in foot-pounds: 1000 gives about 737 and 300
// about 221. One lies on each side of the limit of 400, so exactly one lamp lights, and a mix-up
// of the two sides would light the wrong one.
TEST_F(PlovaneCockpitTest, AutoFeatherTestLightsTheSideWhoseOtherEngineCarriesTorque) {
    startCase({switchItem(SWITCH_AUTO_FEATHER, 2)}, {},
              [this] { sim.datarefs.setFloatArray("sim/flightmodel/engine/ENGN_TRQ", {1000.0f, 300.0f}); });
    runPasses(1);
    EXPECT_EQ(processed("sim/systems/feather_mode_test", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(sim.datarefs.getInt("AXO/annunciators/left_autofeather_armed"), 0);   // right 221 < 400
    EXPECT_EQ(sim.datarefs.getInt("AXO/annunciators/right_autofeather_armed"), 1);  // left 737, right 221
}

// Each case has a panel with the left control (selector 0) and no right one. The left control must
// then serve all eight array elements, not just the first engine's.
TEST_F(PlovaneCockpitTest, OnlyTheLeftControlFillsAllEightElements) {
    struct Case {
        const char* what;
        PanelItem item;
        std::function<std::vector<float>(PlovaneCockpitTest&)> read;
    };
    const Case cases[] = {
        {"carb heat", switchItem(SWITCH_CARB_HEATER, 1, 0),
         [](PlovaneCockpitTest& t) { return t.floats("sim/cockpit2/engine/actuators/carb_heat_ratio", 8); }},
        {"fuel pumps", switchItem(SWITCH_FUEL_BOOST, 1, 0),
         [](PlovaneCockpitTest& t) {
             // The pumps are an integer array; as floats they can share the one matcher with the
             // other cases.
             const auto pumps = t.ints("sim/cockpit/engine/fuel_pump_on", 8);
             return std::vector<float>(pumps.begin(), pumps.end());
         }},
        {"cowl flaps (opened one step)", switchItem(SWITCH_COWL_FLAPS, 0, 0),
         [](PlovaneCockpitTest& t) {
             auto cowl = t.floats("sim/flightmodel/engine/ENGN_cowl", 8);
             // One step opens the flaps only part of the way. The case asks whether each element
             // moved, not how far, so any opening counts as 1.
             for (float& value : cowl) value = value > 0 ? 1.0f : 0.0f;
             return cowl;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        startCase({test.item});
        EXPECT_THAT(test.read(*this), Each(1.0f));
    }
}

// A short press starts the cycle, and the boots must run on after the switch is back at 0.
TEST_F(PlovaneCockpitTest, WingBootsRunTheirWholeCycle) {
    EmulatedPanel& board = startCase({switchItem(SWITCH_WING_DEICE, 0)});
    inject(board, switchItem(SWITCH_WING_DEICE, 1));
    runPasses(1);
    inject(board, switchItem(SWITCH_WING_DEICE, 0));
    // The pass that saw the press already had the boots on, so the count starts at 1. The loop
    // adds 95 more, and its last pass adds 0 as the boots go off, which gives the 96 of
    // kBootCyclePasses. The limit of 200 ends the loop if the boots stay on.
    int onPasses = 1;
    for (int n = 0; n < 200 && sim.datarefs.getInt("sim/cockpit/switches/anti_ice_surf_boot") == 1; ++n) {
        runPasses(1);
        onPasses += sim.datarefs.getInt("sim/cockpit/switches/anti_ice_surf_boot");
    }
    EXPECT_EQ(onPasses, 96);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/switches/anti_ice_surf_boot"), 0);
}

// Pass 0 sees the switch move and commands at once. Passes 1 to 10 find it unchanged and stay
// silent, so a short push moves the flaps one step only; from pass 11 the command repeats on every
// pass.
TEST_F(PlovaneCockpitTest, AHeldFlapSwitchRepeatsFromTheEleventhPass) {
    EmulatedPanel& board = startCase({switchItem(SWITCH_FLAPS, 2)});
    sim.commands.clearProcessed();
    inject(board, switchItem(SWITCH_FLAPS, 1));
    std::vector<int> commanded;
    for (int n = 0; n <= 12; ++n) {
        // The count of processed commands keeps growing, so a pass has commanded only if it raised
        // the count.
        const int before = processed("sim/flight_controls/flaps_down", XPLM_COMMAND_BEGIN);
        runPasses(1);
        if (processed("sim/flight_controls/flaps_down", XPLM_COMMAND_BEGIN) > before) commanded.push_back(n);
    }
    EXPECT_THAT(commanded, ElementsAre(0, 11, 12));
}

TEST_F(PlovaneCockpitTest, TheFlapSwitchOfTwoPanelsFollowsThePanelThatMovedItLast) {
    EmulatedPanel* flapPanels[] = {&addPanel(kFlapPanel, {switchItem(SWITCH_FLAPS, 2)}),
                                   &addPanel(kFlapPanel, {switchItem(SWITCH_FLAPS, 2)})};
    start();
    runPasses(2);
    // Drops whatever the start and the first two passes commanded, so that the steps count from
    // zero.
    sim.commands.clearProcessed();
    for (const FlapStep& step : kTwoFlapPanelSteps) {
        SCOPED_TRACE(step.what);
        inject(*flapPanels[step.panel], switchItem(SWITCH_FLAPS, step.position));
        runPasses(1);
        // Nothing is cleared between the steps, so the expected values are running totals: a step
        // that must command nothing repeats the totals of the step before it.
        EXPECT_EQ(processed("sim/flight_controls/flaps_up", XPLM_COMMAND_BEGIN), step.up);
        EXPECT_EQ(processed("sim/flight_controls/flaps_down", XPLM_COMMAND_BEGIN), step.down);
    }
}

// The first and last rows differ only in the handle: with all legs at 1.0 the word is 0x1515 with
// the handle down and 0x1500 with it up, so the handle changes the low byte alone.
TEST(GearStatusWord, LegsAndHandle) {
    struct Case {
        std::array<float, 3> ratios;
        bool handleDown;
        std::uint16_t word;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, true, 0x1515},
        {{0.5f, 0.0f, 0.0f}, false, 0x0202},
        {{0.0f, 0.0f, 0.0f}, true, 0x0026},
        {{1.0f, 1.0f, 1.0f}, false, 0x1500},
    };
    for (const Case& test : cases) EXPECT_EQ(plovane::gearStatusWord(test.ratios.data(), test.handleDown), test.word);
}

// The lamp reaches a resting state only when the ratio equals the previous one: at 500 after 400
// it stays in state 1, at 500 after 500 it goes to 2. Resting at 0 gives state 0 and at 1000 state
// 3. Leaving a rest, as from 500 to 600, returns to 1.
TEST(FlapLampState, FollowsTheRatio) {
    struct Case {
        std::int32_t state, ratio, previous, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0},     {0, 100, 0, 1},     {1, 500, 500, 2}, {1, 1000, 1000, 3}, {1, 0, 0, 0},
        {1, 500, 400, 1}, {2, 500, 500, 2},   {2, 600, 500, 1}, {3, 1000, 1000, 3}, {3, 900, 1000, 1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(plovane::nextFlapLampState(test.state, test.ratio, test.previous, 500), test.expected)
            << test.state << " " << test.ratio << " " << test.previous;
}

// Raw 500 in 100 to 900 gives 400 / 800 = 0.5. Raw 950 would give 1.06 and is held at 1, and raw
// 50 lies below the minimum and gives 0. With equal minimum and maximum the span is zero, and the
// result must be 0 and not a division by zero.
TEST(LeverFraction, SubtractsTheMinimumAndHoldsTheRange) {
    struct Case {
        std::uint16_t raw, minimum, maximum;
        float fraction;
    };
    const Case cases[] = {
        {100, 100, 900, 0.0f}, {900, 100, 900, 1.0f}, {500, 100, 900, 0.5f},
        {950, 100, 900, 1.0f}, {50, 100, 900, 0.0f},  {300, 300, 300, 0.0f},
    };
    for (const Case& test : cases)
        EXPECT_FLOAT_EQ(plovane::leverFraction(test.raw, test.minimum, test.maximum), test.fraction) << test.raw;
}

TEST_F(PlovaneCockpitTest, ThrottlesUseTheCalibratedRange) {
    // The emulated lever is calibrated 0 .. 65535: half travel is half throttle.
    startCase({analogItem(CONTROLS_THROTTLES, 32768, 0), analogItem(CONTROLS_MIX, 65535, 0)});
    EXPECT_NEAR(sim.datarefs.getFloatArray("sim/cockpit2/engine/actuators/throttle_ratio")[0], 0.5f, 0.002f);
    // The mixture lever has selector 0 only, yet both engines must take its value.
    EXPECT_THAT(floats("sim/cockpit2/engine/actuators/mixture_ratio", 2), ElementsAre(1.0f, 1.0f));
}

// One switch turns on the first inverter only, and the lamps show the inverse of each inverter: 1,
// 0 becomes 0, 1.
TEST_F(PlovaneCockpitTest, InverterOnATwinEngine) {
    startCase({switchItem(SWITCH_INVERTER, 1)});
    EXPECT_THAT(ints("sim/cockpit2/electrical/inverter_on", 2), ElementsAre(1, 0));
    EXPECT_THAT(ints("AXO/cockpit/annunciators/inverter_off", 2), ElementsAre(0, 1));
}

TEST_F(PlovaneCockpitTest, IceLightsWriteTheirElementOnly) {
    startCase({switchItem(SWITCH_ICE_LIGHTS, 1)}, {}, [this] {
        std::vector<float> lights(64, 0.0f);
        // A light outside the ice lights' element is lit beforehand; a write of the whole array
        // from zeros would put it out.
        lights[5] = 1.0f;
        sim.datarefs.addFloatArray("sim/cockpit2/switches/generic_lights_switch", lights);
    });
    const auto lights = sim.datarefs.getFloatArray("sim/cockpit2/switches/generic_lights_switch");
    EXPECT_EQ(lights[30], 1.0f);
    EXPECT_EQ(lights[5], 1.0f) << "another generic light stays on";
}

// The de-ice switch is on throughout, so the right igniter going off at the end shows that the
// start had been the only thing holding it on.
TEST_F(PlovaneCockpitTest, EngineDeiceKeepsOnlyTheLeftIgnitersAfterARightStart) {
    EmulatedPanel& board = startCase({switchItem(SWITCH_ENGINE_DEICE, 1), switchItem(BUTTON_ENGINE_START, 0, 0),
                                      switchItem(BUTTON_ENGINE_START, 0, 1)},
                                     {}, [this] { sim.datarefs.setFloatArray("sim/cockpit2/engine/indicators/N2_percent", {0, 0}); });
    inject(board, switchItem(BUTTON_ENGINE_START, 1, 1));
    runPasses(1);
    EXPECT_EQ(pass().state.cockpit.engines[plovane::kRight].starting, 1);
    EXPECT_EQ(processed("sim/starters/engage_starter_2", XPLM_COMMAND_BEGIN), 1);
    inject(board, switchItem(BUTTON_ENGINE_START, 0, 1));
    // The button is up and N2 has risen to 40 before this pass, which ends the start. The starter
    // command then needs its END, as a begun simulator command stays held until it is ended.
    sim.datarefs.setFloatArray("sim/cockpit2/engine/indicators/N2_percent", {0, 40});
    runPasses(1);
    EXPECT_EQ(pass().state.cockpit.engines[plovane::kRight].starting, 0);
    EXPECT_EQ(processed("sim/starters/engage_starter_2", XPLM_COMMAND_END), 1);
    // The de-ice request counts for the left side only.
    EXPECT_THAT(ints("sim/cockpit2/engine/actuators/igniter_on", 2), ElementsAre(1, 0));
}

TEST_F(PlovaneCockpitTest, SwitchesApplyOnChangeOrRefreshAndLampsOnChange) {
    startCase({switchItem(SWITCH_BEACON, 1)}, {{CLASS_ACTUATOR, ACTUATOR_HOBBS}});
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/switches/beacon_on"), 1);
    const std::size_t hobbs = receivedFor(*casePanel, CLASS_ACTUATOR, ACTUATOR_HOBBS).size();
    // Stands for a change made in the simulator while the panel switch stays on: ordinary passes
    // must not overwrite it.
    sim.datarefs.setInt("sim/cockpit2/switches/beacon_on", 0);
    runPasses(3);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/switches/beacon_on"), 0) << "unchanged: the simulator's value stays";
    EXPECT_EQ(receivedFor(*casePanel, CLASS_ACTUATOR, ACTUATOR_HOBBS).size(), hobbs) << "the Hobbs meter is sent on change";
    plugin->receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/switches/beacon_on"), 1) << "the refresh rewrites it";
    EXPECT_EQ(receivedFor(*casePanel, CLASS_ACTUATOR, ACTUATOR_HOBBS).size(), hobbs + 1) << "and sends every output again";
    sim.datarefs.setInt("sim/time/paused", 1);
    runPasses(2);
    // Two passes add one report: the pause changes the meter's value once, and the second pass
    // finds it unchanged.
    EXPECT_EQ(receivedFor(*casePanel, CLASS_ACTUATOR, ACTUATOR_HOBBS).size(), hobbs + 2);
}

}  // namespace
}  // namespace axo::testing
