/*
 * Turns the yoke and autopilot panel buttons into simulator commands and lights the panel lamps
 * from the result. readAutopilotPower has to run before the other two steps, because both act on
 * the power flag it stores. The block keeps its own copy of the autopilot mode and its own record
 * of armed navigation modes beside the simulator's state word, and corrects that record from the
 * simulator while the panel is powered. On a pass of autopilotPanel, one PanelInputs snapshot is
 * read first, changed by the powered steps and the buttons, and used last by the lamps. The panel
 * step ends the whole pass when the self-test reports that it has finished.
 */
#include "simplugin/loop/avionics/AutopilotBlocks.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/menus/PluginMenus.h"

#include <limits>

namespace axo {

namespace {

// Stops at the largest value, since a counter that runs for as long as the plug-in does must not
// overflow a signed integer.
void countUp(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

// The block's copy of the simulator's mode: 0 off, 1 flight director, 2 autopilot engaged. It is
// returned by reference, and setAutopilotMode and disconnectAutopilot below are the functions here
// that assign it.
std::int32_t& modeCopy(FlightPass& pass) { return pass.state.controls.autopilotMode; }
// The panel's own record of what its buttons selected (NAV, approach, back course). It is separate
// from the simulator's state word, which reports what is armed or captured.
std::uint32_t& armedModes(FlightPass& pass) { return pass.state.handover.autopilotArmedModes; }
void once(SimCommand& command) { command.oneTimeCommand(); }

// --- yoke buttons -------------------------------------------------------------

// A disconnect press the rest of the block acts on (the other owner's
// autopilot takes it as "flight director only").
bool disconnectPressed(FlightPass& pass) {
    // Without the menus, or with the yoke-button option not at 1, the switches are not even read.
    if (!pass.context.menus || pass.context.menus->value(SingleMenu::YokeButton) != 1) return false;
    bool press = false;
    // Both selectors are read even when the first already has a press. Only a change to a non-zero
    // position counts, so letting go does nothing.
    for (std::uint8_t selector = 0; selector < 2; ++selector) {
        const SwitchReading button = readSwitch(pass, selector, BUTTON_AP_DISCONNECT);
        if (button.changed() && button.position != 0) press = true;
    }
    if (!press) return false;
    if (pass.state.frame.autopilotOwner == 1) {
        once(boundCommand<"sim/autopilot/flight_dir_on_only">(pass.bindings()));
        return false;
    }
    debugMessage("AUTOPILOT DISCONNECT PUSHED");
    return true;
}

// The motor event arrives as a button on selector 0. That it changed is enough; the press count is
// not used.
bool trimMotorStopped(FlightPass& pass) {
    std::uint8_t presses = 0;
    return pass.devices().getDigitalControlAsAButton(0, EVENT_MOTOR_STOPPED_UNEXPECTEDLY, presses) == kChanged;
}

// Three things disconnect an engaged autopilot: manual trim in this pass, the yoke button, or a
// stopped trim motor. The motor event is not looked at when the button was pressed, as the outcome
// is the same.
void disconnectWhileEngaged(FlightPass& pass, bool press) {
    if (modeCopy(pass) != 2) return;
    ControlsState& controls = pass.state.controls;
    const bool manualTrim = controls.pitchTrim.actedThisPass && controls.pitchTrim.lastDirection != 0;
    const bool stopped = !press && trimMotorStopped(pass);
    if (!manualTrim && !press && !stopped) return;
    // The last sent position is brought level with the target in all three cases, but the trim
    // wheel is given the preset only for a press or a stopped motor. With manual trim alone the
    // pilot is moving the wheel, so no preset is sent.
    if (controls.trimTarget != controls.trimPositionSent) {
        controls.trimPositionSent = controls.trimTarget;
        if (press || stopped) pass.devices().setElevatorTrimPreset(0, controls.trimTarget);
    }
    disconnectAutopilot(pass, flightDirectorPresent(pass), true);
}

// Used both for a normal release and for steering cut off by lost power or a lost panel. The
// command was begun and held, so it has to be ended here or the simulator would go on steering.
void endControlWheelSteering(FlightPass& pass) {
    AutopilotState& ap = pass.state.autopilot;
    ap.cwsActive = 0;
    ap.cwsPassCounter = 0;
    ap.cwsSource.clear();
    boundCommand<"sim/autopilot/control_wheel_steering">(pass.bindings()).endCommand();
}

void controlWheelSteering(FlightPass& pass) {
    AutopilotState& ap = pass.state.autopilot;
    const bool gateOpen = flightDirectorPresent(pass) && pass.state.outputs.autopilot.powered;
    // Steering begun before the autopilot lost power (or its panel) ends
    // now: the release would not be seen while the gate is closed.
    if (ap.cwsActive && (!gateOpen || ap.cwsSource.lostIn(pass.devices(), pass.state.frame.goneSlots)))
        endControlWheelSteering(pass);
    // This return comes after the forced end above, so steering also ends when the flight director
    // is gone.
    if (!flightDirectorPresent(pass)) return;
    countUp(ap.cwsPassCounter);
    // The buttons are read before the gate is applied, so a change made without power is read and
    // then ignored.
    const SwitchReading buttons[2] = {readSwitch(pass, 0, BUTTON_CWS), readSwitch(pass, 1, BUTTON_CWS)};
    if (!(buttons[0].changed() || buttons[1].changed()) || !gateOpen) return;
    bool held = false;
    HeldCommandSource source;
    // Only selectors that went down in this pass are added, so the source names the buttons that
    // began the steering. The lost-panel test above relies on that.
    for (std::uint8_t selector = 0; selector < 2; ++selector) {
        if (!buttons[selector].changed() || buttons[selector].position == 0) continue;
        held = true;
        source.add(pass.devices(), selector, BUTTON_CWS);
    }
    if (held && !ap.cwsActive) {
        ap.cwsSource = source;
        // From mode 0, steering first brings up the flight director; an engaged autopilot keeps
        // its mode.
        if (modeCopy(pass) == 0 && pass.state.frame.autopilotOwner == 0) setAutopilotMode(pass, 1);
        ap.cwsPassCounter = 0;
        ap.cwsActive = 1;
        boundCommand<"sim/autopilot/control_wheel_steering">(pass.bindings()).beginCommand();
    } else if (!held && ap.cwsActive) {
        endControlWheelSteering(pass);
    }
}

// --- panel: what the step reads first ----------------------------------------

struct PanelInputs {
    std::int32_t state = 0;
    bool apTestLit = false;
    bool trimLit = false;
    bool flightDirector = false;
    bool backCourse = false;
    // Stays kAbsent unless the yaw damper button was read, which happens only with power. The
    // engage button uses it to tell whether the panel has that button.
    int yawDamperResult = kAbsent;
};

std::int32_t readState(FlightPass& pass) {
    return boundInt<"sim/cockpit/autopilot/autopilot_state">(pass.bindings()).getInt();
}

PanelInputs readPanelInputs(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    PanelInputs in;
    in.state = readState(pass);
    // Older simulators have no AP test lamp; the AP lamp then follows the mode.
    if (pass.context.simulatorVersion >= 9410)
        in.apTestLit = boundInt<"sim/cockpit/warnings/autopilot_test_ap_lit">(b).getInt() != 0;
    // The trim lamp is also lit while the self-test state is still 0.
    in.trimLit = boundInt<"sim/cockpit/warnings/autopilot_test_trim_lit">(b).getInt() != 0 ||
                 pass.state.handover.autopilotTestState == 0;
    in.flightDirector = boundInt<"sim/cockpit2/annunciators/flight_director">(b).getInt() != 0;
    in.backCourse = boundInt<"sim/cockpit/autopilot/backcourse_on">(b).getInt() != 0;
    return in;
}

// The G1000's own altitude capture: the armed bit follows the vertical modes.
void followG1000AltitudeArm(FlightPass& pass, PanelInputs& in) {
    if (pass.context.g1000Type != 6) return;
    // A vertical mode without the armed bit gets the bit added; the armed bit alone within mask
    // 0x70 is removed. In the remaining cases nothing is written. The edited word stays in the
    // snapshot, so the later steps of this pass see it too.
    if (!(in.state & kAltitudeArmed) && (in.state & kVerticalSpeedModes)) {
        in.state |= kAltitudeArmed;
    } else if ((in.state & 0x70) == kAltitudeArmed) {
        in.state &= ~kAltitudeArmed;
    } else {
        return;
    }
    boundInt<"sim/cockpit/autopilot/autopilot_state">(pass.bindings()).setInt(in.state);
}

void toggleYawDamper(FlightPass& pass, PanelInputs& in) {
    std::uint8_t presses = 0;
    in.yawDamperResult = pass.devices().getDigitalControlAsAButton(0, BUTTON_AP_YAW_DAMPER, presses);
    // An even number of presses since the last read cancels out: two leave the damper as it was,
    // three toggle it once.
    if (in.yawDamperResult != kChanged || !(presses & 1)) return;
    AutopilotState& ap = pass.state.autopilot;
    if (ap.yawDamperOn) {
        once(boundCommand<"sim/systems/yaw_damper_off">(pass.bindings()));
        ap.yawDamperOn = 0;
    } else {
        once(boundCommand<"sim/systems/yaw_damper_on">(pass.bindings()));
        ap.yawDamperOn = 1;
    }
}

// Kept for the button handlers, which decide on the vertical speed mode from this memory and not
// from the snapshot.
void takeStateMemories(FlightPass& pass, std::int32_t state) {
    pass.state.autopilot.altitudeArmed = (state & kAltitudeArmed) ? 1 : 0;
    pass.state.autopilot.vsMode = (state & kVerticalSpeedMode) ? 1 : 0;
}

// Steps 1-3 of the panel: the self-test's result, or kContinue.
PassFlow poweredPanel(FlightPass& pass, PanelInputs& in) {
    followG1000AltitudeArm(pass, in);
    toggleYawDamper(pass, in);
    std::uint32_t& armed = armedModes(pass);
    // The panel's record must not outlive the simulator's modes. Back course is dropped when the
    // simulator no longer has it on, NAV and approach when nothing is armed or captured.
    if (!in.backCourse) armed &= ~kBackCourseSelected;
    if (!(in.state & kNavArmedOrCaptured)) armed &= ~(kNavArmed | kApproachArmed);
    takeStateMemories(pass, in.state);
    std::int32_t& test = pass.state.handover.autopilotTestState;
    // The test takes its present state and returns the next one. On the finishing pass the state
    // is set to 1, which opens the panel from the next pass on; the buttons and lamps of this pass
    // are skipped.
    test = runAutopilotTest(pass, test);
    if (test != kTestFinished) return PassFlow::kContinue;
    test = 1;
    debugMessage("@@@@@@@@ AP_TEST_STATE_FINISHED RETURN. @@@@@@@@");
    return PassFlow::kEndPass;
}

// --- panel buttons -------------------------------------------------------------

bool noFlightDirector(const FlightPass& pass) { return !flightDirectorPresent(pass); }
// These helpers look at the lamps as last shown. panelLamps runs after the buttons, so a button is
// judged by what the pilot saw when pressing it.
bool altLamp(const FlightPass& pass) { return pass.state.outputs.autopilot.altitudeMode != 0; }
bool armLamp(const FlightPass& pass) { return pass.state.outputs.altitudeSelector.armLamp != 0; }
std::int32_t modeLampCount(const FlightPass& pass) { return pass.state.outputs.modeLampCount(); }
bool showingVerticalSpeed(FlightPass& pass) {
    return boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(pass.bindings()).getInt() != 0;
}
// A button that would leave an autopilot without flight director with no
// mode disconnects it instead.
bool leavesNoMode(const FlightPass& pass, std::int32_t maxCount) {
    // The altitude arm lamp must be lit as well. The limit is the number of mode lamps that may be
    // lit before the press, counting the one about to go out.
    return noFlightDirector(pass) && modeLampCount(pass) <= maxCount && armLamp(pass);
}
// The state passed in was read before the approach command of the same press was sent, so it still
// shows the capture that the press is ending.
void holdAltitudeWhenCapturing(FlightPass& pass, std::int32_t state) {
    if (altLamp(pass) && (state & kNavCaptured)) once(boundCommand<"sim/autopilot/altitude_hold">(pass.bindings()));
}
// The same command arms and cancels the mode, so it may be sent from here only while the approach
// bit is set. Sending it and clearing the bit belong together; cancelNav works the same way.
void cancelApproach(FlightPass& pass) {
    once(boundCommand<"sim/autopilot/approach">(pass.bindings()));
    armedModes(pass) &= ~kApproachArmed;
}
void cancelNav(FlightPass& pass) {
    once(boundCommand<"sim/autopilot/NAV">(pass.bindings()));
    armedModes(pass) &= ~kNavArmed;
}
// The display is taken off vertical speed and the altitude memory is cleared, so no trace of the
// vertical mode stays behind after the disconnect.
void disconnectLeavingAltitude(FlightPass& pass) {
    boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(pass.bindings()).setInt(0);
    disconnectAutopilot(pass, false, true);
    pass.state.autopilot.altitudeArmed = 0;
}

// The mode is copied first because the disconnect overwrites it. From mode 0 the call is (true,
// false), from 1 it is (false, false), from 2 it is (true, true): the tone is asked for only when
// an engaged autopilot is dropped.
void flightDirectorButton(FlightPass& pass, PanelInputs&) {
    AutopilotState& ap = pass.state.autopilot;
    const std::int32_t mode = modeCopy(pass);
    if (mode == 1 && ap.vsMode) {
        ap.vsMode = 0;
        runVerticalSpeedCommand(pass, showingVerticalSpeed(pass));
    }
    disconnectAutopilot(pass, mode != 1, mode == 2);
}

// Pressing it in mode 2 disconnects. Otherwise it engages from mode 1, or from mode 0 if the
// aircraft does not need the flight director for its servos.
void engageButton(FlightPass& pass, PanelInputs& in) {
    AutopilotState& ap = pass.state.autopilot;
    const std::int32_t mode = modeCopy(pass);
    if (mode == 2) {
        if (noFlightDirector(pass) && ap.vsMode) runVerticalSpeedCommand(pass, showingVerticalSpeed(pass));
        disconnectAutopilot(pass, flightDirectorPresent(pass), true);
        // The disconnect may have changed the simulator's modes, and the buttons later in the
        // table work on this word in the same pass.
        in.state = readState(pass);
        takeStateMemories(pass, in.state);
    } else if (mode == 1 ||
               boundInt<"sim/aircraft/systems/fdir_needed_to_engage_servos">(pass.bindings()).getInt() == 0) {
        setAutopilotMode(pass, 2);
        // Engaging also switches the yaw damper on, provided the panel has its button and it is
        // off.
        if (in.yawDamperResult != kAbsent && !ap.yawDamperOn) {
            once(boundCommand<"sim/systems/yaw_damper_on">(pass.bindings()));
            ap.yawDamperOn = 1;
        }
    }
}

void altitudeButton(FlightPass& pass, PanelInputs& in) {
    SimCommand& hold = boundCommand<"sim/autopilot/altitude_hold">(pass.bindings());
    // Altitude is the last mode lit and there is no flight director to fall back on, so switching
    // it off also disconnects.
    if (noFlightDirector(pass) && modeLampCount(pass) <= 1 && altLamp(pass)) {
        once(hold);
        disconnectAutopilot(pass, false, true);
        return;
    }
    // Going to altitude hold from a captured approach first cancels the lateral modes the panel
    // had selected, so its record matches what is flown.
    if (!altLamp(pass) && (in.state & kNavAndGlideSlopeCaptured) == kNavAndGlideSlopeCaptured) {
        if (armedModes(pass) & kApproachArmed) cancelApproach(pass);
        if (armedModes(pass) & kNavArmed) cancelNav(pass);
    }
    once(hold);
}

// Like the altitude button, it disconnects when heading is being switched off and would leave no
// mode. The heading command goes out last otherwise, after a captured approach or NAV has been
// cancelled.
void headingButton(FlightPass& pass, PanelInputs& in) {
    SimCommand& heading = boundCommand<"sim/autopilot/heading">(pass.bindings());
    const bool hdgLamp = pass.state.outputs.autopilot.headingMode != 0;
    if (leavesNoMode(pass, 2) && hdgLamp) {
        once(heading);
        disconnectAutopilot(pass, false, true);
        return;
    }
    if (!hdgLamp && (in.state & kNavCaptured)) {
        if (armedModes(pass) & kApproachArmed) {
            cancelApproach(pass);
            if (altLamp(pass)) once(boundCommand<"sim/autopilot/altitude_hold">(pass.bindings()));
        }
        if (armedModes(pass) & kNavArmed) cancelNav(pass);
    }
    once(heading);
}

// NAV replaces approach and back course. With approach and back course recorded, the press cancels
// approach, sends NAV and leaves the NAV bit alone in the record. A second press clears it and may
// disconnect.
void navButton(FlightPass& pass, PanelInputs& in) {
    std::uint32_t& armed = armedModes(pass);
    if (armed & kApproachArmed) {
        cancelApproach(pass);
        holdAltitudeWhenCapturing(pass, in.state);
    }
    once(boundCommand<"sim/autopilot/NAV">(pass.bindings()));
    if (armed & kNavArmed) {
        armed &= ~kNavArmed;
        if (leavesNoMode(pass, 2)) disconnectLeavingAltitude(pass);
    } else {
        armed = (armed & ~(kApproachArmed | kBackCourseSelected)) | kNavArmed;
    }
}

void approachButton(FlightPass& pass, PanelInputs& in) {
    std::uint32_t& armed = armedModes(pass);
    // NAV is cancelled before approach is sent. Unlike the NAV button, this one leaves the back
    // course bit as it is.
    if (armed & kNavArmed) cancelNav(pass);
    once(boundCommand<"sim/autopilot/approach">(pass.bindings()));
    if (armed & kApproachArmed) {
        armed &= ~kApproachArmed;
        holdAltitudeWhenCapturing(pass, in.state);
        if (leavesNoMode(pass, 2)) disconnectLeavingAltitude(pass);
    } else {
        armed = (armed & ~kNavArmed) | kApproachArmed;
    }
}

// Back course needs approach beneath it. With nothing recorded, the first press sets both bits and
// sends approach, then back_course. A second press clears the back course bit, sends back_course
// alone and leaves approach armed.
void backCourseButton(FlightPass& pass, PanelInputs& in) {
    std::uint32_t& armed = armedModes(pass);
    armed ^= kBackCourseSelected;
    if (armed & kBackCourseSelected) armed &= ~kNavArmed;
    if (!(armed & kApproachArmed)) {
        armed |= kApproachArmed;
        once(boundCommand<"sim/autopilot/approach">(pass.bindings()));
        holdAltitudeWhenCapturing(pass, in.state);
    }
    once(boundCommand<"sim/autopilot/back_course">(pass.bindings()));
}

bool withFlightDirector(FlightPass& pass) { return flightDirectorPresent(pass); }
// Engaging has to wait until the self-test state has left 0.
bool testedOnce(FlightPass& pass) { return pass.state.handover.autopilotTestState != 0; }
bool hsiNotOnGps(FlightPass& pass) {
    return boundInt<"sim/cockpit2/radios/actuators/HSI_source_select_pilot">(pass.bindings()).getInt() != 2;
}

struct PanelButton {
    std::uint16_t item;
    bool (*enabled)(FlightPass&);  // null: always read
    void (*press)(FlightPass&, PanelInputs&);
};
// Handlers run in this order within a pass, and each sees what the earlier ones did to the
// snapshot and the armed record. Changing the order changes what two presses in one pass do.
constexpr PanelButton kPanelButtons[] = {
    {BUTTON_AP_FD, withFlightDirector, flightDirectorButton},
    {BUTTON_AP_ENGAGE, testedOnce, engageButton},
    {BUTTON_AP_ALTITUDE, nullptr, altitudeButton},
    {BUTTON_AP_HDG, nullptr, headingButton},
    {BUTTON_AP_NAV, nullptr, navButton},
    {BUTTON_AP_APR, nullptr, approachButton},
    {BUTTON_AP_BC, hsiNotOnGps, backCourseButton},
};

void unpoweredPanel(FlightPass& pass, const PanelInputs& in) {
    takeStateMemories(pass, in.state);
    // A press on the dead panel is dropped, not kept for when power returns.
    for (const PanelButton& button : kPanelButtons) pressed(pass, 0, button.item);
    // Blanking and disconnecting are done once, on the pass where the power went; on later dark
    // passes only the presses are dropped.
    if (!pass.state.autopilot.powerChanged) return;
    // The blanks ask for a refresh the dark panel does not need; a refresh
    // already pending stays.
    std::int32_t& refresh = pass.state.frame.refreshCounter;
    const std::int32_t pending = refresh;
    blankGroup(pass, kGroupAutopilot);
    blankGroup(pass, kGroupAltitudeSelector);
    disconnectAutopilot(pass, false, false);
    refresh = pending;
}

// --- panel lamps -------------------------------------------------------------

struct ModeLamp {
    std::uint8_t AutopilotFlags::*flag;
    std::uint16_t item;
};
// The order must match the list of wanted states in panelLamps, which is paired with this table by
// index. followModeChange also expects the flight director first.
constexpr ModeLamp kModeLamps[] = {
    {&AutopilotFlags::flightDirectorLamp, INDICATOR_AUTOPILOT_FD},
    {&AutopilotFlags::altitudeMode, INDICATOR_AUTOPILOT_ALT},
    {&AutopilotFlags::headingMode, INDICATOR_AUTOPILOT_HDG},
    {&AutopilotFlags::glideSlopeMode, INDICATOR_AUTOPILOT_GS},
    {&AutopilotFlags::navMode, INDICATOR_AUTOPILOT_NAV},
    {&AutopilotFlags::approachMode, INDICATOR_AUTOPILOT_APR},
    {&AutopilotFlags::backCourseMode, INDICATOR_AUTOPILOT_BC},
    {&AutopilotFlags::yawDamperMode, INDICATOR_AUTOPILOT_YD},
};
constexpr std::size_t kModeLampCount = std::size(kModeLamps);

void showModeLamp(FlightPass& pass, const ModeLamp& lamp, bool on) {
    setLamp(pass, pass.state.outputs.autopilot.*(lamp.flag), lamp.item, on);
}

// An armed lateral mode: steady once captured, else lit one pass in five.
bool armedModeLit(FlightPass& pass, std::int32_t state, std::uint32_t bit) {
    if (!(armedModes(pass) & bit) || !(state & kNavArmedOrCaptured)) return false;
    // Armed but not captured, the lamp is lit on passes 10 and 15 and dark on 11 to 14, which
    // makes it flash.
    return (state & kNavCaptured) || pass.state.frame.passCounter % 5 == 0;
}

void showApLamp(FlightPass& pass, bool on) {
    setLamp(pass, pass.state.outputs.autopilotTest.apLampOn, INDICATOR_AUTOPILOT_AP, on);
}

// The AP lamp follows the simulator's test lamp unless this panel lit it on
// engagement.
void followApTestLamp(FlightPass& pass, const PanelInputs& in, std::int32_t mode) {
    if (pass.context.simulatorVersion < 9410 || pass.state.handover.autopilotTestState == 0) return;
    std::uint8_t& held = pass.state.handover.apLampHeld;
    // The autopilot has just fallen from engaged to flight director. This compares with the mode
    // of the previous pass, so it must run before followModeChange stores the new one.
    const bool dropped = pass.state.controls.lastAutopilotMode == 2 && mode == 1;
    // While the lamp is held by an engagement, the test lamp has no say until the mode goes to 0
    // or falls from 2 to 1. On the pass of that fall the lamp is put out.
    if (held && mode != 0 && !dropped) return;
    if (in.apTestLit && dropped) held = 0;
    showApLamp(pass, in.apTestLit && !dropped);
}

void followModeChange(FlightPass& pass, std::int32_t mode) {
    ControlsState& controls = pass.state.controls;
    // Acts on a change only, so the AP lamp is not rewritten on every pass and followApTestLamp
    // can control it in between.
    if (mode == controls.lastAutopilotMode) return;
    const ModeLamp& fd = kModeLamps[0];
    if (mode == 1 || mode == 2) {
        showModeLamp(pass, fd, flightDirectorPresent(pass));
        showApLamp(pass, mode == 2);
        if (mode == 2) pass.state.handover.apLampHeld = 1;
    } else if (mode == 0) {
        showModeLamp(pass, fd, false);
        showApLamp(pass, false);
    }
    controls.lastAutopilotMode = mode;
    pass.state.outputs.autopilot.autopilotMode = mode;
}

void panelLamps(FlightPass& pass, const PanelInputs& in) {
    // Read again because the buttons may have sent commands since the snapshot was taken.
    const std::int32_t state = readState(pass);
    const std::int32_t mode = modeCopy(pass);
    const bool engaged = mode != 0;
    const std::uint32_t armed = armedModes(pass);
    const bool captured = (state & kNavAndGlideSlopeCaptured) == kNavAndGlideSlopeCaptured;
    // Altitude stays dark while the selector's capture lamp is lit. Glide slope needs approach to
    // be the only recorded bit, so selecting back course puts it out even with both captures
    // present.
    const bool wanted[kModeLampCount] = {
        in.flightDirector,
        engaged && (state & kAltitudeHoldCaptured) && !pass.state.outputs.altitudeSelector.captureLamp,
        engaged && (state & kHeadingMode),
        engaged && armed == kApproachArmed && captured,
        engaged && armedModeLit(pass, state, kNavArmed),
        engaged && armedModeLit(pass, state, kApproachArmed),
        engaged && (armed & kBackCourseSelected) && (state & kNavArmedOrCaptured) && in.backCourse,
        pass.state.autopilot.yawDamperOn != 0,
    };
    for (std::size_t i = 0; i < kModeLampCount; ++i) showModeLamp(pass, kModeLamps[i], wanted[i]);
    setLamp(pass, pass.state.outputs.autopilotTest.trimLampOn, INDICATOR_AUTOPILOT_TRIM, in.trimLit);
    // This order matters: followModeChange overwrites the last mode that followApTestLamp compares
    // with, and on a mode change it has the final word on the AP lamp.
    followApTestLamp(pass, in, mode);
    followModeChange(pass, mode);
}

bool panelActs(FlightPass& pass) {
    const std::int32_t test = pass.state.handover.autopilotTestState;
    // With the test state at 0 the panel works only if there is a flight director; a state other
    // than 0 or 1 keeps the buttons and normal lamps off.
    return pass.state.outputs.autopilot.powered && (test == 1 || (test == 0 && flightDirectorPresent(pass)));
}

}  // namespace

// Writes the simulator and the copy together, so later steps of the same pass already see the new
// mode.
void setAutopilotMode(FlightPass& pass, std::int32_t mode) {
    boundInt<"sim/cockpit/autopilot/autopilot_mode">(pass.bindings()).setInt(mode);
    modeCopy(pass) = mode;
}

// The mode after a disconnect is whatever autopilotDisconnect returns, which need not be 0.
void disconnectAutopilot(FlightPass& pass, bool engage, bool tone) {
    modeCopy(pass) = autopilotDisconnect(pass, engage, tone);
}

bool flightDirectorPresent(const FlightPass& pass) { return pass.state.outputs.autopilot.flightDirectorPresent != 0; }

void runVerticalSpeedCommand(FlightPass& pass, bool showingVerticalSpeed) {
    PluginBindings& b = pass.bindings();
    once(showingVerticalSpeed ? boundCommand<"sim/autopilot/vertical_speed_pre_sel">(b)
                              : boundCommand<"sim/autopilot/vertical_speed">(b));
}

PassFlow readAutopilotPower(FlightPass& pass) {
    const NodePower power = nodePower(pass, CB_AUTO_PILOT);
    pass.state.outputs.autopilot.powered = power.powered;
    pass.state.autopilot.powerChanged = power.changed ? 1 : 0;
    return PassFlow::kContinue;
}

PassFlow yokeAutopilotButtons(FlightPass& pass) {
    // The disconnect comes first, so control wheel steering pressed in the same pass sees the mode
    // it left behind.
    disconnectWhileEngaged(pass, disconnectPressed(pass));
    controlWheelSteering(pass);
    return PassFlow::kContinue;
}

PassFlow autopilotPanel(FlightPass& pass) {
    PanelInputs in = readPanelInputs(pass);
    if (pass.state.outputs.autopilot.powered) {
        if (poweredPanel(pass, in) == PassFlow::kEndPass) return PassFlow::kEndPass;
    } else {
        unpoweredPanel(pass, in);
    }
    if (!panelActs(pass)) return PassFlow::kContinue;
    for (const PanelButton& button : kPanelButtons) {
        // A button that is not enabled is not read at all, unlike on the dead panel, where presses
        // are read and dropped.
        if (button.enabled && !button.enabled(pass)) continue;
        if (pressed(pass, 0, button.item)) button.press(pass, in);
    }
    // The lamps come last so that they show the effect of this pass's buttons.
    panelLamps(pass, in);
    return PassFlow::kContinue;
}

}  // namespace axo
