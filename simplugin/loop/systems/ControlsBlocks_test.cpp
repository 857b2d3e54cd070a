// Flaps, levers and the pitch trim.

#include "simplugin/loop/systems/ControlsBlocks.h"

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/HotPlugPasses.h"
#include "simplugin/testsupport/SharedControlSteps.h"
#include "simplugin/testsupport/TrimUnitBesidePanel.h"
#include "testing/TrimRequestClock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace axo {
namespace {

using testing::analogItem;
using testing::breakerItem;
using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::switchItem;

constexpr std::uint16_t kConsole = 0xD02A;

class ControlsBlocksTest : public FlightPassScenario {
protected:
    EmulatedPanel& startWith(std::vector<testing::PanelItem> items) { return startWithPanel(kConsole, std::move(items)); }
    testing::HotPlugPasses hotPlug{log, [this]() -> VormelDevices& { return *devices; }, [this] { runPasses(1); }};
};

TEST(TrimTravelTime, ARatioOfZeroOrLessLeavesTheUnitsTravelTime) {
    struct Case {
        float ratio;
        std::optional<std::uint16_t> travel;
    };
    const Case cases[] = {{2.0f, 1000},
                          {1.0f, 2000},
                          {0.0f, std::nullopt},
                          {-1.0f, std::nullopt},
                          {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
                          {1e-9f, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(trimTravelTime(c.ratio), c.travel);
    }
}

TEST(TrimHandTurns, MenuChoicesMapToHandTurns) {
    const int turns[] = {200, 250, 300, 400, 500, 750, 1000, 1500, 2000, 250, 250};
    for (int choice = 0; choice < 11; ++choice) EXPECT_EQ(trimHandTurnsOf(choice), turns[choice]) << choice;
    EXPECT_EQ(trimHandTurnsOf(-1), 250);
}

TEST_F(ControlsBlocksTest, ATrimSpeedRatioOfZeroSendsNoTravelTimeAndIsLoggedOnce) {
    startWith({analogItem(CONTROLS_ELEVATOR_TRIM, 500)});
    std::uint16_t before = 0, after = 0;
    devices->getElevatorTrimTravelTime(before);
    const int setsBefore = log.count("Set travel time");
    for (int i = 0; i < 3; ++i) {
        pass->state.frame.refreshCounter = 1;
        runPasses(1);
    }
    devices->getElevatorTrimTravelTime(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(log.count("the trim unit keeps its travel time"), 1);
    EXPECT_EQ(log.count("Set travel time"), setsBefore + 3);
}

// A refresh sends the trim settings and goes on: a trim unit that never
// acknowledges holds no pass (the pass leaves the acknowledgement due), and
// a later pass takes its absence once the bound has passed.
TEST_F(ControlsBlocksTest, ARefreshWithATrimUnitThatNeverAnswersHoldsNoPass) {
    EmulatedPanel& unit = startWith({analogItem(CONTROLS_ELEVATOR_TRIM, 500)});
    testing::TrimRequestClock clock(*devices);
    clock.settle();
    unit.clearCommands();
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    EXPECT_TRUE(devices->serviceTrimRequests());
    EXPECT_TRUE(unit.waitForCommands(testing::isMetadata(METADATA_ELEVATOR_TAKEOFF_RANGE)));
    clock.advance(std::chrono::milliseconds(kAcknowledgementTimeoutMs));
    runPasses(1);
    EXPECT_FALSE(devices->serviceTrimRequests());
    EXPECT_EQ(devices->takeTrimRequestResults(), 1);
}

TEST_F(ControlsBlocksTest, AHeldFlapSwitchRepeatsItsCommandAfterTenPasses) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_FLAPS, 2)});
    inject(panel, switchItem(SWITCH_FLAPS, 1));
    const char* down = "sim/flight_controls/flaps_down";
    runPasses(1);
    EXPECT_EQ(processed(down, XPLM_COMMAND_BEGIN), 1);
    runPasses(10);
    EXPECT_EQ(processed(down, XPLM_COMMAND_BEGIN), 1);
    runPasses(3);
    EXPECT_EQ(processed(down, XPLM_COMMAND_BEGIN), 4);
}

TEST_F(ControlsBlocksTest, TheFlapSwitchOfTwoPanelsFollowsThePanelThatMovedItLast) {
    EmulatedPanel* flapPanels[] = {&addPanel(testing::kFlapPanel, {switchItem(SWITCH_FLAPS, 2)}),
                                   &addPanel(testing::kFlapPanel, {switchItem(SWITCH_FLAPS, 2)})};
    start();
    runPasses(2);
    const int upBefore = processed("sim/flight_controls/flaps_up", XPLM_COMMAND_BEGIN);
    const int downBefore = processed("sim/flight_controls/flaps_down", XPLM_COMMAND_BEGIN);
    for (const testing::FlapStep& step : testing::kTwoFlapPanelSteps) {
        SCOPED_TRACE(step.what);
        inject(*flapPanels[step.panel], switchItem(SWITCH_FLAPS, step.position));
        runPasses(1);
        EXPECT_EQ(processed("sim/flight_controls/flaps_up", XPLM_COMMAND_BEGIN) - upBefore, step.up);
        EXPECT_EQ(processed("sim/flight_controls/flaps_down", XPLM_COMMAND_BEGIN) - downBefore, step.down);
    }
}

// Without calibration a lever spans its converter's 16 bits.
TEST_F(ControlsBlocksTest, TwoLeverThrottlesGiveRatiosOfTheirTravel) {
    EmulatedPanel& panel = startWith({analogItem(CONTROLS_THROTTLES, 0, 0), analogItem(CONTROLS_THROTTLES, 0, 1)});
    struct Case {
        std::uint16_t left, right;
        float ratioLeft, ratioRight;
    };
    const Case cases[] = {{0, 65535, 0.0f, 1.0f}, {32768, 16384, 0.5f, 0.25f}};
    for (const Case& c : cases) {
        inject(panel, analogItem(CONTROLS_THROTTLES, c.left, 0));
        inject(panel, analogItem(CONTROLS_THROTTLES, c.right, 1));
        runPasses(1);
        const auto ratios = sim.datarefs.getFloatArray("sim/cockpit2/engine/actuators/throttle_ratio");
        EXPECT_FLOAT_EQ(ratios[0], c.ratioLeft);
        EXPECT_FLOAT_EQ(ratios[1], c.ratioRight);
    }
}

TEST_F(ControlsBlocksTest, AYokeTrimSwitchWithoutATrimUnitHoldsTheSimulatorsTrimCommand) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_PITCH_TRIM, 0)});
    const char* up = "sim/flight_controls/pitch_trim_up";
    inject(panel, switchItem(SWITCH_PITCH_TRIM, 2));
    runPasses(3);
    EXPECT_EQ(processed(up, XPLM_COMMAND_BEGIN), 1);
    EXPECT_TRUE(sim.commands.isHeld(up));
    inject(panel, switchItem(SWITCH_PITCH_TRIM, 0));
    runPasses(1);
    EXPECT_EQ(processed(up, XPLM_COMMAND_END), 1);
    EXPECT_FALSE(sim.commands.isHeld(up));
}

// The trim the switch began stops when the breaker is pulled under it, and
// stays stopped when the switch is released while the breaker is out.
TEST_F(ControlsBlocksTest, ATrimHeldAcrossABreakerPullStops) {
    EmulatedPanel& panel = startWith({switchItem(SWITCH_PITCH_TRIM, 0), breakerItem(CB_TRIM_ELV, 0)});
    const char* up = "sim/flight_controls/pitch_trim_up";
    inject(panel, switchItem(SWITCH_PITCH_TRIM, 2));
    runPasses(1);
    ASSERT_TRUE(sim.commands.isHeld(up));
    inject(panel, breakerItem(CB_TRIM_ELV, 1));
    runPasses(2);
    EXPECT_FALSE(sim.commands.isHeld(up)) << "the breaker pulled under a held switch";
    inject(panel, switchItem(SWITCH_PITCH_TRIM, 0));
    runPasses(1);
    inject(panel, breakerItem(CB_TRIM_ELV, 0));
    runPasses(2);
    EXPECT_FALSE(sim.commands.isHeld(up));
    EXPECT_EQ(processed(up, XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(processed(up, XPLM_COMMAND_END), 1);
}

TEST_F(ControlsBlocksTest, AYokeTrimSwitchDrivesAnOpenTrimUnitsMotor) {
    EmulatedPanel* trimUnit = &addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500)},
                                        {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}});
    EmulatedPanel& yoke = startWith({switchItem(SWITCH_PITCH_TRIM, 0)});
    pass->state.frame.refreshCounter = 1;  // takes the device lists
    runPasses(1);
    inject(yoke, switchItem(SWITCH_PITCH_TRIM, 1));
    runPasses(1);
    EmulatedPanel& unit = *trimUnit;
    const auto commands = receivedFor(unit, CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().bytes, actuatorCommand(0, ACTUATOR_PITCH_TRIM_CONTROL, 1).bytes);
    EXPECT_EQ(processed("sim/flight_controls/pitch_trim_down", XPLM_COMMAND_BEGIN), 0);
}

// A trim-unit yoke plugged in during flight is routed as one present at the
// start: its trim switch runs its own unit (not the simulator's command) and
// the unit gets the trim settings on the pass that takes its reports. Two
// identical yokes plugged in at once both do.
TEST_F(ControlsBlocksTest, ATrimUnitYokePluggedInFlightIsRoutedAndSetUpAsOnePresentAtTheStart) {
    for (int yokes : {1, 2}) {
        SCOPED_TRACE(yokes);
        startWith({});
        std::vector<EmulatedPanel*> arriving;
        for (int i = 0; i < yokes; ++i)
            arriving.push_back(&addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500), switchItem(SWITCH_PITCH_TRIM, 0)},
                                         {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}}));
        ASSERT_TRUE(hotPlug.arrived(arriving));
        for (EmulatedPanel* yoke : arriving) {
            // A unit that does not acknowledge holds the next one's settings
            // for a while: the passes go on meanwhile.
            EXPECT_TRUE(testing::eventually([&] {
                runPasses(1);
                const auto commands = yoke->commands();
                return std::any_of(commands.begin(), commands.end(), testing::isMetadata(METADATA_ELEVATOR_TAKEOFF_RANGE));
            }));
            inject(*yoke, switchItem(SWITCH_PITCH_TRIM, 1));
            runPasses(1);
            inject(*yoke, switchItem(SWITCH_PITCH_TRIM, 0));
            runPasses(1);
        }
        EXPECT_EQ(processed("sim/flight_controls/pitch_trim_down", XPLM_COMMAND_BEGIN), 0);
        TearDown();
        for (EmulatedPanel* panel : panels.all()) panels.remove(*panel);
        log.clear();
        SetUp();
    }
}

// A trim held through the simulator's command while a trim unit is plugged
// in goes on by the unit's motor, as with the unit present at the start.
TEST_F(ControlsBlocksTest, ATrimHeldWhileATrimUnitArrivesGoesOnByTheUnitsMotor) {
    const char* down = "sim/flight_controls/pitch_trim_down";
    EmulatedPanel& yoke = startWith({switchItem(SWITCH_PITCH_TRIM, 0)});
    inject(yoke, switchItem(SWITCH_PITCH_TRIM, 1));
    runPasses(1);
    ASSERT_TRUE(sim.commands.isHeld(down));
    EmulatedPanel& unit =
        addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500)}, {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}});
    ASSERT_TRUE(hotPlug.arrived({&unit}));
    EXPECT_TRUE(testing::eventually([&] {
        runPasses(1);
        const auto commands = receivedFor(unit, CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL);
        return !commands.empty() && commands.back().bytes == actuatorCommand(0, ACTUATOR_PITCH_TRIM_CONTROL, 1).bytes;
    }));
    EXPECT_FALSE(sim.commands.isHeld(down)) << "the unit's motor took over";
}

// A trim-unit yoke carries the console's trim switch too. Which panel holds
// the switch decides: the console's press runs the unit's motor, whether
// the yoke was there first or arrives while the console holds it, and the
// console's release stops it.
using ConsoleTrimBesideATrimUnit = testing::TrimUnitBesidePanel<ControlsBlocksTest>;

TEST_F(ConsoleTrimBesideATrimUnit, TheDemoYokesTrimSwitchAndThePublishedCommandMoveTheTrim) {
    demoYokeTrimMovesTheTrim();
}

TEST_F(ConsoleTrimBesideATrimUnit, APressBesideAPresentTrimUnitRunsItsMotor) {
    EmulatedPanel& unit = addTrimUnitYoke();
    EmulatedPanel& console = startWith({switchItem(SWITCH_PITCH_TRIM, 0)});
    pass->state.frame.refreshCounter = 1;  // takes the device lists
    runPasses(1);
    inject(console, switchItem(SWITCH_PITCH_TRIM, 1));
    EXPECT_TRUE(motorBecomes(unit, 1));
    EXPECT_EQ(processed(kTrimDown, XPLM_COMMAND_BEGIN), 0);
    releaseStopsTheMotor(console, unit);
}

TEST_F(ConsoleTrimBesideATrimUnit, ATrimHeldWhileTheYokeArrivesGoesOnByItsMotor) {
    EmulatedPanel& console = startWith({switchItem(SWITCH_PITCH_TRIM, 0)});
    holdWhileTheYokeArrives(console);
}

}  // namespace
}  // namespace axo
