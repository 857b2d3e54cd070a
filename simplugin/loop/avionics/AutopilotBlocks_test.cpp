// The autopilot panel on an emulated board: the mode buttons on the
// simulator's commands, mode and armed modes; the lamps; the yoke's
// disconnect and control-wheel steering; the autopilot's power.

#include "simplugin/loop/avionics/AutopilotBlocks.h"

#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/testsupport/AutopilotScenario.h"

#include <map>

namespace axo {
namespace {

using testing::AutopilotScenario;
using testing::breakerItem;
using testing::EmulatedPanel;
using testing::PanelItem;
using testing::eventually;
using testing::switchItem;

using AutopilotPanelTest = AutopilotScenario;

// One press on a settled panel: the simulator's state and mode, the armed
// modes before, the press, the commands run and what is armed and the
// mode afterwards.
struct ButtonCase {
    const char* what;
    bool flightDirector;
    std::int32_t state;
    std::int32_t mode;
    std::uint32_t armedBefore;
    std::uint16_t button;
    // Expected runs per command path. An entry of 0 demands that the command did not run; a
    // command that is not listed is not checked at all.
    std::map<std::string, int> commands;
    std::uint32_t armedAfter;
    std::int32_t modeAfter;
    // Written to the HSI source dataref before the press. Rows that leave it out run with 0; the
    // last row sets 2.
    int hsiSource = 0;
};

// The rows share one started panel, so each row writes all it depends on before its press: flight
// director, yaw damper memory, HSI source, state word, mode and armed modes. A new row must not
// rely on what the row before it left behind.
TEST_F(AutopilotPanelTest, ModeButtonsRunTheSimulatorsCommandsAndKeepTheArmedModes) {
    const ButtonCase cases[] = {
        {"NAV arms NAV", true, 0x100, 1, 0, BUTTON_AP_NAV, {{"sim/autopilot/NAV", 1}}, kNavArmed, 1},
        {"NAV again clears it", true, 0x100, 1, kNavArmed, BUTTON_AP_NAV, {{"sim/autopilot/NAV", 1}}, 0, 1},
        {"NAV cancels an armed approach",
         true, 0x100, 1, kApproachArmed, BUTTON_AP_NAV,
         {{"sim/autopilot/approach", 1}, {"sim/autopilot/NAV", 1}}, kNavArmed, 1},
        {"APR arms the approach", true, 0x100, 1, kNavArmed, BUTTON_AP_APR,
         {{"sim/autopilot/NAV", 1}, {"sim/autopilot/approach", 1}}, kApproachArmed, 1},
        {"BC selects back course with the approach", true, 0x100, 1, kNavArmed, BUTTON_AP_BC,
         {{"sim/autopilot/approach", 1}, {"sim/autopilot/back_course", 1}}, kBackCourseSelected | kApproachArmed, 1},
        {"HDG", true, 0, 1, 0, BUTTON_AP_HDG, {{"sim/autopilot/heading", 1}}, 0, 1},
        {"ALT", true, 0, 1, 0, BUTTON_AP_ALTITUDE, {{"sim/autopilot/altitude_hold", 1}}, 0, 1},
        {"without FD, HDG with ARM alone disconnects", false, 0x22, 2, 0, BUTTON_AP_HDG,
         {{"sim/autopilot/heading", 1}, {"sim/autopilot/altitude_arm", 1}}, 0, 0},
        {"without FD, ALT alone disconnects", false, 0x4000, 2, 0, BUTTON_AP_ALTITUDE,
         {{"sim/autopilot/altitude_hold", 1}}, 0, 0},
        {"FD turns the flight director on", true, 0, 0, 0, BUTTON_AP_FD, {}, 0, 1},
        {"FD turns it off", true, 0, 1, 0, BUTTON_AP_FD, {}, 0, 0},
        {"FD drops the autopilot to the flight director", true, 0, 2, 0, BUTTON_AP_FD, {}, 0, 1},
        {"engage from the flight director", true, 0, 1, 0, BUTTON_AP_ENGAGE, {{"sim/systems/yaw_damper_on", 1}}, 0, 2},
        {"engage again disconnects to the flight director", true, 0, 2, 0, BUTTON_AP_ENGAGE, {}, 0, 1},
        {"without FD engage again disconnects", false, 0, 2, 0, BUTTON_AP_ENGAGE, {}, 0, 0},
        // Last: the press it leaves unread would act once the source changes.
        {"BC is ignored on the GPS source", true, 0x100, 1, 0, BUTTON_AP_BC, {{"sim/autopilot/back_course", 0}}, 0, 1, 2},
    };
    EmulatedPanel& board = startAutopilot();
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        setFlightDirector(c.flightDirector);
        // The plug-in's memory of the yaw damper outlives a row. The row that engages from the
        // flight director counts one yaw_damper_on, so it has to start with the damper remembered
        // as off.
        pass->state.autopilot.yawDamperOn = 0;
        sim.datarefs.setInt("sim/cockpit2/radios/actuators/HSI_source_select_pilot", c.hsiSource);
        setState(c.state);
        setMode(c.mode);
        runPasses(2);  // the lamps follow the state
        // Written after the settling passes and directly before the press, so that whatever those
        // passes did to the armed modes is overwritten and the row starts from exactly this value.
        pass->state.handover.autopilotArmedModes = c.armedBefore;
        // Forgets what the settling passes ran; the counts below then belong to the pass with the
        // press alone.
        sim.commands.clearProcessed();
        press(board, c.button);
        runPasses(1);
        for (const auto& [command, count] : c.commands) EXPECT_EQ(ran(command), count) << command;
        EXPECT_EQ(pass->state.handover.autopilotArmedModes, c.armedAfter);
        EXPECT_EQ(mode(), c.modeAfter);
        EXPECT_EQ(pass->state.controls.autopilotMode, c.modeAfter) << "the pass's copy follows";
    }
}

// Goes down one step at a time: ENGAGE takes mode 2 to 1 and must sound the tone, FD takes 1 to 0
// and must not. The tone count therefore stays at 1 to the end.
TEST_F(AutopilotPanelTest, DroppingFromTheAutopilotSoundsTheDisconnectTone) {
    EmulatedPanel& board = startAutopilot();
    setMode(2);
    runPasses(1);
    press(board, BUTTON_AP_ENGAGE);
    runPasses(1);
    EXPECT_EQ(mode(), 1);
    // An ASSERT, because the next line takes the front of the request list, which must not be
    // empty.
    ASSERT_TRUE(eventually([&] { return tones() == 1; }));
    EXPECT_EQ(toneOutput->requests().front().path.filename().string(), "AXO_autopilot_disco.wav");
    press(board, BUTTON_AP_FD);
    runPasses(1);
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(tones(), 1u) << "turning the flight director off is silent";
}

TEST_F(AutopilotPanelTest, LampsFollowTheSimulatorsStateAndTheArmedModes) {
    EmulatedPanel& board = startAutopilot();
    setMode(1);
    runPasses(1);
    press(board, BUTTON_AP_ENGAGE);
    // The word is 0x4102: 0x4000 lights ALT and 0x2 lights HDG, while 0x100 is NAV armed but not
    // captured. Together with kNavArmed below, that makes the NAV lamp flash instead of staying
    // lit.
    setState(0x4000 | kHeadingMode | 0x100);
    pass->state.handover.autopilotArmedModes = kNavArmed;
    std::vector<int> navLit;
    // Ten passes in a row hold exactly two multiples of five wherever the counter stands. From 7
    // they run to 16 and NAV is lit on 10 and 15, so the test need not know the counter's start.
    for (int i = 0; i < 10; ++i) {
        runPasses(1);
        if (pass->state.outputs.autopilot.navMode) navLit.push_back(pass->state.frame.passCounter);
    }
    ASSERT_EQ(navLit.size(), 2u) << "an armed NAV not yet captured flashes one pass in five";
    EXPECT_EQ(navLit[0] % 5, 0);
    // A reference, not a copy: the checks after the later passes read the lamps as they are then.
    const AutopilotFlags& lamps = pass->state.outputs.autopilot;
    EXPECT_TRUE(lamps.altitudeMode && lamps.headingMode);
    // The tenth pass may or may not be one of the lit ones, so NAV's share comes from its own
    // flag. A run ending on pass 15 counts 3 lamps, one ending on 16 counts 2.
    EXPECT_EQ(pass->state.outputs.modeLampCount(), 2 + lamps.navMode) << "ALT, HDG and a lit NAV counted";
    EXPECT_EQ(mode(), 2);
    EXPECT_TRUE(pass->state.outputs.autopilotTest.apLampOn) << "lit on engagement";
    EXPECT_TRUE(pass->state.handover.apLampHeld);

    setState(0x4000 | kHeadingMode | 0x200);
    runPasses(2);
    EXPECT_TRUE(lamps.navMode) << "steady once captured";
    // The test leaves the ALT, HDG and captured NAV bits in the state word, so it is the mode
    // going to 0 that has to put the lamps out.
    setMode(0);
    runPasses(1);
    EXPECT_FALSE(lamps.altitudeMode || lamps.headingMode || lamps.navMode || lamps.flightDirectorLamp);
    EXPECT_EQ(pass->state.outputs.modeLampCount(), 0);
    EXPECT_FALSE(pass->state.outputs.autopilotTest.apLampOn);
}

// A mode lamp the device refused for a full queue is neither lit nor
// counted; once the queue drained the next pass lights it.
TEST_F(AutopilotPanelTest, AModeLampRefusedByAFullQueueLightsOnceTheQueueDrained) {
    EmulatedPanel& board = startAutopilot();
    setMode(1);
    runPasses(1);
    press(board, BUTTON_AP_ENGAGE);
    runPasses(1);
    // Drops what the board has received so far, so that the one NAV command counted at the end can
    // only come from after this point.
    board.clearCommands();
    const int queued = testing::fillOutputQueue(*devices, board);
    // With nothing queued no command would be refused, and the unlit lamp below would say nothing
    // about a full queue.
    ASSERT_GT(queued, 0);
    // NAV becomes due only now that the queue is full, so the first attempt to light it is already
    // refused.
    setState(0x4000 | 0x200);  // NAV captured
    pass->state.handover.autopilotArmedModes = kNavArmed;
    runPasses(2);
    EXPECT_FALSE(pass->state.outputs.autopilot.navMode) << "refused, so not lit";
    testing::drainOutputQueue(board, queued);
    runPasses(2);
    const auto nav = receivedFor(board, CLASS_INDICATOR, INDICATOR_AUTOPILOT_NAV);
    // Exactly one command: the refused attempts left nothing behind, and the second pass after the
    // drain does not send a lamp that is already lit again.
    ASSERT_EQ(nav.size(), 1u);
    EXPECT_EQ(nav[0].bytes, indicatorCommand(0, INDICATOR_AUTOPILOT_NAV, 1).bytes);
    EXPECT_TRUE(pass->state.outputs.autopilot.navMode);
}

TEST_F(AutopilotPanelTest, TheYokeDisconnectButtonAndManualTrimDisconnect) {
    EmulatedPanel& board = startAutopilot();
    setMode(2);
    runPasses(1);
    inject(board, switchItem(BUTTON_AP_DISCONNECT, 1, 1));
    runPasses(1);
    // The release gets a pass of its own; the single log line below shows that it does not count
    // as another disconnect.
    inject(board, switchItem(BUTTON_AP_DISCONNECT, 0, 1));
    runPasses(1);
    EXPECT_EQ(log.count("AUTOPILOT DISCONNECT PUSHED"), 1);
    EXPECT_EQ(mode(), 1) << "with a flight director it stays on";
    ASSERT_TRUE(eventually([&] { return tones() == 1; }));

    // Another owner flies the autopilot: the button asks for the flight director only.
    sim.datarefs.setInt("AXO/avionics/autopilot/admin/autopilot_owner", 1);
    // The first press left mode 1, so 2 is written again. That it is still 2 afterwards shows that
    // with another owner the button runs the simulator's command and does not change the mode
    // itself.
    setMode(2);
    sim.commands.clearProcessed();
    inject(board, switchItem(BUTTON_AP_DISCONNECT, 1));
    runPasses(1);
    EXPECT_EQ(ran("sim/autopilot/flight_dir_on_only"), 1);
    EXPECT_EQ(mode(), 2);
    // Still the line from the first press: the path for another owner does not log a disconnect.
    EXPECT_EQ(log.count("AUTOPILOT DISCONNECT PUSHED"), 1);
}

TEST_F(AutopilotPanelTest, ControlWheelSteeringHoldsTheSimulatorsCommandWhileHeld) {
    EmulatedPanel& board = startAutopilot();
    inject(board, switchItem(BUTTON_CWS, 1));
    runPasses(1);
    EXPECT_EQ(mode(), 1) << "an autopilot that was off gets the flight director";
    EXPECT_EQ(ran("sim/autopilot/control_wheel_steering"), 1);
    EXPECT_TRUE(pass->state.autopilot.cwsActive);
    // Passes without any new input must keep the command open; it ends on the release and not when
    // the button merely stops reporting changes.
    runPasses(3);
    EXPECT_EQ(processed("sim/autopilot/control_wheel_steering", XPLM_COMMAND_END), 0);
    inject(board, switchItem(BUTTON_CWS, 0));
    runPasses(1);
    EXPECT_EQ(processed("sim/autopilot/control_wheel_steering", XPLM_COMMAND_END), 1);
    EXPECT_FALSE(pass->state.autopilot.cwsActive);
    EXPECT_EQ(pass->state.autopilot.cwsPassCounter, 0);
}

// A command held from a switch ends when the switch's panel is unplugged:
// a removed panel reports no release. Another panel that carries the same
// switch at rest goes first and the command holds; the avionics board stays.
TEST_F(AutopilotPanelTest, ACommandHeldFromAPanelEndsWhenThePanelIsUnplugged) {
    struct Case {
        const char* command;
        // The same switch at its resting position and at the one that begins the command. For the
        // magneto these are 3 and 4, for the others 0 and 1.
        PanelItem rest, held;
        // The mode before the switch moves: 2, the engaged autopilot, for the autopilot trim
        // rocker and 0 for the other rows.
        int mode;
    };
    const Case cases[] = {
        {"sim/flight_controls/pitch_trim_down", switchItem(SWITCH_PITCH_TRIM, 0), switchItem(SWITCH_PITCH_TRIM, 1), 0},
        {"sim/operation/contact_atc", switchItem(BUTTON_PUSH_TO_TALK, 0), switchItem(BUTTON_PUSH_TO_TALK, 1), 0},
        {"sim/autopilot/control_wheel_steering", switchItem(BUTTON_CWS, 0), switchItem(BUTTON_CWS, 1), 0},
        {"sim/autopilot/nose_down", switchItem(SWITCH_AP_TRIM, 0), switchItem(SWITCH_AP_TRIM, 1), 2},
        {"sim/starters/engage_starter_1", switchItem(SWITCH_MAGNETO, 3), switchItem(SWITCH_MAGNETO, 4), 0},
    };
    constexpr std::uint16_t kYoke = 0xC201, kBystander = 0xD00C;  // the bystander has no role
    // Unplugs a panel and runs passes until the log holds one more removal line than before.
    // Comparing with the earlier count matters for the second call of a row, when the line of the
    // first removal is already in the log.
    const auto unplugged = [&](EmulatedPanel& panel) {
        const int removals = log.count("Device Removal: idx:");
        panel.unplug();
        return eventually([&] {
            runPasses(1);
            return log.count("Device Removal: idx:") > removals;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EmulatedPanel& bystander = addPanel(kBystander, {c.rest});
        EmulatedPanel& yoke = addPanel(kYoke, {c.rest});
        leaveOut = {c.rest.item};
        startAutopilot();
        setMode(c.mode);
        runPasses(1);
        inject(yoke, c.held);
        runPasses(1);
        // The command must really have begun, since one that never did would also pass the final
        // check that it is no longer held.
        ASSERT_TRUE(sim.commands.isHeld(c.command));
        ASSERT_TRUE(unplugged(bystander));
        // A release follows a removal within a pass or two, so five passes are enough for a wrong
        // release to show.
        runPasses(5);
        EXPECT_TRUE(sim.commands.isHeld(c.command)) << "held on through another panel's removal";
        ASSERT_TRUE(unplugged(yoke));
        // The pass logs the removal before the device core forgets the
        // panel's positions: the release follows within a pass or two.
        EXPECT_TRUE(eventually([&] {
            runPasses(1);
            return !sim.commands.isHeld(c.command);
        }));
        // Ends the fixture by hand and sets it up again, so that each row gets a fresh start
        // within one test. The panels are removed between the two, and SetUp must come last
        // because the framework calls TearDown once more when the test ends.
        TearDown();
        panels.remove(yoke);
        panels.remove(bystander);
        for (EmulatedPanel* panel : panels.all()) panels.remove(*panel);
        log.clear();
        SetUp();
    }
}

TEST_F(AutopilotPanelTest, ControlWheelSteeringEndsWhenTheAutopilotLosesPowerWhileHeld) {
    EmulatedPanel& board = startAutopilot();
    const char* steering = "sim/autopilot/control_wheel_steering";
    inject(board, switchItem(BUTTON_CWS, 1));
    runPasses(1);
    ASSERT_TRUE(sim.commands.isHeld(steering));
    inject(board, breakerItem(CB_AUTO_PILOT, 1));
    runPasses(2);
    EXPECT_FALSE(sim.commands.isHeld(steering));
    // The button is let go only after the power loss has already ended the command. The END count
    // of 1 below shows that this late release does not end it a second time.
    inject(board, switchItem(BUTTON_CWS, 0));
    runPasses(1);
    EXPECT_FALSE(sim.commands.isHeld(steering));
    EXPECT_EQ(processed(steering, XPLM_COMMAND_END), 1);
    EXPECT_FALSE(pass->state.autopilot.cwsActive);
}

// A press during the self-test is dropped when the test ends: the button
// acts neither then nor on the passes after it.
TEST_F(AutopilotPanelTest, ButtonsPressedDuringTheSelfTestAreDiscardedAtItsEnd) {
    struct Case {
        std::uint16_t button;
        // Null where the mode or the test state shows the effect instead: a TEST that got through
        // would start the test again, and an ENGAGE would change the mode.
        const char* command;  // what the press would run after the test
    };
    const Case cases[] = {{BUTTON_AP_TEST, nullptr}, {BUTTON_AP_HDG, "sim/autopilot/heading"},
                          {BUTTON_AP_ENGAGE, nullptr}};
    EmulatedPanel& board = startAutopilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // From mode 1 an ENGAGE that got through would give 2, so finding 1 at the end proves that
        // the press was dropped.
        setMode(1);
        press(board, BUTTON_AP_TEST);
        runPasses(1);
        ASSERT_EQ(pass->state.handover.autopilotTestState, 2);
        press(board, c.button);
        // State 2 is the running test and 1 the finished one. The limit of 400 passes makes a test
        // that never ends fail at the next ASSERT instead of hanging here.
        for (int i = 0; i < 400 && pass->state.handover.autopilotTestState != 1; ++i) runPasses(1);
        ASSERT_EQ(pass->state.handover.autopilotTestState, 1);
        // Counts only from the end of the test on; a press that was still waiting unread would run
        // its command in the next three passes.
        sim.commands.clearProcessed();
        runPasses(3);
        EXPECT_EQ(pass->state.handover.autopilotTestState, 1) << "the test did not start again";
        EXPECT_EQ(mode(), 1) << "ENGAGE did not act after the test";
        if (c.command) {
            EXPECT_EQ(ran(c.command), 0);
        }
    }
}

TEST_F(AutopilotPanelTest, LosingPowerDisconnectsSilentlyAndRegainingItKeepsTheTestedPanel) {
    EmulatedPanel& board = startAutopilot();
    setMode(2);
    runPasses(1);
    // Value 1 on the breaker takes the power away and 0 gives it back. Unlike the drop from 2 to 1
    // by ENGAGE, this one goes straight to mode 0 and without a tone.
    inject(board, breakerItem(CB_AUTO_PILOT, 1));
    runPasses(2);
    EXPECT_FALSE(pass->state.outputs.autopilot.powered);
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_state"), 4);
    EXPECT_EQ(tones(), 0u);
    EXPECT_FALSE(pass->state.outputs.autopilotTest.apLampOn);
    sim.commands.clearProcessed();
    press(board, BUTTON_AP_HDG);
    runPasses(1);
    EXPECT_EQ(ran("sim/autopilot/heading"), 0) << "an unpowered panel does nothing";

    inject(board, breakerItem(CB_AUTO_PILOT, 0));
    runPasses(2);
    EXPECT_TRUE(pass->state.outputs.autopilot.powered);
    // avionicsBlank puts this state back to 0, but a breaker cycle leaves it at 1, so the buttons
    // work at once without a new self-test.
    EXPECT_EQ(pass->state.handover.autopilotTestState, 1);
    press(board, BUTTON_AP_HDG);
    runPasses(1);
    // The commands were last cleared before the press without power, so a count of 1 also shows
    // that this press was not kept and run when the power came back.
    EXPECT_EQ(ran("sim/autopilot/heading"), 1);
}

}  // namespace
}  // namespace axo
