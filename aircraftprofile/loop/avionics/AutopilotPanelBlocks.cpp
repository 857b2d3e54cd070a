/*
 * Runs the autopilot panel and the altitude preselector, turning buttons, knobs and the
 * simulator's state word into commands, lamps and displays. autopilotPanel goes first in a pass:
 * it recounts the lit mode lamps, advances the self-test, handles the mode buttons and sends the
 * lamps. altitudePreselector then works only when the self-test state is 1. Both share the
 * autopilot mode (0 off, 1 flight director, 2 servos engaged) and the lamp count, which decides
 * whether releasing a mode leaves anything to fly. Disconnects go through disconnect(), which
 * keeps the panel's armed bits and the held flags in step.
 */
#include "aircraftprofile/loop/avionics/AutopilotPanelBlocks.h"

#include "aircraftprofile/loop/avionics/AutopilotLink.h"
#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/avionics/AvionicsState.h"
#include "aircraftprofile/loop/avionics/RadioBlocks.h"
#include "aircraftprofile/loop/avionics/KnobArithmetic.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/base/AXODebug.h"
#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/sound/SoundFiles.h"
#include "simplugin/sound/SoundPlayer.h"

#include <algorithm>

namespace axo::plovane {

namespace {

constexpr int kTestBeepPlayer = 1, kDisconnectPlayer = 2, kAltitudeAlertPlayer = 3;

// The values index both the sent lamps and kModeLampItems, so the two lists must keep the same
// order; kModeLamps is their length.
enum ModeLamp : std::size_t { kAlt, kHdg, kGs, kNav, kApr, kBc, kYd, kTrim, kModeLamps };
struct ModeLampItem {
    std::uint16_t item;
    bool counted;  // among the mode lamps the disconnect rules count
};
constexpr ModeLampItem kModeLampItems[kModeLamps] = {
    {INDICATOR_AUTOPILOT_ALT, true}, {INDICATOR_AUTOPILOT_HDG, true}, {INDICATOR_AUTOPILOT_GS, false},
    {INDICATOR_AUTOPILOT_NAV, true}, {INDICATOR_AUTOPILOT_APR, true}, {INDICATOR_AUTOPILOT_BC, false},
    {INDICATOR_AUTOPILOT_YD, false}, {INDICATOR_AUTOPILOT_TRIM, false},
};

AutopilotState& panel(PlovanePass& pass) { return pass.state.autopilot; }
std::int32_t& lampCount(PlovanePass& pass) { return pass.state.autopilot.modeLampCount; }
bool lit(PlovanePass& pass, ModeLamp lamp) { return panel(pass).lamps[lamp] != 0; }
bool armLampLit(PlovanePass& pass) { return pass.state.autopilot.outputs.altitudeSelector.armLamp != 0; }
bool vsLampLit(PlovanePass& pass) { return pass.state.autopilot.outputs.altitudeSelector.vsLamp != 0; }

void indicator(PlovanePass& pass, std::uint16_t item, bool on) {
    if (on) {
        pass.devices().turnOnIndicator(0, 0, item);
    } else {
        pass.devices().turnOffIndicator(0, 0, item);
    }
}

// Sends a lamp only when it changes and moves the count by one with it, so the count matches the
// lit lamps within the pass.
void setModeLamp(PlovanePass& pass, ModeLamp lamp, bool on) {
    std::uint8_t& sent = panel(pass).lamps[lamp];
    if ((sent != 0) == on) return;
    sent = on ? 1 : 0;
    indicator(pass, kModeLampItems[lamp].item, on);
    if (kModeLampItems[lamp].counted) lampCount(pass) += on ? 1 : -1;
}

std::int32_t stateWord(PlovanePass& pass) {
    return boundInt<"sim/cockpit/autopilot/autopilot_state">(pass.bindings()).getInt();
}

void command(SimCommand& command) { command.oneTimeCommand(); }

// The modes the panel holds, as the loop's disconnect (also the yoke's)
// re-commands them.
void shareHeldModes(PlovanePass& pass) {
    AutopilotState& ap = panel(pass);
    ap.navArmed = (ap.lateralArm & kArmNav) ? 1 : 0;
    ap.approachArmed = (ap.lateralArm & kArmApproach) ? 1 : 0;
    // Taken from the lamps as last sent, not from the simulator's state word.
    ap.altitudeHoldActive = lit(pass, kAlt) ? 1 : 0;
    ap.altitudeArmed = armLampLit(pass) ? 1 : 0;
}

// A disconnect elsewhere in the pass (the yoke) cleared the held modes.
void takeHeldModes(PlovanePass& pass) {
    AutopilotState& ap = panel(pass);
    // Flags only ever clear bits here. A flag that is set never arms a mode by itself.
    if (!ap.navArmed) ap.lateralArm &= ~kArmNav;
    if (!ap.approachArmed) ap.lateralArm &= ~kArmApproach;
}

int disconnect(PlovanePass& pass, bool engage, bool withTone) {
    // The flags must be current before the call, which acts on them, and must be taken back after
    // it; otherwise the next shareHeldModes would set again what the disconnect cleared.
    shareHeldModes(pass);
    const int mode = autopilotDisconnect(pass, engage, withTone);
    takeHeldModes(pass);
    autopilotMode(pass) = mode;
    return mode;
}

void disconnectTone(PlovanePass& pass) {
    if (SoundPlayer* tone = pass.player(kDisconnectPlayer)) tone->playOnce(sounds::kAutopilotDisconnect);
}

void verticalSpeedCommand(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    if (boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(b).getInt() != 0) {
        command(boundCommand<"sim/autopilot/vertical_speed_pre_sel">(b));
    } else {
        command(boundCommand<"sim/autopilot/vertical_speed">(b));
    }
}

// Commands altitude hold again where releasing a lateral mode drops it.
void holdAltitudeAgain(PlovanePass& pass, std::int32_t state) {
    // Needed only while a lateral mode is captured and the ALT lamp is lit; in other cases no
    // command is sent.
    if (lit(pass, kAlt) && (state & kNavCaptured)) command(boundCommand<"sim/autopilot/altitude_hold">(pass.bindings()));
}

void releaseApproach(PlovanePass& pass, std::int32_t state, bool holdAgain) {
    // The mode commands are handled as toggles here, so sending one for a mode that is not armed
    // would arm it instead of releasing it.
    if (!(panel(pass).lateralArm & kArmApproach)) return;
    command(boundCommand<"sim/autopilot/approach">(pass.bindings()));
    panel(pass).lateralArm &= ~kArmApproach;
    if (holdAgain) holdAltitudeAgain(pass, state);
}

void releaseNav(PlovanePass& pass) {
    if (!(panel(pass).lateralArm & kArmNav)) return;
    command(boundCommand<"sim/autopilot/NAV">(pass.bindings()));
    panel(pass).lateralArm &= ~kArmNav;
}

// Without a flight director a second press of an armed lateral mode while
// the preselector holds the altitude gives the aircraft back.
void lateralDisconnect(PlovanePass& pass) {
    // The ARM lamp is itself in the count, so a limit of 2 means ARM and at most one other mode.
    // With ARM, NAV and HDG lit the count is 3 and the autopilot stays on.
    if (hasFlightDirector(pass) || lampCount(pass) > 2 || !armLampLit(pass)) return;
    boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(pass.bindings()).setInt(0);
    disconnect(pass, false, true);
}

void flightDirectorButton(PlovanePass& pass, std::int32_t state) {
    const int mode = autopilotMode(pass);
    // Vertical speed is toggled while the mode is still 1, before the disconnect below changes it.
    if (mode == 1 && (state & kVerticalSpeedMode)) verticalSpeedCommand(pass);
    if (mode == 0) {
        disconnect(pass, true, false);
    } else if (mode == 1) {
        disconnect(pass, false, false);
    } else {
        // From engaged servos the button steps down to the flight director, not to off. The tone
        // is played separately because the call is made without one.
        disconnect(pass, true, false);
        disconnectTone(pass);
    }
}

void engageButton(PlovanePass& pass, std::int32_t& state) {
    BaronBindings& b = pass.bindings();
    if (autopilotMode(pass) == 2) {
        if (!hasFlightDirector(pass) && pass.state.altitudeSelector.verticalSpeedFlag) verticalSpeedCommand(pass);
        // With a flight director the mode drops from 2 to 1, without one to 0.
        disconnect(pass, hasFlightDirector(pass), true);
        // The disconnect may change the simulator's word, and the buttons handled later in this
        // pass use the same variable.
        state = stateWord(pass);
        return;
    }
    // Where the aircraft needs the flight director first, the servos engage only from mode 1; from
    // mode 0 the press does nothing.
    if (autopilotMode(pass) != 1 && boundInt<"sim/aircraft/systems/fdir_needed_to_engage_servos">(b).getInt() != 0)
        return;
    boundInt<"sim/cockpit/autopilot/autopilot_mode">(b).setInt(2);
    autopilotMode(pass) = 2;
    // Engaging brings the yaw damper along if the board has its button. A damper that is already
    // on gets no second command.
    if (pass.devices().isItemSupported(CLASS_DIGITAL_CONTROL, 0, BUTTON_AP_YAW_DAMPER) && !panel(pass).yawDamperOn) {
        panel(pass).yawDamperOn = 1;
        command(boundCommand<"sim/systems/yaw_damper_on">(b));
    }
}

void altitudeButton(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    // Without a flight director, ALT lit with a count of 1 is the last mode, and releasing it
    // disconnects. With HDG lit too the count is 2 and only altitude hold is toggled.
    if (hasFlightDirector(pass) || lampCount(pass) > 1 || !lit(pass, kAlt)) {
        // Altitude hold takes over from a captured glide slope, so the approach and NAV modes that
        // lead it are released first.
        if (!lit(pass, kAlt) && (state & kNavCaptured) && (state & kGlideSlopeCaptured)) {
            releaseApproach(pass, state, false);
            releaseNav(pass);
        }
        command(boundCommand<"sim/autopilot/altitude_hold">(b));
        return;
    }
    command(boundCommand<"sim/autopilot/altitude_hold">(b));
    disconnect(pass, false, true);
}

void headingButton(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    // The disconnect needs ARM and HDG lit and nothing else counted: heading is then the last
    // lateral mode, and the preselector alone does not keep the autopilot on.
    if (hasFlightDirector(pass) || lampCount(pass) > 2 || !armLampLit(pass) || !lit(pass, kHdg)) {
        // Heading replaces a captured course. The armed lateral mode is released first, with
        // altitude hold commanded again if dropping the approach would lose it.
        if (!lit(pass, kHdg) && (state & kNavCaptured)) {
            releaseApproach(pass, state, true);
            releaseNav(pass);
        }
        command(boundCommand<"sim/autopilot/heading">(b));
        return;
    }
    command(boundCommand<"sim/autopilot/heading">(b));
    disconnect(pass, false, true);
}

void navButton(PlovanePass& pass, std::int32_t state) {
    releaseApproach(pass, state, true);
    command(boundCommand<"sim/autopilot/NAV">(pass.bindings()));
    std::int32_t& arm = panel(pass).lateralArm;
    // Mirrors the toggle just commanded. Arming NAV excludes approach and back course, while
    // releasing it leaves the other bits alone.
    arm ^= kArmNav;
    if (!(arm & kArmNav)) return;
    arm &= ~(kArmApproach | kArmBackCourse);
    lateralDisconnect(pass);
}

void approachButton(PlovanePass& pass, std::int32_t state) {
    releaseNav(pass);
    command(boundCommand<"sim/autopilot/approach">(pass.bindings()));
    std::int32_t& arm = panel(pass).lateralArm;
    arm ^= kArmApproach;
    if (!(arm & kArmApproach)) {
        // Releasing a captured approach can drop altitude hold, so a lit ALT is commanded again.
        holdAltitudeAgain(pass, state);
        return;
    }
    arm &= ~kArmNav;
    lateralDisconnect(pass);
}

void backCourseButton(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    if (boundInt<"sim/cockpit2/radios/actuators/HSI_source_select_pilot">(b).getInt() == 2) return;
    std::int32_t& arm = panel(pass).lateralArm;
    arm ^= kArmBackCourse;
    if (arm & kArmBackCourse) arm &= ~kArmNav;
    // Back course works on top of the approach mode, so approach is armed and commanded before the
    // back course command goes out.
    if (!(arm & kArmApproach)) {
        arm |= kArmApproach;
        command(boundCommand<"sim/autopilot/approach">(b));
        holdAltitudeAgain(pass, state);
    }
    command(boundCommand<"sim/autopilot/back_course">(b));
}

void modeButtons(PlovanePass& pass, std::int32_t& state) {
    const std::int32_t test = panel(pass).testState;
    // State 1 allows the buttons in general; state 0 allows them only with a flight director, and
    // even then not the engage button. In other states the self-test owns the panel.
    if (test != 1 && !(test == 0 && hasFlightDirector(pass))) return;
    if (hasFlightDirector(pass) && pressed(pass, 0, BUTTON_AP_FD)) flightDirectorButton(pass, state);
    if (test != 0 && pressed(pass, 0, BUTTON_AP_ENGAGE)) engageButton(pass, state);
    if (pressed(pass, 0, BUTTON_AP_ALTITUDE)) altitudeButton(pass, state);
    if (pressed(pass, 0, BUTTON_AP_HDG)) headingButton(pass, state);
    if (pressed(pass, 0, BUTTON_AP_NAV)) navButton(pass, state);
    if (pressed(pass, 0, BUTTON_AP_APR)) approachButton(pass, state);
    if (pressed(pass, 0, BUTTON_AP_BC)) backCourseButton(pass, state);
}

bool lateralLampLit(PlovanePass& pass, std::int32_t state, std::int32_t armBit) {
    if (!(panel(pass).lateralArm & armBit) || !(state & (kNavArmed | kNavCaptured))) return false;
    // A captured mode is lit steadily, while an armed one flashes for one pass in five: lit at
    // counter 10, dark from 11 to 14, lit at 15.
    return (state & kNavCaptured) || panel(pass).passCounter % 5 == 0;
}

// The AP lamp goes out when what it shows changes (a refresh and an
// arriving panel get it again from the device core's shown outputs).
void apLamp(PlovanePass& pass, bool on) {
    std::int8_t& sent = panel(pass).apLampSent;
    if (sent == (on ? 1 : 0)) return;
    sent = on ? 1 : 0;
    indicator(pass, INDICATOR_AUTOPILOT_AP, on);
}

void apAndFdLamps(PlovanePass& pass, bool apTestLit) {
    AutopilotState& ap = panel(pass);
    const int mode = autopilotMode(pass);
    const bool fd = hasFlightDirector(pass);
    if (mode != ap.lastMode) {
        ap.lastMode = mode;
        // The -1 matches neither lamp state, so the AP lamp is sent on each mode change even if it
        // looks the same.
        ap.apLampSent = -1;
        apLamp(pass, mode == 2);
        indicator(pass, INDICATOR_AUTOPILOT_FD, fd && mode != 0);
        return;
    }
    // Below mode 2 these simulator versions let the AP lamp follow the simulator's own test lamp,
    // except in test state 0.
    if (mode != 2 && simulatorVersion(pass) >= 9410 && ap.testState != 0) apLamp(pass, apTestLit);
}

void modeLamps(PlovanePass& pass, bool trimTestLit, bool apTestLit) {
    const std::int32_t state = stateWord(pass);
    const bool on = autopilotMode(pass) != 0;
    const bool capture = pass.state.autopilot.outputs.altitudeSelector.captureLamp != 0;
    const std::int32_t arm = panel(pass).lateralArm;
    // The alerter's capture lamp takes precedence: ALT stays dark until it goes out.
    setModeLamp(pass, kAlt, on && (state & kAltitudeHoldActive) && !capture);
    setModeLamp(pass, kHdg, on && (state & kHeadingMode));
    // The comparison is for approach alone, so an armed back course keeps the GS lamp dark even
    // with the glide slope captured.
    setModeLamp(pass, kGs, on && arm == kArmApproach && (state & kNavCaptured) && (state & kGlideSlopeCaptured));
    setModeLamp(pass, kNav, on && lateralLampLit(pass, state, kArmNav));
    setModeLamp(pass, kApr, on && lateralLampLit(pass, state, kArmApproach));
    const bool backCourse = boundInt<"sim/cockpit/autopilot/backcourse_on">(pass.bindings()).getInt() != 0;
    setModeLamp(pass, kBc, on && (arm & kArmBackCourse) && (state & (kNavArmed | kNavCaptured)) && backCourse);
    setModeLamp(pass, kYd, panel(pass).yawDamperOn != 0);
    setModeLamp(pass, kTrim, trimTestLit || panel(pass).testState == 0);
    apAndFdLamps(pass, apTestLit);
}

// The lit mode lamps, with the preselector's ARM and VS lamps the shared
// alerter lights, counted afresh from what was sent.
void recountModeLamps(PlovanePass& pass) {
    // The alerter changes its two lamps without touching the count, hence the fresh start. ARM,
    // ALT and HDG lit give 3; GS, BC, YD and TRIM are not counted.
    std::int32_t lit = armLampLit(pass) + vsLampLit(pass);
    for (std::size_t lamp = 0; lamp < kModeLamps; ++lamp)
        if (kModeLampItems[lamp].counted && panel(pass).lamps[lamp]) ++lit;
    lampCount(pass) = lit;
}

void powerLost(PlovanePass& pass) {
    blankPanelGroup(pass.devices(), kGroupAutopilot);
    blankDisplayGroup(pass, kGroupAltitudeSelector);
    forgetGroupDisplays(pass.state, kGroupAutopilot);
    lampCount(pass) = 0;
    // Losing power disconnects without the tone.
    disconnect(pass, false, false);
    stopRefreshing(pass);
}

std::int32_t garminCorrected(PlovanePass& pass, std::int32_t state) {
    if (!garminAutopilot(pass)) return state;
    // For this autopilot the arm bit is made to follow the climb modes: set with vertical speed or
    // flight level change, cleared otherwise. The simulator is written only when the word differs,
    // and the rest of the pass uses the corrected one.
    const bool armed = (state & (kVerticalSpeedMode | kFlightLevelChange)) != 0;
    const std::int32_t corrected = armed ? (state | kAltitudeArmActive) : (state & ~kAltitudeArmActive);
    if (corrected != state) boundInt<"sim/cockpit/autopilot/autopilot_state">(pass.bindings()).setInt(corrected);
    return corrected;
}

}  // namespace

PassFlow autopilotPanel(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    AutopilotState& ap = panel(pass);
    ++ap.passCounter;
    const bool isPowered = powered(pass, CB_AUTO_PILOT);
    if (!isPowered) {
        // Blanking and disconnecting happen when power goes, not in each pass without it.
        if (ap.wasPowered || nodePower(pass, CB_AUTO_PILOT).changed) powerLost(pass);
        ap.wasPowered = 0;
        return PassFlow::kContinue;
    }
    ap.wasPowered = 1;
    // Comes before shareHeldModes at the end of the pass, which would otherwise arm again what a
    // disconnect elsewhere cleared.
    takeHeldModes(pass);
    // The button rules below depend on this count, so it must be made before them.
    recountModeLamps(pass);
    std::int32_t state = garminCorrected(pass, stateWord(pass));
    const bool apTestLit = simulatorVersion(pass) < 9410
                               ? boundInt<"sim/cockpit/warnings/autopilot_test_all_on">(b).getInt() != 0
                               : boundInt<"sim/cockpit/warnings/autopilot_test_ap_lit">(b).getInt() != 0;
    const bool trimTestLit = boundInt<"sim/cockpit/warnings/autopilot_test_trim_lit">(b).getInt() != 0;
    if (pressed(pass, 0, BUTTON_AP_YAW_DAMPER)) {
        ap.yawDamperOn ^= 1;
        if (ap.yawDamperOn) {
            command(boundCommand<"sim/systems/yaw_damper_on">(b));
        } else {
            command(boundCommand<"sim/systems/yaw_damper_off">(b));
        }
    }
    // When the simulator has dropped a mode by itself, the panel's armed bits follow, so the next
    // press arms it instead of trying to release it.
    if (boundInt<"sim/cockpit/autopilot/backcourse_on">(b).getInt() == 0) ap.lateralArm &= ~kArmBackCourse;
    if (!(state & (kNavArmed | kNavCaptured))) ap.lateralArm &= ~(kArmNav | kArmApproach);
    ap.testState = autopilotTestStep(pass, ap.testState);
    if (ap.testState == kTestFinished) {
        ap.testState = 1;
        // The test left the lamps as it lit them: all are sent again.
        forgetGroupDisplays(pass.state, kGroupAutopilot);
        debugMessage("@@@@@@@@ AP_TEST_STATE_FINISHED RETURN. @@@@@@@@");
        // The remaining blocks are skipped for this pass; the next one finds state 1 and sends the
        // lamps afresh.
        return PassFlow::kEndPass;
    }
    modeButtons(pass, state);
    // While the test runs it drives the lamps itself.
    if (ap.testState == 0 || ap.testState == 1) modeLamps(pass, trimTestLit, apTestLit);
    shareHeldModes(pass);
    return PassFlow::kContinue;
}

// --- altitude preselector --------------------------------------------------------

namespace {

AltitudeSelectorState& preselector(PlovanePass& pass) { return pass.state.altitudeSelector; }

// The vertical speed shown holds still for 20 passes after a trim movement.
bool trimHold(PlovanePass& pass) {
    const AltitudeSelectorState& p = preselector(pass);
    return autopilotMode(pass) != 0 && p.apTrimSwitch == 0 && p.trimMoved && p.apTrimIdlePasses <= 19;
}

void endApTrim(PlovanePass& pass) {
    AltitudeSelectorState& p = preselector(pass);
    // The numbers are the rocker positions that trimSwitch began the commands for. Each begun
    // command must be ended, or the simulator keeps trimming.
    if (p.apTrimSwitch == 1) boundCommand<"sim/autopilot/nose_down">(pass.bindings()).endCommand();
    if (p.apTrimSwitch == 2) boundCommand<"sim/autopilot/nose_up">(pass.bindings()).endCommand();
    p.apTrimSwitch = 0;
    p.apTrimSource.clear();
}

// The rocker's trim ends when the autopilot goes off or its self-test
// starts while the rocker is held: the rocker is read only outside them,
// so its release would never end it.
void endApTrimOffItsGate(PlovanePass& pass) {
    if (preselector(pass).apTrimSwitch == 0) return;
    // Nor is it read from a removed panel.
    if (autopilotMode(pass) == 0 || panel(pass).testState != 1 ||
        preselector(pass).apTrimSource.lostIn(pass.devices(), pass.state.frame.goneSlots))
        endApTrim(pass);
}

void trimSwitch(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    AltitudeSelectorState& p = preselector(pass);
    const SwitchReading trim = readSwitch(pass, 0, SWITCH_AP_TRIM);
    if (autopilotMode(pass) == 0 || !trim.changed()) {
        // Stops at 1000, well past the 19 that is tested for, so a long flight cannot overflow the
        // counter.
        if (p.apTrimIdlePasses < 1000) ++p.apTrimIdlePasses;
        return;
    }
    SimCommand& up = boundCommand<"sim/autopilot/nose_up">(b);
    SimCommand& down = boundCommand<"sim/autopilot/nose_down">(b);
    // The old command ends before a new one begins, so a rocker moved straight from 1 to 2 does
    // not leave nose down held.
    endApTrim(pass);
    if (trim.position == 1) down.beginCommand();
    if (trim.position == 2) up.beginCommand();
    // On release the dial's value is taken as the vertical speed to hold, rounded to hundreds. The
    // trimMoved flag limits this to once per movement and is cleared by the next press.
    if (trim.position == 0 && p.trimMoved == 0) {
        p.heldVerticalSpeed = nearestHundred(boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b).getFloat());
        p.trimMoved = 1;
    }
    if (trim.position != 0) p.trimMoved = 0;
    p.apTrimSwitch = trim.position;
    if (trim.position == 1 || trim.position == 2) p.apTrimSource.add(pass.devices(), 0, SWITCH_AP_TRIM);
    p.apTrimIdlePasses = 0;
}

void armButton(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    // While vertical speed is shown the button is not even read.
    if (preselector(pass).altVs || !pressed(pass, 0, BUTTON_ALT_PRESELECT_ARM)) return;
    SimDataInt& mode = boundInt<"sim/cockpit/autopilot/autopilot_mode">(b);
    if (hasFlightDirector(pass)) {
        // Sets the kept mode and the simulator's mode together, so later checks in this pass see
        // the new one.
        if (autopilotMode(pass) == 0) mode.setInt(autopilotMode(pass) = 1);
        command(boundCommand<"sim/autopilot/altitude_arm">(b));
    } else if (!(state & kAltitudeArmActive)) {
        if (autopilotMode(pass) != 2) mode.setInt(autopilotMode(pass) = 2);
        command(boundCommand<"sim/autopilot/altitude_arm">(b));
    } else if (lampCount(pass) <= 1) {
        disconnect(pass, false, true);
    }
}

void engageVerticalSpeed(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    if (!pressed(pass, 0, BUTTON_ALT_PRESELECT_ENG)) return;
    // ARM and VS lit with a count of 2 means no other mode is on, so releasing vertical speed
    // disconnects. With ALT or HDG also lit the press goes on to the normal toggle.
    if (!hasFlightDirector(pass) && armLampLit(pass) && vsLampLit(pass) && lampCount(pass) <= 2) {
        boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(b).setInt(0);
        disconnect(pass, false, true);
        return;
    }
    SimDataInt& mode = boundInt<"sim/cockpit/autopilot/autopilot_mode">(b);
    const int wanted = hasFlightDirector(pass) ? 1 : 2;
    // With a flight director only mode 0 is raised, to 1, and engaged servos stay engaged. Without
    // one, anything but 2 becomes 2.
    if (autopilotMode(pass) == 0 || (!hasFlightDirector(pass) && autopilotMode(pass) != 2))
        mode.setInt(autopilotMode(pass) = wanted);
    if (preselector(pass).altVs) {
        command(boundCommand<"sim/autopilot/vertical_speed_pre_sel">(b));
    } else {
        command(boundCommand<"sim/autopilot/vertical_speed">(b));
    }
    preselector(pass).verticalSpeedFlag ^= 1;
}

void altVsSwitch(PlovanePass& pass) {
    AltitudeSelectorState& p = preselector(pass);
    // With the autopilot on, the switch is left unread for 20 passes after the trim rocker is
    // released, while the held vertical speed is still in use.
    if (!(autopilotMode(pass) == 0 || p.apTrimSwitch != 0 || p.apTrimIdlePasses > 19)) return;
    const SwitchReading choice = readSwitch(pass, 0, SWITCH_ALT_PRESELECT_ALT_VS);
    if (!pass.acts(choice.result)) return;
    pass.devices().setIlluminator(0, 0, 5, choice.position);
    boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(pass.bindings()).setInt(choice.position ? 1 : 0);
    if ((choice.position ? 1 : 0) != p.altVs) p.redraw = 1;
    p.altVs = choice.position ? 1 : 0;
}

// 10 x c1 + 50 x c2 hundreds on the coarse knob, 100 x c1 + 500 x c2 on the fine one.
std::int64_t preselectDelta(const Knob& coarse, const Knob& fine) {
    // One coarse count1 step is 1000 and one fine step 100, so 3 coarse and 2 fine steps give
    // 3200. The sum is 64 bits wide so that large counts do not overflow before the callers clamp
    // it.
    return 100LL * (10LL * coarse.count1 + 50LL * coarse.count2) + 100LL * fine.count1 + 500LL * fine.count2;
}

void indicatorArrays(PlovanePass& pass, bool verticalSpeed) {
    BaronBindings& b = pass.bindings();
    const std::int32_t alt[] = {verticalSpeed ? 0 : 1}, vs[] = {verticalSpeed ? 1 : 0};
    boundIntArray<"AXO/avionics/alt_preselect/indicators/alt">(b).setIntArray(alt, 1);
    boundIntArray<"AXO/avionics/alt_preselect/indicators/vs">(b).setIntArray(vs, 1);
}

bool preselectorPowered(PlovanePass& pass) { return powered(pass, baronNode(EITEM_AVIONICS_BUS_1)); }

void show(PlovanePass& pass, std::int32_t altitude, std::int32_t verticalSpeed, bool verticalSpeedShown) {
    if (!preselectorPowered(pass)) return;  // the knobs still set the dials; the displays stay blank
    AltitudeSelectorState& p = preselector(pass);
    if (p.redraw) {
        // Everything is sent again; the alerter's lamps stay as they are.
        AltitudeSelectorOutputs& shown = pass.state.autopilot.outputs.altitudeSelector;
        // Neither -1 nor 255 can equal a value to be shown, so each part differs and is sent.
        shown.lastAltitude = shown.lastVerticalSpeed = -1;
        shown.lastMode = 255;
    }
    showAltitudeSelectorDisplays(pass.devices(), pass.state.autopilot.outputs.altitudeSelector, altitude, verticalSpeed,
                                 verticalSpeedShown ? 1 : 0);
}

// Returns whether the shown altitude changed.
bool verticalSpeedShown(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    AltitudeSelectorState& p = preselector(pass);
    indicatorArrays(pass, true);
    const Knob coarse = knobOn(pass, 0, ENCODER_ALT_PRESELECT_SET_VS_COARSE);
    const Knob fine = knobOn(pass, 0, ENCODER_ALT_PRESELECT_SET_VS);
    SimData& dial = boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b);
    // During a trim hold the knobs count from the held value instead of the moving dial. Otherwise
    // a dial at 740 is read as 700, and one fine step makes it 800.
    const std::int32_t base = trimHold(pass) ? p.heldVerticalSpeed : nearestHundred(dial.getFloat());
    const std::int32_t speed =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(base + preselectDelta(coarse, fine), -5000, 5000));
    // The dial is written only when a knob turned, so merely showing the value never rounds the
    // simulator's own setting.
    if (coarse.changed() || fine.changed()) dial.setFloat(static_cast<float>(speed));
    if (speed != p.shownVerticalSpeed || p.redraw) {
        p.shownVerticalSpeed = speed;
        show(pass, p.shownAltitude, speed, true);
    }
    return false;
}

bool altitudeShown(PlovanePass& pass, std::int32_t state) {
    BaronBindings& b = pass.bindings();
    AltitudeSelectorState& p = preselector(pass);
    indicatorArrays(pass, false);
    const Knob coarse = knobOn(pass, 0, ENCODER_ALT_PRESELECT_SET_ALT_COARSE);
    const Knob fine = knobOn(pass, 0, ENCODER_ALT_PRESELECT_SET_ALT);
    SimData& dial = boundFloat<"sim/cockpit2/autopilot/altitude_dial_ft">(b);
    // The result stays within 0 and 45000: a dial at 44900 and one coarse step give 45900, which
    // becomes 45000.
    const std::int32_t altitude = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(nearestHundred(dial.getFloat()) + preselectDelta(coarse, fine), 0, 45000));
    const bool cwsHolds = cwsActive(pass) || cwsPassCount(pass) < 20;
    // The held value comes first, then the selected speed while vertical speed or control wheel
    // steering is in use, and the measured speed otherwise.
    if (trimHold(pass)) {
        p.shownVerticalSpeed = p.heldVerticalSpeed;
    } else if (p.verticalSpeedFlag || cwsHolds) {
        p.shownVerticalSpeed = nearestHundred(boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b).getFloat());
    } else {
        p.shownVerticalSpeed = nearestHundred(boundFloat<"sim/cockpit2/gauges/indicators/vvi_fpm_pilot">(b).getFloat());
    }
    // Vertical speed replaces the altitude on the display here, and the function returns before
    // the knobs can change the altitude dial.
    if (cwsActive(pass) || (hasFlightDirector(pass) && cwsPassCount(pass) < 20)) {
        show(pass, p.shownAltitude, p.shownVerticalSpeed, true);
        return false;
    }
    const bool changed = altitude != p.shownAltitude;
    const bool turnedInRefresh = pass.refreshing() && (coarse.present() || fine.present());
    if (!changed && !p.redraw && !turnedInRefresh) return false;
    dial.setFloat(static_cast<float>(altitude));
    // A new altitude while armed is no longer the one armed for. The arm command is sent with a
    // flight director; without one the autopilot disconnects if at most two modes are lit. Nothing
    // happens while the trim rocker is held.
    if ((state & kAltitudeArmActive) && changed && preselector(pass).apTrimSwitch == 0) {
        if (hasFlightDirector(pass)) {
            command(boundCommand<"sim/autopilot/altitude_arm">(b));
        } else if (lampCount(pass) <= 2) {
            disconnect(pass, false, true);
        }
    }
    p.shownAltitude = altitude;
    show(pass, altitude, p.shownVerticalSpeed, false);
    return changed;
}

}  // namespace

PassFlow altitudePreselector(PlovanePass& pass) {
    // Comes before the test state check, because a self-test that starts with the rocker held must
    // still end the trim command.
    endApTrimOffItsGate(pass);
    if (panel(pass).testState != 1) return PassFlow::kContinue;
    BaronBindings& b = pass.bindings();
    AltitudeSelectorState& p = preselector(pass);
    // The displays were blank without power, so returning power sends everything even if no value
    // changed.
    if (nodePower(pass, baronNode(EITEM_AVIONICS_BUS_1)).changed && preselectorPowered(pass)) p.redraw = 1;
    const std::int32_t state = stateWord(pass);
    trimSwitch(pass);
    armButton(pass, state);
    engageVerticalSpeed(pass);
    altVsSwitch(pass);
    const bool altitudeChanged = p.altVs ? verticalSpeedShown(pass) : altitudeShown(pass, state);
    // Cleared even when nothing could be sent without power, as the returning power sets it again.
    p.redraw = 0;
    OutputsState& outputs = pass.state.autopilot.outputs;
    // Without power the alerter is skipped, so it neither lights a lamp nor sounds its tone.
    if (!altitudeSelectorPowered(pass.devices(), outputs.altitudeSelector, p.dark, preselectorPowered(pass)))
        return PassFlow::kContinue;
    const AlerterReadings readings{boundFloat<"sim/cockpit2/gauges/indicators/altitude_ft_pilot">(b).getFloat(),
                                   boundInt<"sim/cockpit2/autopilot/altitude_hold_status">(b).getInt(),
                                   boundFloat<"sim/cockpit2/autopilot/altitude_hold_ft">(b).getFloat()};
    const AlerterPort port{pass.devices(), outputs.altitudeSelector, outputs.alerter, pass.player(kAltitudeAlertPlayer),
                           readings};
    // Runs last because it needs the altitude and speed settled above, and whether the altitude
    // was just changed.
    updateAltitudeAlerter(port, p.shownAltitude, p.shownVerticalSpeed, state, !p.altVs, altitudeChanged,
                          pass.state.frame.refreshPasses);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
