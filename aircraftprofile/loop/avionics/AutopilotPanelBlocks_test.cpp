// The autopilot panel and the altitude preselector on an emulated board:
// engaging and disconnecting, a mode button's command, the flashing NAV
// lamp while armed, the preselector's limits, the alerter's arm lamp, and
// the end of the self-test ending its pass.

#include "aircraftprofile/testsupport/AvionicsScenario.h"

namespace axo::testing {
namespace {

// The tests use these datarefs in both directions: they set them as simulator input before a pass
// and read them back as the panel's result.
const std::string kMode = "sim/cockpit/autopilot/autopilot_mode";
const std::string kState = "sim/cockpit/autopilot/autopilot_state";
const std::string kAltitudeDial = "sim/cockpit2/autopilot/altitude_dial_ft";
const std::string kSpeedDial = "sim/cockpit2/autopilot/vvi_dial_fpm";

class AutopilotPanelTest : public AvionicsScenario {
protected:
    // Every switch starts at 0, so the first press of a button is a change. The yaw damper button
    // must stay in the list, because the engage test expects the damper command that goes with it.
    EmulatedPanel& startPanel() {
        return startBoard({switchItem(BUTTON_AP_ENGAGE, 0), switchItem(BUTTON_AP_HDG, 0), switchItem(BUTTON_AP_NAV, 0),
                           switchItem(BUTTON_AP_YAW_DAMPER, 0), switchItem(SWITCH_ALT_PRESELECT_ALT_VS, 0),
                           encoderItem(ENCODER_ALT_PRESELECT_SET_ALT), encoderItem(ENCODER_ALT_PRESELECT_SET_ALT_COARSE),
                           encoderItem(ENCODER_ALT_PRESELECT_SET_VS)});
    }
    // Counts only the begin phase, so a command that is begun and then ended still counts once.
    int began(const std::string& name) { return processed(name, XPLM_COMMAND_BEGIN); }
};

TEST_F(AutopilotPanelTest, EngageThenDisconnectWithTheSecondPress) {
    startPanel();
    press(BUTTON_AP_ENGAGE);
    runPasses(1);
    EXPECT_EQ(intRef(kMode), 2);
    EXPECT_EQ(began("sim/systems/yaw_damper_on"), 1);  // a yaw damper button exists: it comes on with the servos
    press(BUTTON_AP_HDG);
    runPasses(1);
    EXPECT_EQ(began("sim/autopilot/heading"), 1);
    press(BUTTON_AP_ENGAGE);
    runPasses(1);
    EXPECT_EQ(intRef(kMode), 0);
    // 4 is none of the bits named in AutopilotStateBit, so none of those modes is left on after
    // the disconnect.
    EXPECT_EQ(intRef(kState), 4);
}

TEST_F(AutopilotPanelTest, AnArmedNavFlashesOnePassInFive) {
    startPanel();
    sim.datarefs.setInt(kMode, 2);
    // 0x100 is kNavArmed. The state is written by hand, so the lamp test does not depend on the
    // NAV command changing it.
    sim.datarefs.setInt(kState, 0x100);
    press(BUTTON_AP_NAV);
    runPasses(1);
    EXPECT_EQ(began("sim/autopilot/NAV"), 1);
    int lit = 0;
    // Ten passes span two whole flash periods of five, so the sum is 2 wherever in the period the
    // loop starts.
    for (int i = 0; i < 10; ++i) {
        runPasses(1);
        lit += pass().state.autopilot.lamps[3];
    }
    EXPECT_EQ(lit, 2);
    sim.datarefs.setInt(kState, 0x200);  // captured: steady
    lit = 0;
    // One whole period is enough here: a lamp that still flashed would add up to 1, not 5.
    for (int i = 0; i < 5; ++i) {
        runPasses(1);
        lit += pass().state.autopilot.lamps[3];
    }
    EXPECT_EQ(lit, 5);
}

// The AP lamp goes out when what it shows changes: with the autopilot off
// and nothing moving the passes send it nothing more.
TEST_F(AutopilotPanelTest, TheApLampIsSentOnlyWhenWhatItShowsChanges) {
    EmulatedPanel& board = startBoard({switchItem(BUTTON_AP_ENGAGE, 0)}, {{CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP}});
    const auto apLamps = [&] { return receivedFor(board, CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP); };
    // Compares the newest message byte for byte. With nothing sent it returns false for either
    // state, so a missing message fails the check instead of passing as off.
    const auto lastIs = [&](bool on) {
        const auto sent = apLamps();
        return !sent.empty() && sent.back().bytes == indicatorCommand(0, INDICATOR_AUTOPILOT_AP, on ? 1 : 0).bytes;
    };
    // The baseline includes the off message sent at the start, so later counts are compared with
    // it and not with zero.
    const std::size_t atStart = apLamps().size();
    EXPECT_TRUE(lastIs(false));
    runPasses(30);
    EXPECT_EQ(apLamps().size(), atStart) << "nothing changed";
    sim.datarefs.setInt("sim/cockpit/warnings/autopilot_test_ap_lit", 1);
    runPasses(5);
    EXPECT_EQ(apLamps().size(), atStart + 1) << "the self-test's lamp lit, once";
    EXPECT_TRUE(lastIs(true));
    press(BUTTON_AP_ENGAGE);
    runPasses(5);
    EXPECT_EQ(intRef(kMode), 2);
    EXPECT_TRUE(lastIs(true)) << "engaged";
    // Either the test flag or an engaged autopilot keeps the lamp lit, so both have to go before
    // the off message can be expected.
    sim.datarefs.setInt("sim/cockpit/warnings/autopilot_test_ap_lit", 0);
    press(BUTTON_AP_ENGAGE);
    runPasses(5);
    EXPECT_TRUE(lastIs(false)) << "disconnected";
    const std::size_t disconnected = apLamps().size();
    runPasses(30);
    EXPECT_EQ(apLamps().size(), disconnected);
}

TEST_F(AutopilotPanelTest, PreselectorValuesStopAtTheirLimits) {
    startPanel();
    struct Row {
        std::uint16_t knob;
        std::uint16_t altVs;
        // The dataref that the knob moves: it gets the start value and is read back after the
        // turn.
        std::string dial;
        float start;
        std::int8_t detents;
        float expected;
    };
    // The first two rows and the last two stop at a limit. In the third, two fine detents add 200
    // ft to 4449 and the result lands on a whole hundred, 4600. In the fourth, one coarse detent
    // takes off 1000 ft and keeps the hundreds, 4500 to 3500.
    const Row rows[] = {
        {ENCODER_ALT_PRESELECT_SET_ALT_COARSE, 0, kAltitudeDial, 45000, 1, 45000},
        {ENCODER_ALT_PRESELECT_SET_ALT, 0, kAltitudeDial, 0, -1, 0},
        {ENCODER_ALT_PRESELECT_SET_ALT, 0, kAltitudeDial, 4449, 2, 4600},
        {ENCODER_ALT_PRESELECT_SET_ALT_COARSE, 0, kAltitudeDial, 4500, -1, 3500},
        {ENCODER_ALT_PRESELECT_SET_VS, 1, kSpeedDial, 4900, 5, 5000},
        {ENCODER_ALT_PRESELECT_SET_VS, 1, kSpeedDial, -4900, -5, -5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dial + " " + std::to_string(row.start));
        setSwitch(SWITCH_ALT_PRESELECT_ALT_VS, row.altVs);
        sim.datarefs.setFloat(row.dial, row.start);
        // This pass takes in the switch position and the start value before the knob turns, so the
        // detents act on them.
        runPasses(1);
        turn(row.knob, row.detents);
        runPasses(1);
        EXPECT_FLOAT_EQ(floatRef(row.dial), row.expected);
        // The switch position doubles as the expected flag: 1 means that vertical speed is
        // showing.
        EXPECT_EQ(intRef("sim/cockpit2/autopilot/alt_vvi_is_showing_vvi"), row.altVs);
    }
}

TEST_F(AutopilotPanelTest, TheAlerterArmsAndAlertsAroundTheSelectedAltitude) {
    startPanel();
    sim.datarefs.setFloat(kAltitudeDial, 8000);
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 7500);
    runPasses(1);  // preselected before arming: a change while armed would disconnect
    sim.datarefs.setInt(kState, 0x20);
    runPasses(2);
    // A reference, not a copy, so the check after the next pass reads the updated lamps.
    const AltitudeSelectorOutputs& lamps = pass().state.autopilot.outputs.altitudeSelector;
    EXPECT_EQ(pass().state.altitudeSelector.shownAltitude, 8000);
    EXPECT_EQ(lamps.armLamp, 1);
    EXPECT_EQ(lamps.alertLamp, 1);  // 500 ft to go
    // Now 2000 ft below the selected 8000, against 500 ft before, so the alert lamp goes out.
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 6000);
    runPasses(1);
    EXPECT_EQ(lamps.alertLamp, 0);
}

TEST_F(AutopilotPanelTest, TheEndOfTheSelfTestEndsItsPass) {
    startPanel();
    // Serves as a marker: a pass that gets as far as the GPS block sets it to 1, so a 0 afterwards
    // shows that the pass ended early.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/gps_power", 0);
    pass().state.autopilot.testState = 6;  // the last step: the next one finishes
    runPasses(1);
    EXPECT_EQ(pass().state.autopilot.testState, 1);
    EXPECT_EQ(log.count("@@@@@@@@ AP_TEST_STATE_FINISHED RETURN. @@@@@@@@"), 1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/gps_power"), 0);  // the GPS block did not run
    // With the self-test back at state 1 the next pass runs through to the GPS block.
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/gps_power"), 1);
}

TEST_F(AutopilotPanelTest, PlaneAndAirportLoadsClearTheLateralArmAndAPlaneLoadTheSelfTestFlag) {
    struct Case {
        const char* what;
        int message;
        bool withPath;
        // This and testStarted are the values expected after the message, not the ones set before
        // it.
        std::int32_t lateralArm;
        std::uint8_t testStarted;
    };
    const Case cases[] = {
        {"plane loaded", XPLM_MSG_PLANE_LOADED, true, 0, 0},
        {"airport loaded", XPLM_MSG_AIRPORT_LOADED, false, 0, 1},
        {"scenery loaded", XPLM_MSG_SCENERY_LOADED, false, 7, 1},
    };
    startPanel();
    // Kept in a named string because the pointer from c_str() has to stay valid during the
    // receiveMessage call.
    const std::string aircraft = (axo.path() / "Baron_58.acf").string();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Both values are set again for each case, since the message before may have cleared them.
        // 7 is kArmNav, kArmApproach and kArmBackCourse together, 1 + 2 + 4.
        pass().state.autopilot.lateralArm = 7;  // NAV, approach and back course
        pass().state.autopilot.outputs.autopilotTest.testStarted = 1;
        plugin->receiveMessage(test.message, test.withPath ? aircraft.c_str() : nullptr);
        EXPECT_EQ(pass().state.autopilot.lateralArm, test.lateralArm);
        EXPECT_EQ(pass().state.autopilot.outputs.autopilotTest.testStarted, test.testStarted);
    }
}

}  // namespace
}  // namespace axo::testing
