// The cockpit switches on emulated panels: the simulator buttons, the
// flight-director probe, the parking brake, alternate air by menu, the gear
// handle behind its breaker and the emergency extension, the cabin
// pressurisation controls and push-to-talk.

#include "simplugin/testsupport/CockpitScenario.h"

namespace axo {
namespace {

using testing::analogItem;
using testing::breakerItem;
using testing::EmulatedPanel;
using testing::encoderTurn;
using testing::switchItem;

// Adds nothing to the scenario it derives from. It gives these tests a suite name of their own, so
// all state and helpers they use come from CockpitScenario.
class CockpitSwitchesTest : public testing::CockpitScenario {};

TEST_F(CockpitSwitchesTest, SimulatorButtonsRunTheirCommandOncePerPress) {
    struct Case {
        std::uint16_t button;
        const char* command;
    };
    const Case cases[] = {{BUTTON_SIM_PAUSE, "sim/operation/pause_toggle"},
                          {BUTTON_SIM_FREEZE, "sim/operation/freeze_toggle"},
                          {BUTTON_SIM_RESET, "sim/operation/reset_to_runway"}};
    EmulatedPanel& panel =
        startCockpit({switchItem(BUTTON_SIM_PAUSE, 0), switchItem(BUTTON_SIM_FREEZE, 0), switchItem(BUTTON_SIM_RESET, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Three passes follow each press, so a command that ran again on a later pass, or began
        // and never ended, would break the counts of one.
        press(panel, c.button);
        runPasses(3);
        EXPECT_EQ(begun(c.command), 1);
        EXPECT_EQ(processed(c.command, XPLM_COMMAND_END), 1);
    }
}

TEST_F(CockpitSwitchesTest, TheFlightDirectorIsProbedOnRefreshPassesOnly) {
    // Both datarefs start at 0 so that the start finds no flight director. Later only the DC one
    // is raised, which shows that it is enough without the SC one.
    sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 0);
    sim.datarefs.setInt("sim/aircraft/overflow/acf_has_DC_fd", 0);
    sim.datarefs.setFloat("sim/cockpit/misc/ah_adjust", 3.0f);
    startCockpit({});
    EXPECT_EQ(pass->state.outputs.autopilot.flightDirectorPresent, 0);
    sim.datarefs.setInt("sim/aircraft/overflow/acf_has_DC_fd", 1);
    runPasses(2);
    EXPECT_EQ(pass->state.outputs.autopilot.flightDirectorPresent, 0) << "not a refresh pass";
    // Brings on a refresh pass. The two passes before it left the raised dataref unread, and this
    // single pass must pick it up.
    pass->state.frame.refreshCounter = 1;
    runPasses(1);
    EXPECT_EQ(pass->state.outputs.autopilot.flightDirectorPresent, 1);
    // The 3.0 set before the start has to be gone once a flight director is found.
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit/misc/ah_adjust"), 0.0f);
}

// While the lever is set the simulator cannot release the brake; once
// released the simulator's ratio is left alone.
TEST_F(CockpitSwitchesTest, TheParkingBrakeLeverHoldsTheBrakeWhileSet) {
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_PARKING_BRAKE, 0)});
    inject(panel, switchItem(SWITCH_PARKING_BRAKE, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("AXO/annunciators/parking_brakes_on"), 1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/controls/parking_brake_ratio"), 1.0f);
    // Plays the simulator letting the brake off part way. The lever does not move, so the return
    // to 1.0 on the next pass proves that the ratio is written while the lever stays set, not only
    // when it changes.
    sim.datarefs.setFloat("sim/cockpit2/controls/parking_brake_ratio", 0.3f);
    runPasses(1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/controls/parking_brake_ratio"), 1.0f);
    inject(panel, switchItem(SWITCH_PARKING_BRAKE, 0));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("AXO/annunciators/parking_brakes_on"), 0);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/controls/parking_brake_ratio"), 0.0f);
    // The release has already written its 0.0. A value set afterwards must last for two passes,
    // which would fail if the released lever went on writing zero.
    sim.datarefs.setFloat("sim/cockpit2/controls/parking_brake_ratio", 0.5f);
    runPasses(2);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/controls/parking_brake_ratio"), 0.5f);
}

TEST_F(CockpitSwitchesTest, AlternateAirWritesTheRatioOrRunsTheEightCommandsByMenu) {
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_ALT_AIR, 0)});
    // Choice 1 selects the ratio path, so the switch must move the dataref and begin none of the
    // numbered commands.
    menus.chooseSingleValue(SingleMenu::AlternateAir, 1);
    inject(panel, switchItem(SWITCH_ALT_AIR, 1));
    runPasses(1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/switches/alternate_static_air_ratio"), 1.0f);
    EXPECT_EQ(begun("sim/altair/alternate_air_on_1"), 0);

    // The menu changes before the switch goes back to 0, so this release already runs by commands.
    // It accounts for the single alternate_air_off count of each engine below, and it makes the
    // next injection a real change.
    menus.chooseSingleValue(SingleMenu::AlternateAir, 0);
    inject(panel, switchItem(SWITCH_ALT_AIR, 0));
    runPasses(1);
    inject(panel, switchItem(SWITCH_ALT_AIR, 1));
    runPasses(2);
    for (int engine = 1; engine <= 8; ++engine) {
        EXPECT_EQ(begun("sim/altair/alternate_air_off_" + std::to_string(engine)), 1);
        EXPECT_EQ(begun("sim/altair/alternate_air_on_" + std::to_string(engine)), 1) << "once, only on the change";
    }
    // Still the 1.0 from the ratio path. Had the command path written the ratio as well, it would
    // have passed through here unnoticed only because the switch ends at 1.
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/switches/alternate_static_air_ratio"), 1.0f);
}

// An unpowered gear breaker leaves the gear where it is; power coming back
// writes the handle once.
TEST_F(CockpitSwitchesTest, TheGearHandleMovesOnlyWithTheGearBreakerPowered) {
    // The gear has to be retractable for the handle to be handled at all; the emergency extension
    // test shows fixed gear being skipped.
    sim.datarefs.setInt("sim/aircraft/gear/acf_gear_retract", 1);
    sim.datarefs.setInt("sim/cockpit2/controls/gear_handle_down", 1);
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_LANDING_GEAR, 1), breakerItem(CB_LDG_GEAR, 0),
                                      switchItem(BUTTON_LANDING_GEAR_HORN_CUTOUT, 0)});
    inject(panel, switchItem(SWITCH_LANDING_GEAR, 0));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/controls/gear_handle_down"), 0);

    // For a breaker item 1 means pulled and 0 means powered. The handle is then put down while the
    // breaker is out, so the panel and the simulator disagree until power returns.
    inject(panel, breakerItem(CB_LDG_GEAR, 1));
    runPasses(2);
    inject(panel, switchItem(SWITCH_LANDING_GEAR, 1));
    runPasses(2);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/controls/gear_handle_down"), 0) << "the breaker is pulled";

    // Clears the record of the earlier handle writes, so the count of 1 below covers the return of
    // power alone. Three passes are run to show that the write is not repeated.
    sim.datarefs.forgetPluginWrites();
    inject(panel, breakerItem(CB_LDG_GEAR, 0));
    runPasses(3);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/controls/gear_handle_down"), 1);
    EXPECT_EQ(writesOf("sim/cockpit2/controls/gear_handle_down"), 1);

    press(panel, BUTTON_LANDING_GEAR_HORN_CUTOUT);
    runPasses(2);
    EXPECT_EQ(begun("sim/annunciator/gear_warning_mute"), 1);
}

TEST_F(CockpitSwitchesTest, TheEmergencyExtensionActsOnEveryPassAndFixedGearSkipsIt) {
    sim.datarefs.setInt("sim/aircraft/gear/acf_gear_retract", 1);
    sim.datarefs.setFloatArray("sim/aircraft/parts/acf_gear_deploy", std::vector<float>(10, 0.0f));
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_LANDING_GEAR, 0), switchItem(SWITCH_EMERGENCY_GEAR_EXTEND, 0)});
    // The off command has already begun twice when the start returns, with no change of the
    // switch. Together with three begins for three passes below, this pins that the position acts
    // on each pass.
    EXPECT_EQ(begun("sim/flight_controls/landing_gear_emer_off"), 2);
    inject(panel, switchItem(SWITCH_EMERGENCY_GEAR_EXTEND, 1));
    runPasses(3);
    EXPECT_EQ(begun("sim/flight_controls/landing_gear_emer_on"), 3);
    // Ten are written; the test simulator keeps what its dataref holds.
    const auto deploy = sim.datarefs.getFloatArray("sim/aircraft/parts/acf_gear_deploy");
    ASSERT_FALSE(deploy.empty());
    for (std::size_t leg = 0; leg < deploy.size() && leg < 10; ++leg) EXPECT_FLOAT_EQ(deploy[leg], 1.0f) << leg;

    // The switch stays at 1 while the aircraft becomes one with fixed gear, so an unchanged count
    // of 3 can only come from the gear check.
    sim.datarefs.setInt("sim/aircraft/gear/acf_gear_retract", 0);
    runPasses(2);
    EXPECT_EQ(begun("sim/flight_controls/landing_gear_emer_on"), 3) << "fixed gear";
}

TEST_F(CockpitSwitchesTest, CabinKnobsStepAndTheLeversScaleIntoTheirRanges) {
    sim.datarefs.setFloat("sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft", 8000.0f);
    sim.datarefs.setFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm", 1950.0f);
    EmulatedPanel& knobs = startCockpit({encoderTurn(ENCODER_CABIN_ALT, 0), encoderTurn(ENCODER_CABIN_CLIMB_RATE, 0)});
    // Three steps down take 300 ft off 8000 and give 7700.
    inject(knobs, encoderTurn(ENCODER_CABIN_ALT, -3));
    inject(knobs, encoderTurn(ENCODER_CABIN_CLIMB_RATE, 1));
    runPasses(1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft"), 7700.0f);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 2000.0f);
    // With a fixed step, 30 steps from 2000 down to 200 need at least 60 fpm each. One step up
    // from 1950 would therefore pass 2000, so the earlier expectation also shows the rate being
    // held at its top.
    inject(knobs, encoderTurn(ENCODER_CABIN_CLIMB_RATE, -30));
    runPasses(1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 200.0f);
}

// The emulated lever's full travel scales to 10000.
TEST_F(CockpitSwitchesTest, WithoutKnobsTheCabinLeversSetAltitudeAndClimbRate) {
    // The limits are set before the start because the levers at zero are already written there,
    // and must come out as the minimum of 1000 ft and as 200 fpm.
    settings.cabinAltitudeMinimum = 1000;
    settings.cabinAltitudeMaximum = 11000;
    EmulatedPanel& panel = startCockpit({analogItem(CONTROLS_CABIN_ALT, 0), analogItem(CONTROLS_CABIN_CLIMB_RATE, 0)});
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft"), 1000.0f);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 200.0f);
    inject(panel, analogItem(CONTROLS_CABIN_ALT, 0xFFFF));
    inject(panel, analogItem(CONTROLS_CABIN_CLIMB_RATE, 0xFFFF));
    runPasses(1);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft"), 11001.0f);
    EXPECT_FLOAT_EQ(sim.datarefs.getFloat("sim/cockpit2/pressurization/actuators/cabin_vvi_fpm"), 2001.0f);
}

// Each time the dump switch acts at position 2 the test toggles.
TEST_F(CockpitSwitchesTest, TheDumpSwitchDumpsOrTogglesThePressurisationTest) {
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_CABIN_PRESSURE_DUMP, 0)});
    struct Step {
        std::uint8_t position;
        int dump, testBegun, testEnded;
    };
    // The begin and end counts are running totals. Position 1 dumps, 0 stops the dump, and 2
    // leaves the dump as it was: 1 when reached from position 1, 0 when reached from 0. The three
    // visits to position 2 begin, end and begin the test.
    const Step steps[] = {{1, 1, 0, 0}, {2, 1, 1, 0}, {0, 0, 1, 0}, {2, 0, 1, 1}, {0, 0, 1, 1}, {2, 0, 2, 1}};
    for (const Step& step : steps) {
        inject(panel, switchItem(SWITCH_CABIN_PRESSURE_DUMP, step.position));
        // The second pass sees the same position again, so a toggle that acted on a held switch
        // would show up as an extra begin or end.
        runPasses(2);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/pressurization/actuators/dump_all_on"), step.dump);
        EXPECT_EQ(begun("sim/pressurization/test"), step.testBegun);
        EXPECT_EQ(processed("sim/pressurization/test", XPLM_COMMAND_END), step.testEnded);
    }
    // Two begins against one end leave the test running.
    EXPECT_EQ(pass->state.cockpitSwitches.pressureTestRunning, 1);
}

TEST_F(CockpitSwitchesTest, PushToTalkHoldsContactWhileEitherSideIsPressed) {
    EmulatedPanel& panel = startCockpit({switchItem(BUTTON_PUSH_TO_TALK, 0, 0), switchItem(BUTTON_PUSH_TO_TALK, 0, 1),
                                      switchItem(BUTTON_AP_DISCONNECT, 0)});
    // The full report at start shows the buttons released once.
    const int stopsAtStart = log.count("--- STOP TALKING ---\n");
    // Only the second side is pressed while the first stays at 0, so a released side must not
    // cancel the other. The three passes check that holding the button begins the command once.
    inject(panel, switchItem(BUTTON_PUSH_TO_TALK, 1, 1));
    runPasses(3);
    EXPECT_EQ(begun("sim/operation/contact_atc"), 1);
    EXPECT_TRUE(sim.commands.isHeld("sim/operation/contact_atc"));
    EXPECT_EQ(log.count("+++ START TALKING +++\n"), 1);
    inject(panel, switchItem(BUTTON_PUSH_TO_TALK, 0, 1));
    runPasses(3);
    EXPECT_FALSE(sim.commands.isHeld("sim/operation/contact_atc"));
    EXPECT_EQ(log.count("--- STOP TALKING ---\n"), stopsAtStart + 1);

    // The yoke-button menu gives the disconnect button to the autopilot.
    press(panel, BUTTON_AP_DISCONNECT);
    runPasses(1);
    EXPECT_EQ(begun("sim/operation/contact_atc"), 1);
    // With choice 0 the same button works as push-to-talk, so the next press raises the count from
    // 1 to 2.
    menus.chooseSingleValue(SingleMenu::YokeButton, 0);
    inject(panel, switchItem(BUTTON_AP_DISCONNECT, 1));
    runPasses(1);
    EXPECT_EQ(begun("sim/operation/contact_atc"), 2);
    EXPECT_EQ(log.count("+++ START TALKING +++\n"), 2);
}

// A talk begun from the disconnect button as push-to-talk ends when the
// menu gives the button to the autopilot while it is held; its release
// then ends nothing more.
TEST_F(CockpitSwitchesTest, TheDisconnectButtonsTalkEndsWhenTheMenuTakesTheButtonWhileHeld) {
    EmulatedPanel& panel = startCockpit({switchItem(BUTTON_AP_DISCONNECT, 0)});
    menus.chooseSingleValue(SingleMenu::YokeButton, 0);
    inject(panel, switchItem(BUTTON_AP_DISCONNECT, 1));
    runPasses(1);
    ASSERT_TRUE(sim.commands.isHeld("sim/operation/contact_atc"));
    // Taken while the talk is still held. The later comparison with ends + 1 then covers both the
    // menu change and the release, and only one of them may end the command.
    const int ends = processed("sim/operation/contact_atc", XPLM_COMMAND_END);
    menus.chooseSingleValue(SingleMenu::YokeButton, 1);
    runPasses(1);
    EXPECT_FALSE(sim.commands.isHeld("sim/operation/contact_atc")) << "ended while held";
    inject(panel, switchItem(BUTTON_AP_DISCONNECT, 0));
    runPasses(2);
    EXPECT_EQ(processed("sim/operation/contact_atc", XPLM_COMMAND_END), ends + 1) << "once";
    // Neither the menu change nor the release may start a second talk.
    EXPECT_EQ(begun("sim/operation/contact_atc"), 1);
}

}  // namespace
}  // namespace axo
