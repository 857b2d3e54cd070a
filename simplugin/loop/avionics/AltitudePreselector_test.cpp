// The altitude preselector on an emulated board: the dial arithmetic, the
// knobs on both sides of the ALT/VS selector, the arm and engage buttons,
// the alerter's arm, capture and alert lamps, the trim rocker's window,
// and what the preselector does while the autopilot is unpowered or under
// test.

#include "simplugin/loop/avionics/AltitudePreselector.h"

#include "simplugin/testsupport/AutopilotScenario.h"
#include "testing/OutputsLeftOn.h"

#include <gmock/gmock.h>

namespace axo {
namespace {

using testing::AutopilotScenario;
using testing::breakerItem;
using testing::EmulatedPanel;
using testing::switchItem;

// The value is rounded first, then stepped, then held to the limits: 10050 with one step goes to
// 10100 and on to 10200, while 44950 with three steps would reach 45300 and stops at 45000. Halves
// go away from zero on both sides, so -150 becomes -200, but 149 falls to 100.
TEST(PreselectorDials, RoundAndStepByHundreds) {
    EXPECT_EQ(nearestWhole(149.5), 150);
    EXPECT_EQ(nearestWhole(-149.5), -150);
    EXPECT_EQ(nearestWhole(-149.4), -149);
    struct Case {
        std::int32_t value;
        std::int64_t steps;
        std::int32_t minimum, maximum, expected;
    };
    const Case cases[] = {
        {10050, 0, 0, 45000, 10100}, {10050, 1, 0, 45000, 10200}, {44950, 3, 0, 45000, 45000},
        {300, -10, 0, 45000, 0},     {-150, 0, -5000, 5000, -200}, {149, 0, -5000, 5000, 100},
        {0, 50, -5000, 5000, 5000},  {-4990, -1, -5000, 5000, -5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedDial(c.value, c.steps, c.minimum, c.maximum), c.expected) << c.value << " + " << c.steps;
    EXPECT_EQ(roundToHundred(-150), -200);
    // The value is already a multiple of 100, but adding 50 to it in 32 bits would give
    // 2147483650, past the largest value of 2147483647.
    EXPECT_EQ(roundToHundred(2147483600), 2147483600) << "no overflow at the top";
}

class PreselectorTest : public AutopilotScenario {
protected:
    float altitudeDial() const { return sim.datarefs.getFloat("sim/cockpit2/autopilot/altitude_dial_ft"); }
    float speedDial() const { return sim.datarefs.getFloat("sim/cockpit2/autopilot/vvi_dial_fpm"); }
    // Sends one encoder record in through the board. The sign of the count is the direction, and
    // bit 0 of the flags marks a fast turn.
    void turn(EmulatedPanel& board, std::uint16_t knob, std::int8_t detents, bool fast) {
        injectRecord(board, pack(EncoderRecord{.selector = 0, .item = knob, .count = detents,
                                               .flags = static_cast<std::uint8_t>(fast ? 1 : 0)}));
    }
};

// One board goes through all the cases, so each sets the selector and the starting value itself. A
// slow detent is worth 100 on the fine knobs and 1000 on the coarse altitude knob; a fast one on
// the coarse vertical-speed knob takes 0 to 5000. A start between hundreds is rounded before the
// step, so -750 becomes -800 and then -900.
TEST_F(PreselectorTest, KnobsStepTheDialOfTheSelectedSide) {
    EmulatedPanel& board = startAutopilot();
    struct Case {
        std::uint8_t side;  // the ALT/VS selector: 0 altitude, 1 vertical speed
        float start;
        std::uint16_t knob;
        std::int8_t detents;
        bool fast;
        float expected;
    };
    const Case cases[] = {
        {0, 10050, ENCODER_ALT_PRESELECT_SET_ALT, 1, false, 10200},
        {0, 44950, ENCODER_ALT_PRESELECT_SET_ALT, 3, false, 45000},
        {0, 300, ENCODER_ALT_PRESELECT_SET_ALT_COARSE, -1, false, 0},
        {0, 5000, ENCODER_ALT_PRESELECT_SET_ALT_COARSE, 1, false, 6000},
        {1, 0, ENCODER_ALT_PRESELECT_SET_VS_COARSE, 1, true, 5000},
        {1, -750, ENCODER_ALT_PRESELECT_SET_VS, -1, false, -900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " knob " << c.knob);
        inject(board, switchItem(SWITCH_ALT_PRESELECT_ALT_VS, c.side));
        sim.datarefs.setFloat(c.side ? "sim/cockpit2/autopilot/vvi_dial_fpm" : "sim/cockpit2/autopilot/altitude_dial_ft",
                              c.start);
        // The selector and the start value get passes of their own, so the detent is the only new
        // input in the pass being checked.
        runPasses(2);
        turn(board, c.knob, c.detents, c.fast);
        runPasses(1);
        EXPECT_EQ(c.side ? speedDial() : altitudeDial(), c.expected);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/autopilot/alt_vvi_is_showing_vvi"), c.side);
        EXPECT_EQ(pass->state.autopilot.altDisplayMode, c.side);
    }
    const auto combined = receivedFor(board, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO);
    EXPECT_FALSE(combined.empty());
}

// Follows one selected altitude from arming to hold. The test itself sets the state word, the mode
// and the altitudes that the simulator would report, and each stage builds on the one before, so
// the order matters.
TEST_F(PreselectorTest, ArmCaptureAndAlert) {
    EmulatedPanel& board = startAutopilot();
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 10000);
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 8000);
    runPasses(2);
    press(board, BUTTON_ALT_PRESELECT_ARM);
    runPasses(1);
    EXPECT_EQ(mode(), 1) << "an autopilot that was off gets the flight director";
    EXPECT_EQ(ran("sim/autopilot/altitude_arm"), 1);
    EXPECT_EQ(pass->state.autopilot.altitudeArmed, 1);

    const AltitudeSelectorOutputs& lamps = pass->state.outputs.altitudeSelector;
    setState(0x20);  // the simulator armed the altitude
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 9500);
    runPasses(1);
    EXPECT_TRUE(lamps.armLamp);
    EXPECT_TRUE(lamps.alertLamp) << "within 1000 ft";
    EXPECT_EQ(pass->state.outputs.modeLampCount(), 1);

    // A new altitude while armed arms the simulator's altitude again.
    sim.commands.clearProcessed();
    // The counted commands were cleared just before, so the single altitude_arm below belongs to
    // this detent and not to the ARM press.
    turn(board, ENCODER_ALT_PRESELECT_SET_ALT, 1, false);
    runPasses(1);
    EXPECT_EQ(altitudeDial(), 10100);
    EXPECT_EQ(ran("sim/autopilot/altitude_arm"), 1);

    setMode(2);
    setState(0x4000);  // captured: holding the selected altitude
    sim.datarefs.setInt("sim/cockpit2/autopilot/altitude_hold_status", 2);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_hold_ft", 10100);
    // At 100 ft below the held 10100 the altitude is captured but not yet reached, so the capture
    // lamp is lit. At 10100 it goes out and ALT lights instead.
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 10000);
    runPasses(2);
    EXPECT_FALSE(lamps.armLamp);
    EXPECT_TRUE(lamps.captureLamp);
    EXPECT_FALSE(pass->state.outputs.autopilot.altitudeMode) << "ALT stays dark while capturing";
    EXPECT_EQ(pass->state.outputs.modeLampCount(), 0) << "the ARM lamp went out of the count";
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 10100);
    runPasses(2);
    EXPECT_FALSE(lamps.captureLamp);
    EXPECT_TRUE(pass->state.outputs.autopilot.altitudeMode);
}

// The selector decides which command ENG runs: the plain vertical-speed command before the switch
// is moved, the pre_sel one with the switch at 1. The first press also raises the mode from 0 to
// 1, as arming does.
TEST_F(PreselectorTest, EngageTogglesTheVerticalSpeedModeWithTheCommandTheDisplayChooses) {
    EmulatedPanel& board = startAutopilot();
    press(board, BUTTON_ALT_PRESELECT_ENG);
    runPasses(1);
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(ran("sim/autopilot/vertical_speed"), 1);
    EXPECT_EQ(pass->state.autopilot.vsMode, 1);
    inject(board, switchItem(SWITCH_ALT_PRESELECT_ALT_VS, 1));
    runPasses(1);
    press(board, BUTTON_ALT_PRESELECT_ENG);
    runPasses(1);
    EXPECT_EQ(ran("sim/autopilot/vertical_speed_pre_sel"), 1);
}

// The selector is not moved to vertical speed here, so a display mode of 1 comes from the hold.
// The dial's 740 is captured as 700. The release pass is the first of the nineteen, the loop
// checks the other 18, and the pass after it drops the hold.
TEST_F(PreselectorTest, TheReleasedTrimRockerShowsTheCapturedSpeedForNineteenPasses) {
    EmulatedPanel& board = startAutopilot();
    setMode(2);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/vvi_dial_fpm", 740);
    runPasses(1);
    inject(board, switchItem(SWITCH_AP_TRIM, 2));
    runPasses(1);
    EXPECT_EQ(ran("sim/autopilot/nose_up"), 1);
    inject(board, switchItem(SWITCH_AP_TRIM, 0));
    runPasses(1);
    // The release has to end the command that the press began, or the simulator would go on
    // trimming.
    EXPECT_EQ(processed("sim/autopilot/nose_up", XPLM_COMMAND_END), 1);
    const AutopilotState& ap = pass->state.autopilot;
    EXPECT_EQ(ap.capturedVs, 700);
    EXPECT_EQ(pass->state.frame.lastVsShown, 700);
    for (int i = 0; i < 18; ++i) {
        runPasses(1);
        ASSERT_EQ(ap.altDisplayMode, 1) << "pass " << i;
        ASSERT_TRUE(ap.vsHold);
    }
    runPasses(1);
    EXPECT_FALSE(ap.vsHold);
    EXPECT_EQ(ap.altDisplayMode, 0) << "the selector is honoured again";
}

// The same state word lights the ARM lamp in ArmCaptureAndAlert, so the dark lamps here come from
// leaving out the selector switch.
TEST_F(PreselectorTest, WithoutTheSelectorSwitchTheAlerterIsNeverUpdated) {
    leaveOut = {SWITCH_ALT_PRESELECT_ALT_VS};
    startAutopilot();
    setState(0x20);
    sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", 500);
    runPasses(3);
    EXPECT_FALSE(pass->state.outputs.altitudeSelector.armLamp);
    EXPECT_FALSE(pass->state.outputs.altitudeSelector.alertLamp);
}

TEST_F(PreselectorTest, WhileTheSelfTestRunsTheKnobsAreNotRead) {
    EmulatedPanel& board = startAutopilot();
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 5000);
    runPasses(1);
    press(board, BUTTON_AP_TEST);
    runPasses(1);
    // Shows that the self-test is really running. Without it the detent below would move the dial
    // from 5000 to 5100, and an unchanged dial would prove nothing.
    ASSERT_EQ(pass->state.handover.autopilotTestState, 2);
    turn(board, ENCODER_ALT_PRESELECT_SET_ALT, 1, false);
    runPasses(1);
    EXPECT_EQ(altitudeDial(), 5000);
}

// The rocker stays pressed while the mode drops from 2 to 0, so the change of mode alone has to
// end the command. Both directions use the same board, which is why each case raises the mode
// again first.
TEST_F(PreselectorTest, TheRockersTrimEndsWhenTheModeFallsToZeroWhileHeld) {
    struct Case {
        std::uint16_t position;
        const char* command;
    };
    const Case cases[] = {{1, "sim/autopilot/nose_down"}, {2, "sim/autopilot/nose_up"}};
    EmulatedPanel& board = startAutopilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        setMode(2);
        runPasses(1);
        inject(board, switchItem(SWITCH_AP_TRIM, c.position));
        runPasses(1);
        ASSERT_TRUE(sim.commands.isHeld(c.command));
        setMode(0);
        runPasses(1);
        EXPECT_FALSE(sim.commands.isHeld(c.command)) << "the mode fell to 0 under the held rocker";
        inject(board, switchItem(SWITCH_AP_TRIM, 0));
        runPasses(1);
        // With the rocker already released, bringing the mode back must not start the trim again.
        setMode(2);
        runPasses(2);
        EXPECT_FALSE(sim.commands.isHeld(c.command));
    }
}

// Without avionics power the preselector's displays show no digits, not on
// a refresh pass and not after a detent of its knob, while the knob still
// sets the dial; the digits come back with the power.
TEST_F(PreselectorTest, WithoutAvionicsPowerTheDisplaysShowNoDigits) {
    EmulatedPanel& board = startAutopilot();
    const auto switchAvionics = [&](int on) {
        sim.datarefs.setInt("sim/cockpit/electrical/avionics_on", on);
        pass->state.frame.refreshCounter = 1;  // a refresh pass takes the avionics' position
        runPasses(3);
    };
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 8000);
    runPasses(2);
    // Without this check, an empty display later could simply mean that no digits had ever been
    // shown.
    ASSERT_THAT(testing::displaysShowing(received(board)), ::testing::Not(::testing::IsEmpty())) << "powered";
    switchAvionics(0);
    turn(board, ENCODER_ALT_PRESELECT_SET_ALT, 1, false);
    runPasses(1);
    EXPECT_EQ(altitudeDial(), 8100);
    // Asks for a refresh pass while the power is off, the other moment besides the detent at which
    // digits could reappear.
    pass->state.frame.refreshCounter = 1;
    runPasses(2);
    EXPECT_THAT(testing::displaysShowing(received(board)), ::testing::IsEmpty());
    switchAvionics(1);
    EXPECT_THAT(testing::displaysShowing(received(board)), ::testing::Not(::testing::IsEmpty())) << "powered again";
}

// While the autopilot is unpowered the arm button's altitude-armed memory
// still comes from the state word, as the ARM lamp does.
TEST_F(PreselectorTest, UnpoweredTheArmButtonFollowsTheStateWord) {
    EmulatedPanel& board = startAutopilot(false);
    inject(board, breakerItem(CB_AUTO_PILOT, 1));
    runPasses(2);
    ASSERT_FALSE(pass->state.outputs.autopilot.powered);
    struct Case {
        std::int32_t state;
        int modeAfter;  // armed: the press disconnects; not armed: it arms
        int armCommands;
    };
    // Both cases run altitude_arm once, so the mode is what tells them apart: with 0x20 in the
    // state word the press drops mode 2 to 0, and without it the mode stays at 2.
    const Case cases[] = {{0x20, 0, 1}, {0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        setMode(2);
        setState(c.state);
        runPasses(1);
        sim.commands.clearProcessed();
        press(board, BUTTON_ALT_PRESELECT_ARM);
        runPasses(1);
        EXPECT_EQ(mode(), c.modeAfter);
        EXPECT_EQ(ran("sim/autopilot/altitude_arm"), c.armCommands);
    }
}

}  // namespace
}  // namespace axo
