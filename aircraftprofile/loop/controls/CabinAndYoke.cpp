/*
 * Turns the cabin pressurisation controls and the yoke buttons into datarefs and commands. Cabin
 * altitude and climb rate come from an encoder if the panel carries one, and otherwise from a
 * lever. The yoke part ends a talk whose panel is gone, then handles push-to-talk, the disconnect
 * button and control wheel steering, in that order. Talk and steering are commands held from press
 * to release, so the state remembers which selectors hold them and can end them when no release
 * will come.
 */
#include "aircraftprofile/loop/controls/CabinAndYoke.h"

#include "aircraftprofile/loop/avionics/AutopilotLink.h"
#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/levers/LeverScaling.h"
#include "simplugin/menus/PluginMenus.h"

#include <algorithm>

namespace axo::plovane {

namespace {

constexpr float kMinimumCabinClimb = 200.0f;
constexpr float kMaximumCabinClimb = 2000.0f;
constexpr int kAutopilotDisconnectChoice = 1;  // the yoke-button menu: 1 A/P Disco, 0 push-to-talk

struct EncoderTurn {
    int result = kAbsent;
    std::int32_t fine = 0, fast = 0;
    // Converts detents to feet or feet per minute: two fine detents and one fast detent give 2 *
    // 100 + 500 = 700, and turns the other way are negative.
    float steps() const { return static_cast<float>(fine) * 100.0f + static_cast<float>(fast) * 500.0f; }
};

EncoderTurn readEncoder(PlovanePass& pass, std::uint16_t item) {
    EncoderTurn turn;
    turn.result = pass.devices().getDigitalEncoder(0, item, turn.fine, turn.fast);
    return turn;
}

std::int32_t scaledLever(const AnalogReading& lever) {
    return scaleLeverInput(lever.format, lever.value, lever.minimum, lever.maximum, lever.centre1, lever.centre2);
}

void cabinAltitude(PlovanePass& pass) {
    SimDataFloat& altitude = baronFloat<"sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft">(pass);
    if (carried(pass, CLASS_ENCODER, 0, ENCODER_CABIN_ALT)) {
        const EncoderTurn turn = readEncoder(pass, ENCODER_CABIN_ALT);
        // Acts on a real turn alone, since the value is relative: a refresh pass has nothing to
        // add.
        if (turn.result == kChanged) altitude.setFloat(altitude.getFloat() + turn.steps());
        return;
    }
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_CABIN_ALT);
    if (!pass.acts(lever.result)) return;
    const PlovaneSettings& settings = pass.shared().settings;
    // Widened to 64 bits before the product with the lever value is formed. With limits of 0 and
    // 9999 the range is 10000, and a scaled lever of 5000 gives 5000 feet.
    const std::int64_t range = static_cast<std::int64_t>(settings.altitudeMax) - settings.altitudeMin + 1;
    altitude.setFloat(static_cast<float>(settings.altitudeMin + scaledLever(lever) * range / 10000));
}

void cabinClimbRate(PlovanePass& pass) {
    SimDataFloat& climb = baronFloat<"sim/cockpit2/pressurization/actuators/cabin_vvi_fpm">(pass);
    if (carried(pass, CLASS_ENCODER, 0, ENCODER_CABIN_CLIMB_RATE)) {
        const EncoderTurn turn = readEncoder(pass, ENCODER_CABIN_CLIMB_RATE);
        if (!pass.acts(turn.result)) return;
        // The clamp keeps the rate between 200 and 2000: 1900 plus one fast detent would be 2400
        // and becomes 2000.
        climb.setFloat(std::clamp(climb.getFloat() + turn.steps(), kMinimumCabinClimb, kMaximumCabinClimb));
        return;
    }
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_CABIN_CLIMB_RATE);
    // Multiplies before dividing to keep the resolution. A scaled lever of 5000 gives 5000 * 1801
    // / 10000 = 900, so the rate is 1100.
    if (pass.acts(lever.result)) climb.setFloat(kMinimumCabinClimb + static_cast<float>(scaledLever(lever) * 1801 / 10000));
}

void pressureDump(PlovanePass& pass) {
    const SwitchReading dump = readSwitch(pass, 0, SWITCH_CABIN_PRESSURE_DUMP);
    if (!pass.acts(dump.result)) return;
    if (dump.position == 2) {
        std::uint8_t& running = pass.state.controls.pressurisationTestRunning;
        SimCommand& test = baronCommand<"sim/pressurization/test">(pass);
        if (running) {
            test.endCommand();
        } else {
            test.beginCommand();
        }
        running = running ? 0 : 1;
        return;
    }
    // Position 2 has already returned, so position 1 turns the dump on and another position turns
    // it off.
    baronInt<"sim/cockpit2/pressurization/actuators/dump_all_on">(pass).setInt(dump.position == 1 ? 1 : 0);
}

// Both selectors of a yoke button read as switches.
struct YokePair {
    SwitchReading left, right;
    bool changed() const { return left.changed() || right.changed(); }
    bool held() const { return left.position != 0 || right.position != 0; }
    // A side must have changed and be pressed now. Releasing one yoke's button while the other is
    // still held is a change, but not a new press.
    bool newPress() const { return (left.changed() && left.position) || (right.changed() && right.position); }
};

YokePair readYoke(PlovanePass& pass, std::uint16_t item) { return {readSwitch(pass, 0, item), readSwitch(pass, 1, item)}; }

// Shared by the release, the lost panel and the menu change. Clearing the source means a later
// removal of that panel has no talk left to end.
void stopTalking(PlovanePass& pass) {
    baronCommand<"sim/operation/contact_atc">(pass).endCommand();
    pass.state.controls.talkSource.clear();
    debugMessage("--- STOP TALKING ---\n");
}

// The devices of the selectors that hold the button.
void addHeldSelectors(PlovanePass& pass, HeldCommandSource& source, const YokePair& buttons, std::uint16_t item) {
    // Recorded so that lostIn can later tell whether the panel holding the button has gone.
    if (buttons.left.position != 0) source.add(pass.devices(), 0, item);
    if (buttons.right.position != 0) source.add(pass.devices(), 1, item);
}

// True when the buttons changed: the talk then begins while they are held.
bool pushToTalk(PlovanePass& pass, const YokePair& buttons, std::uint16_t item) {
    if (!buttons.changed()) return false;
    // With two yokes, the talk ends when neither button is held any more, not at the first
    // release.
    if (buttons.held()) {
        baronCommand<"sim/operation/contact_atc">(pass).beginCommand();
        addHeldSelectors(pass, pass.state.controls.talkSource, buttons, item);
        debugMessage("+++ START TALKING +++\n");
    } else {
        stopTalking(pass);
    }
    return true;
}

// The disconnect press of this pass, with the A/P Disco choice.
bool autopilotDisconnectPress(PlovanePass& pass) {
    const YokePair buttons = readYoke(pass, BUTTON_AP_DISCONNECT);
    // The menu's value takes precedence over the stored setting when there are menus.
    const int choice = pass.context.menus ? pass.context.menus->value(SingleMenu::YokeButton) : pass.shared().settings.yokeButton;
    std::uint8_t& talking = pass.state.controls.disconnectButtonTalking;
    if (choice != kAutopilotDisconnectChoice) {
        // Remembers a talk begun by this button, so that a menu change while it is held can end
        // it. Without a button change the flag keeps its value.
        if (pushToTalk(pass, buttons, BUTTON_AP_DISCONNECT)) talking = buttons.held() ? 1 : 0;
        return false;
    }
    // The menu moved the button to the autopilot while it was held as
    // push-to-talk: the talk it began ends here, as its release would.
    if (talking) {
        stopTalking(pass);
        talking = 0;
    }
    if (!buttons.newPress()) return false;
    // With this owner the press sends its own command and is not reported, so the disconnect code
    // does not act on it too.
    if (pass.state.frame.autopilotOwner == 1) {
        baronCommand<"sim/autopilot/flight_dir_on_only">(pass).oneTimeCommand();
        return false;
    }
    return true;
}

void disconnectWhenOverridden(PlovanePass& pass, const ElevatorTrimPass& trim, bool disconnectPress) {
    std::uint8_t presses = 0;
    // Read ahead of the mode check, so the event is read in passes where the autopilot is not
    // engaged as well.
    const bool motorStopped = pass.devices().getDigitalControlAsAButton(0, EVENT_MOTOR_STOPPED_UNEXPECTEDLY, presses) == kChanged;
    AutopilotState& autopilot = pass.state.autopilot;
    // Needs mode 2 and one of three causes: the trim source moving, the disconnect press or a
    // motor that stopped.
    if (autopilot.autopilotMode != 2 || !(trim.sourceMoving || disconnectPress || motorStopped)) return;
    std::int32_t& last = pass.state.controls.lastTrimWheelValue;
    if (trim.wheelTarget != last) {
        last = trim.wheelTarget;
        // A moving trim source does not set the preset; the other two causes do. The clamp
        // protects the narrowing: 70000 becomes 65535 and does not wrap to 4464.
        if (disconnectPress || motorStopped)
            pass.devices().setElevatorTrimPreset(0, static_cast<std::uint16_t>(std::clamp(last, 0, 65535)));
    }
    autopilot.autopilotMode = autopilotDisconnect(pass, pass.state.frame.hasFlightDirector != 0, true);
}

// Ends the command and clears the flag, the pass count and the source together, so the next press
// starts from a clean state.
void endSteering(PlovanePass& pass) {
    AutopilotState& autopilot = pass.state.autopilot;
    baronCommand<"sim/autopilot/control_wheel_steering">(pass).endCommand();
    autopilot.cwsActive = 0;
    autopilot.cwsPassCount = 0;
    autopilot.cwsSource.clear();
}

void controlWheelSteering(PlovanePass& pass) {
    AutopilotState& autopilot = pass.state.autopilot;
    // Counts passes since steering last began or ended, as both reset it to 0.
    ++autopilot.cwsPassCount;
    const bool autopilotPowered = powered(pass, CB_AUTO_PILOT);
    // Steering begun here ends when its gate closes while it is held (the
    // autopilot unpowered, no flight director), as on its release.
    // So does steering whose button's panel was removed: it reports no release.
    if (autopilot.cwsActive && (!(pass.state.frame.hasFlightDirector && autopilotPowered) ||
                                autopilot.cwsSource.lostIn(pass.devices(), pass.state.frame.goneSlots))) {
        endSteering(pass);
        return;
    }
    if (!pass.state.frame.hasFlightDirector) return;
    const YokePair cws = readYoke(pass, BUTTON_CWS);
    if (!cws.changed()) return;
    if (!cws.held()) {
        // A button pressed while the autopilot was unpowered began no command, so its release must
        // not end one.
        if (autopilot.cwsActive) endSteering(pass);
        return;
    }
    // Keeps the second yoke's press from beginning a command that is already held.
    if (autopilot.cwsActive || !autopilotPowered) return;
    // With the autopilot off and owner 0, the mode is set to 1 before the steering command begins.
    if (autopilot.autopilotMode == 0 && pass.state.frame.autopilotOwner == 0)
        baronInt<"sim/cockpit/autopilot/autopilot_mode">(pass).setInt(1);
    baronCommand<"sim/autopilot/control_wheel_steering">(pass).beginCommand();
    addHeldSelectors(pass, autopilot.cwsSource, cws, BUTTON_CWS);
    autopilot.cwsActive = 1;
    autopilot.cwsPassCount = 0;
}

}  // namespace

void cabinPressurisation(PlovanePass& pass) {
    cabinAltitude(pass);
    cabinClimbRate(pass);
    pressureDump(pass);
}

void yokeButtons(PlovanePass& pass, const ElevatorTrimPass& trim) {
    ControlsState& controls = pass.state.controls;
    // Checked before the buttons are read, because a removed panel sends no release and the talk
    // would stay on.
    if (controls.talkSource.lostIn(pass.devices(), pass.state.frame.goneSlots)) {
        stopTalking(pass);
        controls.disconnectButtonTalking = 0;
    }
    pushToTalk(pass, readYoke(pass, BUTTON_PUSH_TO_TALK), BUTTON_PUSH_TO_TALK);
    // The press is evaluated in every pass, whatever the autopilot mode, because the same call
    // also runs this button's push-to-talk.
    disconnectWhenOverridden(pass, trim, autopilotDisconnectPress(pass));
    controlWheelSteering(pass);
}

}  // namespace axo::plovane
