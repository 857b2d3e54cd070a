// Plovane's flight controls, trims, pressurisation and yoke buttons in the
// test simulator with emulated panels.

#include "aircraftprofile/testsupport/PlovanePassScenario.h"
#include "simplugin/testsupport/HotPlugPasses.h"
#include "simplugin/testsupport/TrimUnitBesidePanel.h"
#include "testing/Eventually.h"
#include "testing/TrimRequestClock.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace axo::testing {
namespace {

class PlovaneControlsTest : public PlovanePassScenario {
protected:
    EmulatedPanel& startCase(std::vector<PanelItem> items, int version = 12000, const std::function<void()>& prepare = {}) {
        return restartWithPanel(0xC200, std::move(items), {}, prepare, version);
    }
    // A table row of several panels from scratch: the last row's go first.
    void restartWithPanels(const std::function<void()>& addPanels) {
        if (plugin) {
            TearDown();
            for (EmulatedPanel* panel : panels.all()) panels.remove(*panel);
            casePanel = nullptr;
            log.clear();
            SetUp();
        }
        addPanels();
        start();
        runPasses(2);
    }
    HotPlugPasses hotPlug{log, [this]() -> VormelDevices& { return devices(); }, [this] { runPasses(1); }};
};

TEST_F(PlovaneControlsTest, BothPitchTrimButtonsStopTheTrim) {
    EmulatedPanel& yoke =
        startCase({switchItem(BUTTON_PITCH_TRIM_UP, 0), switchItem(BUTTON_PITCH_TRIM_DN, 0)});
    inject(yoke, switchItem(BUTTON_PITCH_TRIM_UP, 1));
    runPasses(1);
    EXPECT_EQ(processed("sim/flight_controls/pitch_trim_up", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(pass().state.controls.trimDirection, plovane::kTrimUp);
    inject(yoke, switchItem(BUTTON_PITCH_TRIM_DN, 1));
    runPasses(1);
    EXPECT_EQ(pass().state.controls.trimDirection, plovane::kTrimStop);
    EXPECT_EQ(processed("sim/flight_controls/pitch_trim_up", XPLM_COMMAND_END), 1);
    EXPECT_EQ(processed("sim/flight_controls/pitch_trim_down", XPLM_COMMAND_BEGIN), 0);
}

TEST_F(PlovaneControlsTest, TrimLimitsByVersion) {
    struct Case {
        int version;
        float aileronSpan, elevatorSpan;
    };
    // The aircraft's limits add up to 0.5 (aileron) and 0.75 (elevator).
    const Case cases[] = {{9000, 0.5f, 0.75f}, {10100, 2.0f, 2.0f}, {10210, 2.0f, 0.75f}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.version);
        startCase({analogItem(CONTROLS_AILERON_TRIM, 512)}, test.version, [this] {
            sim.datarefs.setFloat("sim/aircraft/controls/acf_min_trim_ailn", 0.25f);
            sim.datarefs.setFloat("sim/aircraft/controls/acf_max_trim_ailn", 0.25f);
            sim.datarefs.setFloat("sim/aircraft/controls/acf_min_trim_elev", 0.5f);
            sim.datarefs.setFloat("sim/aircraft/controls/acf_max_trim_elev", 0.25f);
        });
        EXPECT_FLOAT_EQ(pass().state.controls.aileronTrimLimits.span(), test.aileronSpan);
        EXPECT_FLOAT_EQ(pass().state.controls.elevatorTrimLimits.span(), test.elevatorSpan);
    }
}

TEST_F(PlovaneControlsTest, TrimTravelTimeFromTheSpeedRatio) {
    struct Case {
        float ratio;
        std::uint16_t travel;
        bool sent;
    };
    // The unit's own travel time is 1000 until one is sent.
    const Case cases[] = {{0.5f, 4000, true}, {3.0f, 667, true}, {0.0f, 1000, false}, {-1.0f, 1000, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.ratio);
        startCase({}, 12000, [this, &test] { sim.datarefs.setFloat("sim/aircraft/controls/acf_elev_trim_speedrat", test.ratio); });
        std::uint16_t travel = 0;
        devices().getElevatorTrimTravelTime(travel);
        EXPECT_EQ(travel, test.travel);
        EXPECT_EQ(log.count("the trim unit keeps its travel time") > 0, !test.sent);
        log.clear();
    }
}

// A refresh sends the trim settings and goes on: a trim unit that never
// acknowledges holds no pass (the pass leaves the acknowledgement due), and
// a later pass takes its absence once the bound has passed.
TEST_F(PlovaneControlsTest, ARefreshWithATrimUnitThatNeverAnswersHoldsNoPass) {
    EmulatedPanel& unit = startCase({analogItem(CONTROLS_ELEVATOR_TRIM, 500)});
    TrimRequestClock clock(devices());
    clock.settle();
    unit.clearCommands();
    pass().state.frame.refreshPasses = 1;
    runPasses(1);
    EXPECT_TRUE(devices().serviceTrimRequests());
    EXPECT_TRUE(unit.waitForCommands(isMetadata(METADATA_ELEVATOR_TAKEOFF_RANGE)));
    clock.advance(std::chrono::milliseconds(kAcknowledgementTimeoutMs));
    runPasses(1);
    EXPECT_FALSE(devices().serviceTrimRequests());
    EXPECT_EQ(devices().takeTrimRequestResults(), 1);
}

TEST_F(PlovaneControlsTest, CabinClimbRateStaysWithinItsRange) {
    EmulatedPanel& cabin = startCase({PanelItem{CLASS_ENCODER, 0, ENCODER_CABIN_CLIMB_RATE, 0}}, 12000,
                                     [this] { sim.datarefs.setFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm", 5000); });
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 2000.0f)
        << "the refresh brings it within the limits";
    for (int turn = 0; turn < 6; ++turn) {
        injectRecord(cabin, itemRecord(PanelItem{CLASS_ENCODER, 0, ENCODER_CABIN_CLIMB_RATE, 0xFFF0}));
        runPasses(1);
    }
    EXPECT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 200.0f);
}

TEST_F(PlovaneControlsTest, PushToTalkAndControlWheelSteering) {
    EmulatedPanel& yoke = startCase({switchItem(BUTTON_PUSH_TO_TALK, 0), switchItem(BUTTON_CWS, 0)}, 12000,
                                    [this] { sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 1); });
    inject(yoke, switchItem(BUTTON_PUSH_TO_TALK, 1));
    inject(yoke, switchItem(BUTTON_CWS, 1));
    runPasses(2);
    EXPECT_EQ(processed("sim/operation/contact_atc", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(processed("sim/autopilot/control_wheel_steering", XPLM_COMMAND_BEGIN), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_mode"), 1);
    EXPECT_EQ(pass().state.autopilot.cwsActive, 1);
    EXPECT_EQ(pass().state.autopilot.cwsPassCount, 1);
    inject(yoke, switchItem(BUTTON_PUSH_TO_TALK, 0));
    inject(yoke, switchItem(BUTTON_CWS, 0));
    runPasses(1);
    EXPECT_EQ(processed("sim/operation/contact_atc", XPLM_COMMAND_END), 1);
    EXPECT_EQ(processed("sim/autopilot/control_wheel_steering", XPLM_COMMAND_END), 1);
    EXPECT_EQ(pass().state.autopilot.cwsPassCount, 0);
}

TEST_F(PlovaneControlsTest, TrimOnServosDisconnectsTheAutopilot) {
    EmulatedPanel& yoke = startCase({switchItem(SWITCH_PITCH_TRIM, 0)}, 12000,
                                    [this] { sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 2); });
    inject(yoke, switchItem(SWITCH_PITCH_TRIM, 2));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_mode"), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_state"), 4);
    EXPECT_EQ(pass().state.autopilot.autopilotMode, 0);
}

// A simulator command begun from the hardware ends when its gate closes while
// the source is held; the release afterwards sends nothing more.
TEST_F(PlovaneControlsTest, CommandsBegunFromTheHardwareEndWhenTheirGateCloses) {
    struct Case {
        const char* what;
        PanelItem source;
        std::uint16_t held;
        const char* command;
        std::function<void()> closeGate;
        std::function<void()> beforeHold = {};
    };
    const auto yokeButtonChoice = [this](int choice) {
        return [this, choice] { plugin->menus()->chooseSingleValue(SingleMenu::YokeButton, choice); };
    };
    const Case cases[] = {
        {"the yoke's trim switch across a CB_TRIM_ELV pull", switchItem(SWITCH_PITCH_TRIM, 0), 2,
         "sim/flight_controls/pitch_trim_up", [this] { network().setSwitchOff(CB_TRIM_ELV); }},
        {"the trim buttons across a CB_TRIM_ELV pull", switchItem(BUTTON_PITCH_TRIM_DN, 0), 1,
         "sim/flight_controls/pitch_trim_down", [this] { network().setSwitchOff(CB_TRIM_ELV); }},
        {"control-wheel steering while the autopilot loses power", switchItem(BUTTON_CWS, 0), 1,
         "sim/autopilot/control_wheel_steering", [this] { network().setSwitchOff(CB_AUTO_PILOT); }},
        {"the autopilot trim rocker when the autopilot goes off", switchItem(SWITCH_AP_TRIM, 0), 1,
         "sim/autopilot/nose_down", [this] { sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 0); }},
        {"push-to-talk on the A/P-disconnect button when the yoke-button menu gives it back to the autopilot",
         switchItem(BUTTON_AP_DISCONNECT, 0), 1, "sim/operation/contact_atc", yokeButtonChoice(1), yokeButtonChoice(0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EmulatedPanel& yoke = startCase({test.source}, 12000, [this] {
            sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 1);
            sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 2);
        });
        if (test.beforeHold) test.beforeHold();
        PanelItem held = test.source;
        held.value = test.held;
        inject(yoke, held);
        runPasses(1);
        ASSERT_EQ(processed(test.command, XPLM_COMMAND_BEGIN), 1);
        test.closeGate();
        runPasses(2);
        EXPECT_EQ(processed(test.command, XPLM_COMMAND_END), 1) << "ended while held";
        inject(yoke, test.source);
        runPasses(2);
        EXPECT_EQ(processed(test.command, XPLM_COMMAND_END), 1) << "once";
        EXPECT_EQ(processed(test.command, XPLM_COMMAND_BEGIN), 1);
    }
}

// A command begun from a switch ends when the switch's panel is unplugged:
// a removed panel reports no release. Another panel that carries the same
// switch at rest goes first and the command holds.
TEST_F(PlovaneControlsTest, CommandsBegunFromTheHardwareEndWhenTheirPanelIsUnplugged) {
    struct Case {
        PanelItem source;
        std::uint16_t held;
        const char* command;
    };
    const Case cases[] = {
        {switchItem(SWITCH_PITCH_TRIM, 0), 1, "sim/flight_controls/pitch_trim_down"},
        {switchItem(BUTTON_PUSH_TO_TALK, 0), 1, "sim/operation/contact_atc"},
        {switchItem(BUTTON_CWS, 0), 1, "sim/autopilot/control_wheel_steering"},
        {switchItem(SWITCH_AP_TRIM, 0), 1, "sim/autopilot/nose_down"},
        {switchItem(SWITCH_MAGNETO, 3), 4, "sim/starters/engage_starter_1"},
    };
    const auto unplugged = [&](EmulatedPanel& panel) {
        const int removals = log.count("Device Removal: idx:");
        panel.unplug();
        return eventually([&] {
            runPasses(1);
            return log.count("Device Removal: idx:") > removals;
        });
    };
    EmulatedPanel* bystander = nullptr;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        EmulatedPanel& yoke = startCase({test.source}, 12000, [&, this] {
            sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 1);
            sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 2);
            if (bystander) panels.remove(*bystander);
            bystander = &addPanel(0xD00C, {test.source});  // a panel without a role
        });
        PanelItem held = test.source;
        held.value = test.held;
        inject(yoke, held);
        runPasses(1);
        ASSERT_TRUE(sim.commands.isHeld(test.command));
        ASSERT_TRUE(unplugged(*bystander));
        runPasses(5);
        EXPECT_TRUE(sim.commands.isHeld(test.command)) << "held on through another panel's removal";
        ASSERT_TRUE(unplugged(yoke));
        // The pass logs the removal before the device core forgets the
        // panel's positions: the release follows within a pass or two.
        EXPECT_TRUE(eventually([&] {
            runPasses(1);
            return !sim.commands.isHeld(test.command);
        }));
        log.clear();
    }
}

// A command held from a switch that several panels carry: another panel's
// arrival, full report, release or removal ends nothing while a present
// panel still holds the switch.
TEST_F(PlovaneControlsTest, AHeldCommandLastsWhilePanelsThatCarryItsSwitchComeAndGo) {
    struct Case {
        const char* command;
        PanelItem rest;
    };
    const Case cases[] = {
        {"sim/operation/contact_atc", switchItem(BUTTON_PUSH_TO_TALK, 0)},
        {"sim/flight_controls/pitch_trim_down", switchItem(SWITCH_PITCH_TRIM, 0)},
    };
    constexpr std::uint16_t kHolder = 0xD02A, kCarrier = 0xD001, kHubPanel = 0xD00C;
    constexpr int kHubPanels = 36;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const PanelItem pressed = withValue(c.rest, 1);
        EmulatedPanel* holder = nullptr;
        EmulatedPanel* carrier = nullptr;
        restartWithPanels([&] {
            holder = &addPanel(kHolder, {c.rest});
            carrier = &addPanel(kCarrier, {c.rest});
        });
        const auto held = [&] { return sim.commands.isHeld(c.command); };
        inject(*holder, pressed);
        runPasses(1);
        ASSERT_TRUE(held());

        ASSERT_TRUE(hotPlug.unplugged(*carrier, c.rest));
        runPasses(5);
        carrier->plug();
        ASSERT_TRUE(hotPlug.arrived({carrier}));
        runPasses(14);  // past the presence check that follows a device change
        EXPECT_TRUE(held()) << "the carrier plugged back at rest";

        std::vector<EmulatedPanel*> hub;
        for (int i = 0; i < kHubPanels; ++i) hub.push_back(&addPanel(kHubPanel, {c.rest}));
        ASSERT_TRUE(hotPlug.arrived(hub));
        runPasses(14);
        EXPECT_TRUE(held()) << "a hub of panels that carry it at rest arrived";

        inject(*carrier, pressed);
        inject(*holder, c.rest);
        runPasses(2);
        EXPECT_TRUE(held()) << "the first panel let go while the second holds";
        inject(*holder, pressed);
        runPasses(1);
        ASSERT_TRUE(hotPlug.unplugged(*holder, c.rest));
        runPasses(2);
        EXPECT_TRUE(held()) << "the first panel unplugged while the second holds";
        EXPECT_EQ(processed(c.command, XPLM_COMMAND_BEGIN), 1);
        inject(*carrier, c.rest);
        runPasses(1);
        EXPECT_FALSE(held()) << "the last panel that held it let go";
        EXPECT_EQ(processed(c.command, XPLM_COMMAND_END), 1);
    }
}

// A trim-unit yoke plugged in during flight is routed as one present at the
// start: its trim switch runs its own unit (not the simulator's command) and
// the unit gets the trim settings on the pass that takes its reports. Two
// identical yokes plugged in at once both do.
TEST_F(PlovaneControlsTest, ATrimUnitYokePluggedInFlightIsRoutedAndSetUpAsOnePresentAtTheStart) {
    for (int yokes : {1, 2}) {
        SCOPED_TRACE(yokes);
        restartWithPanels([this] { addPanel(0xD02A); });
        std::vector<EmulatedPanel*> arriving;
        for (int i = 0; i < yokes; ++i)
            arriving.push_back(&addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500), switchItem(SWITCH_PITCH_TRIM, 0)},
                                         {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}}));
        ASSERT_TRUE(hotPlug.arrived(arriving));
        for (EmulatedPanel* yoke : arriving) {
            // A unit that does not acknowledge holds the next one's settings
            // for a while: the passes go on meanwhile.
            EXPECT_TRUE(eventually([&] {
                runPasses(1);
                const auto commands = yoke->commands();
                return std::any_of(commands.begin(), commands.end(), isMetadata(METADATA_ELEVATOR_TAKEOFF_RANGE));
            }));
            inject(*yoke, switchItem(SWITCH_PITCH_TRIM, 1));
            runPasses(1);
            inject(*yoke, switchItem(SWITCH_PITCH_TRIM, 0));
            runPasses(1);
        }
        EXPECT_EQ(processed("sim/flight_controls/pitch_trim_down", XPLM_COMMAND_BEGIN), 0);
    }
}

// A trim held through the simulator's command while a trim unit is plugged
// in goes on by the unit's motor, as with the unit present at the start.
TEST_F(PlovaneControlsTest, ATrimHeldWhileATrimUnitArrivesGoesOnByTheUnitsMotor) {
    const char* down = "sim/flight_controls/pitch_trim_down";
    EmulatedPanel& yoke = startCase({switchItem(SWITCH_PITCH_TRIM, 0)});
    inject(yoke, switchItem(SWITCH_PITCH_TRIM, 1));
    runPasses(1);
    ASSERT_TRUE(sim.commands.isHeld(down));
    EmulatedPanel& unit =
        addPanel(0xD014, {analogItem(CONTROLS_ELEVATOR_TRIM, 500)}, {{CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL}});
    ASSERT_TRUE(hotPlug.arrived({&unit}));
    EXPECT_TRUE(eventually([&] {
        runPasses(1);
        const auto commands = receivedFor(unit, CLASS_ACTUATOR, ACTUATOR_PITCH_TRIM_CONTROL);
        return !commands.empty() && commands.back().bytes == actuatorCommand(0, ACTUATOR_PITCH_TRIM_CONTROL, 1).bytes;
    }));
    EXPECT_FALSE(sim.commands.isHeld(down)) << "the unit's motor took over";
}

// A trim-unit yoke carries the other panel's trim switch too. Which panel
// holds the switch decides: the other panel's press runs the unit's motor,
// whether the yoke was there first or arrives while the switch is held, and
// the release stops it.
using PlovaneTrimBesideATrimUnit = TrimUnitBesidePanel<PlovaneControlsTest>;

TEST_F(PlovaneTrimBesideATrimUnit, TheDemoYokesTrimSwitchAndThePublishedCommandMoveTheTrim) {
    demoYokeTrimMovesTheTrim();
}

TEST_F(PlovaneTrimBesideATrimUnit, APressBesideAPresentTrimUnitRunsItsMotor) {
    EmulatedPanel* unit = nullptr;
    EmulatedPanel& panel = startCase({switchItem(SWITCH_PITCH_TRIM, 0)}, 12000, [&] { unit = &addTrimUnitYoke(); });
    inject(panel, switchItem(SWITCH_PITCH_TRIM, 1));
    EXPECT_TRUE(motorBecomes(*unit, 1));
    EXPECT_EQ(processed(kTrimDown, XPLM_COMMAND_BEGIN), 0);
    releaseStopsTheMotor(panel, *unit);
}

TEST_F(PlovaneTrimBesideATrimUnit, ATrimHeldWhileTheYokeArrivesGoesOnByItsMotor) {
    EmulatedPanel& panel = startCase({switchItem(SWITCH_PITCH_TRIM, 0)});
    holdWhileTheYokeArrives(panel);
}

}  // namespace
}  // namespace axo::testing
