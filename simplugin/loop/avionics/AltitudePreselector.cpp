/*
 * Works the altitude preselector and the autopilot's trim rocker, once per pass through
 * trimRockerAndPreselector. The rocker is handled first, because its release opens a window in
 * which the captured vertical speed is shown and the ALT/VS switch is not read. The arm and engage
 * buttons follow, then the altitude or vertical speed side turns its dial, writes it back to the
 * simulator and updates the displays. The alerter comes last, fed with what the side has shown.
 * AutopilotState keeps the rocker, hold and display memory between passes; FrameState keeps the
 * last values shown.
 */
#include "simplugin/loop/avionics/AltitudePreselector.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/loop/avionics/AutopilotBlocks.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <limits>

namespace axo {

namespace {

constexpr std::int32_t kMaxAltitude = 45000;
constexpr std::int32_t kMaxVerticalSpeed = 5000;
constexpr std::int32_t kRockerHoldPasses = 19;
constexpr std::int32_t kCwsDisplayPasses = 20;
// These are the switch positions and also the values of apTrimCommandRunning, where 0 means that
// no command is under way.
constexpr std::uint8_t kRockerNoseDown = 1, kRockerNoseUp = 2;

std::int32_t& modeCopy(FlightPass& pass) { return pass.state.controls.autopilotMode; }
bool noFlightDirector(const FlightPass& pass) { return !flightDirectorPresent(pass); }
std::int32_t modeLampCount(const FlightPass& pass) { return pass.state.outputs.modeLampCount(); }
SimDataInt& showingVvi(FlightPass& pass) {
    return boundInt<"sim/cockpit2/autopilot/alt_vvi_is_showing_vvi">(pass.bindings());
}
void armAltitude(FlightPass& pass) { boundCommand<"sim/autopilot/altitude_arm">(pass.bindings()).oneTimeCommand(); }
// An autopilot already in a mode keeps it; the buttons choose a mode only from off.
void setModeWhenOff(FlightPass& pass, std::int32_t mode) {
    if (modeCopy(pass) == 0) setAutopilotMode(pass, mode);
}
// The simulator's display is turned back to altitude before the disconnect.
void disconnectShowingAltitude(FlightPass& pass) {
    showingVvi(pass).setInt(0);
    disconnectAutopilot(pass, false, true);
}
std::int32_t readVerticalSpeedDial(FlightPass& pass) {
    return nearestWhole(boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(pass.bindings()).getFloat());
}

// The knob's step, when it acts on this pass.
struct KnobReading {
    // The result is kept beside the step because callers also need to know whether the knob
    // exists.
    int result = kAbsent;
    std::int32_t step = 0;
};
KnobReading readKnob(FlightPass& pass, std::uint16_t item) {
    std::int32_t fine = 0, fast = 0;
    KnobReading knob;
    knob.result = pass.devices().getDigitalEncoder(0, item, fine, fast);
    // The step stays 0 when the knob does not act on this pass.
    if (pass.acts(knob.result)) knob.step = knobStep(fine, fast);
    return knob;
}

// A dial's coarse (ten steps a detent) and fine knobs; the dial rounded to
// 100 when neither acts.
struct DialKnobs {
    KnobReading coarse, fine;
    std::int32_t selected = 0;
};
// Both knobs are read before deciding, so a turn of either is taken on the same pass. From 3460,
// one coarse step up and two fine steps down make 8 steps: 3460 rounds to 3500 and becomes 4300.
// Limits apply only on the stepped path.
DialKnobs turnDial(FlightPass& pass, std::int32_t value, std::uint16_t coarseItem, std::uint16_t fineItem,
                   std::int32_t minimum, std::int32_t maximum) {
    DialKnobs knobs;
    knobs.coarse = readKnob(pass, coarseItem);
    knobs.fine = readKnob(pass, fineItem);
    const bool stepped = knobs.coarse.result == kChanged || pass.acts(knobs.fine.result);
    const std::int64_t steps = 10 * static_cast<std::int64_t>(knobs.coarse.step) + knobs.fine.step;
    knobs.selected = stepped ? steppedDial(value, steps, minimum, maximum) : roundToHundred(value);
    return knobs;
}

// --- trim rocker ---------------------------------------------------------------

// Ends the rocker's command under way, if any; the rocker may begin another.
void endRockerCommand(FlightPass& pass) {
    // Each beginCommand needs its endCommand, or the simulator would go on holding the button.
    // With nothing running this only clears the source, so it can be called at any time.
    std::uint8_t& running = pass.state.autopilot.apTrimCommandRunning;
    PluginBindings& b = pass.bindings();
    if (running == kRockerNoseUp) boundCommand<"sim/autopilot/nose_up">(b).endCommand();
    if (running == kRockerNoseDown) boundCommand<"sim/autopilot/nose_down">(b).endCommand();
    running = 0;
    pass.state.autopilot.apTrimSource.clear();
}

// The old command ends first, so a rocker moved straight from up to down does not leave nose_up
// held.
void beginRockerCommand(FlightPass& pass, std::uint8_t direction) {
    PluginBindings& b = pass.bindings();
    endRockerCommand(pass);
    if (direction == kRockerNoseUp) boundCommand<"sim/autopilot/nose_up">(b).beginCommand();
    if (direction == kRockerNoseDown) boundCommand<"sim/autopilot/nose_down">(b).beginCommand();
    pass.state.autopilot.apTrimCommandRunning = direction;
    // The source is recorded so that trimRocker can end the command if that panel disappears.
    if (direction != 0) pass.state.autopilot.apTrimSource.add(pass.devices(), 0, SWITCH_AP_TRIM);
}

// Turns rocker changes into held nose-up or nose-down commands and keeps the pass counter from
// which selectorResult times its window.
void trimRocker(FlightPass& pass) {
    AutopilotState& ap = pass.state.autopilot;
    // The autopilot went off while the rocker was held: its command ends
    // now, as the release is not read while the mode is 0.
    // So does a command whose rocker's panel was removed: it reports no release.
    if (ap.apTrimCommandRunning != 0 &&
        (modeCopy(pass) == 0 || ap.apTrimSource.lostIn(pass.devices(), pass.state.frame.goneSlots)))
        endRockerCommand(pass);
    const SwitchReading rocker = readSwitch(pass, 0, SWITCH_AP_TRIM);
    if (modeCopy(pass) == 0 || !rocker.changed()) {
        // Counts passes since the last rocker change that was acted on. It stops at the maximum
        // instead of overflowing.
        if (ap.apTrimPassCounter < std::numeric_limits<std::int32_t>::max()) ++ap.apTrimPassCounter;
        return;
    }
    ap.apTrimPassCounter = 0;
    if (rocker.position == kRockerNoseDown || rocker.position == kRockerNoseUp) {
        // A new press ends the hold of the captured speed.
        ap.vsHold = 0;
        beginRockerCommand(pass, rocker.position);
    } else {
        // Captured once, on release. A hold already running keeps its figure, as a second capture
        // would change the displayed speed in the middle of the window.
        if (!ap.vsHold) ap.capturedVs = roundToHundred(readVerticalSpeedDial(pass));
        endRockerCommand(pass);
    }
    ap.apTrimSwitchMemory = rocker.position;
}

// --- arm and engage buttons ------------------------------------------------------

void armButton(FlightPass& pass, bool showingVerticalSpeed) {
    // While the vertical speed is showing, the button is not even read.
    if (showingVerticalSpeed || !pressed(pass, 0, BUTTON_ALT_PRESELECT_ARM)) return;
    AutopilotState& ap = pass.state.autopilot;
    // Without a flight director, pressing again while armed disconnects, but only if at most one
    // mode lamp is lit, so other active modes are not dropped.
    if (noFlightDirector(pass) && ap.altitudeArmed) {
        if (modeLampCount(pass) <= 1) disconnectAutopilot(pass, false, true);
        return;
    }
    setModeWhenOff(pass, noFlightDirector(pass) ? 2 : 1);
    armAltitude(pass);
    // The armed flag is toggled along with the command and not read back, so the two must stay
    // together.
    ap.altitudeArmed ^= 1;
}

// Toggles the vertical speed mode. The lamp flags tested here still date from an earlier pass, as
// the alerter runs after the buttons.
void engageButton(FlightPass& pass, bool showingVerticalSpeed) {
    if (!pressed(pass, 0, BUTTON_ALT_PRESELECT_ENG)) return;
    const AltitudeSelectorOutputs& lamps = pass.state.outputs.altitudeSelector;
    // Arm and vertical speed being the only lamps lit, leaving vertical speed would take away the
    // active mode, so the autopilot is disconnected.
    if (noFlightDirector(pass) && lamps.armLamp && lamps.vsLamp && modeLampCount(pass) <= 2) {
        disconnectShowingAltitude(pass);
    } else {
        setModeWhenOff(pass, noFlightDirector(pass) ? 2 : 1);
    }
    runVerticalSpeedCommand(pass, showingVerticalSpeed);
    pass.state.autopilot.vsMode ^= 1;
}

// --- the ALT/VS selector -----------------------------------------------------------

// The selector's result: while the released rocker's window runs, the
// switch is not read and the combined display holds the captured speed.
int selectorResult(FlightPass& pass) {
    // In the window the release pass has counter 0 and reports a change, passes 1 to 18 report
    // none, and pass 19 drops the hold and reports a change so that the normal display returns.
    // The switch is read again from pass 20.
    AutopilotState& ap = pass.state.autopilot;
    if (modeCopy(pass) != 0 && ap.apTrimSwitchMemory == 0 && ap.apTrimPassCounter <= kRockerHoldPasses) {
        if (ap.apTrimPassCounter == kRockerHoldPasses) {
            ap.vsHold = 0;
            return kChanged;
        }
        ap.vsHold = 1;
        return ap.apTrimPassCounter == 0 ? kChanged : kUnchanged;
    }
    const SwitchReading selector = readSwitch(pass, 0, SWITCH_ALT_PRESELECT_ALT_VS);
    if (!selector.present()) return kAbsent;
    // Stored even when unchanged, since the choice of side is made from this memory.
    ap.altVsSwitchMemory = selector.position;
    if (pass.acts(selector.result))
        pass.devices().setIlluminator(0, 0, MODE_ALT_PRESELECT_ALT_VS, ap.altVsSwitchMemory);
    // Brings the simulator's display back to the switch if something else moved it. A changed
    // switch is left to showSide.
    if (!selector.changed()) {
        SimDataInt& vvi = showingVvi(pass);
        if (ap.altVsSwitchMemory == 1 && vvi.getInt() == 0) vvi.setInt(1);
        if (ap.altVsSwitchMemory == 0 && vvi.getInt() == 1) vvi.setInt(0);
    }
    return selector.result;
}

// The simulator's ALT/VS display follows a changed side; the side's
// indicators every pass.
void showSide(FlightPass& pass, int result, bool altitude) {
    // Written only when it differs. The two indicator arrays have one element each and are always
    // opposites.
    SimDataInt& vvi = showingVvi(pass);
    if (result == kChanged && vvi.getInt() != (altitude ? 0 : 1)) vvi.setInt(altitude ? 0 : 1);
    PluginBindings& b = pass.bindings();
    const std::int32_t alt[1] = {altitude ? 1 : 0};
    const std::int32_t vs[1] = {altitude ? 0 : 1};
    boundIntArray<"AXO/avionics/alt_preselect/indicators/alt">(b).setIntArray(alt, 1);
    boundIntArray<"AXO/avionics/alt_preselect/indicators/vs">(b).setIntArray(vs, 1);
}

// Nothing while the preselector is dark.
void showDisplays(FlightPass& pass, std::int32_t altitude, std::int32_t verticalSpeed, std::uint8_t mode) {
    if (!pass.state.autopilot.preselectorDark) showAltitudeSelectorDisplays(pass, altitude, verticalSpeed, mode);
}

// What the alerter is given after the side's work.
struct AlerterInput {
    // state starts as the simulator's autopilot bits, and rearmOnNewAltitude may clear one.
    // altitudeChanged becomes the alerter's release argument.
    std::int32_t verticalSpeed = 0;
    std::int32_t state = 0;
    bool altitudeChanged = false;
};

// The captured speed wins during a hold. The dial is used in vertical speed mode, during CWS and
// until cwsPassCounter reaches 20; otherwise the indicated speed is shown. All but the captured
// speed are rounded here, so 1234.6 gives 1200.
std::int32_t verticalSpeedShown(FlightPass& pass) {
    const AutopilotState& ap = pass.state.autopilot;
    if (ap.vsHold) return ap.capturedVs;
    PluginBindings& b = pass.bindings();
    const bool selected = ap.vsMode || ap.cwsActive || ap.cwsPassCounter < kCwsDisplayPasses;
    const float speed = selected ? boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b).getFloat()
                                 : boundFloat<"sim/cockpit2/gauges/indicators/vvi_fpm_pilot">(b).getFloat();
    return roundToHundred(nearestWhole(speed));
}

// A new altitude with the altitude armed re-arms it (or, without a flight
// director, disconnects an autopilot that would be left without a mode).
void rearmOnNewAltitude(FlightPass& pass, AlerterInput& alerter) {
    // Rocker positions 0 and 3 count as idle; during a nose-up or nose-down press a new altitude
    // does not re-arm.
    const AutopilotState& ap = pass.state.autopilot;
    const bool rockerIdle = ap.apTrimSwitchMemory == 0 || ap.apTrimSwitchMemory == 3;
    if (!rockerIdle || !ap.altitudeArmed || !alerter.altitudeChanged) return;
    if (noFlightDirector(pass)) {
        if (modeLampCount(pass) <= 2) disconnectShowingAltitude(pass);
        return;
    }
    armAltitude(pass);
    // Clears the bit in this pass's copy, so the arm lamp goes out now. When the simulator reports
    // the altitude armed again, the lamp lights anew, which clears the alerter's capture latch.
    alerter.state &= ~kAltitudeArmed;
}

// Shows either the altitude or, during a hold or CWS, the vertical speed in its place. Only the
// last branch writes the altitude dial, so a knob turned in the other two leaves it alone.
void altitudeSide(FlightPass& pass, int result, AlerterInput& alerter) {
    PluginBindings& b = pass.bindings();
    AutopilotState& ap = pass.state.autopilot;
    FrameState& frame = pass.state.frame;
    showSide(pass, result, true);
    SimDataFloat& dial = boundFloat<"sim/cockpit2/autopilot/altitude_dial_ft">(b);
    const std::int32_t altitude = saturatedInt(static_cast<double>(dial.getFloat()) + 0.5);
    const DialKnobs knobs =
        turnDial(pass, altitude, ENCODER_ALT_PRESELECT_SET_ALT_COARSE, ENCODER_ALT_PRESELECT_SET_ALT, 0, kMaxAltitude);
    const std::int32_t selected = knobs.selected;
    alerter.verticalSpeed = verticalSpeedShown(pass);
    if (ap.vsHold) {
        // Mode 1 means the captured speed is already on the display, so it is sent once per hold.
        if (ap.altDisplayMode == 1) return;
        frame.lastVsShown = ap.capturedVs;
        ap.altDisplayMode = 1;
        showDisplays(pass, frame.lastAltShown, ap.capturedVs, 1);
    } else if (ap.cwsActive || (flightDirectorPresent(pass) && ap.cwsPassCounter < kCwsDisplayPasses)) {
        frame.lastVsShown = alerter.verticalSpeed;
        showDisplays(pass, frame.lastAltShown, alerter.verticalSpeed, 1);
    } else if ((knobs.fine.result != kAbsent && pass.refreshing()) || ap.altDisplayMode != 0 ||
               selected != frame.lastAltShown) {
        dial.setFloat(static_cast<float>(selected));
        // Must be compared before lastAltShown is overwritten below. A dial moved by the simulator
        // counts as a change too: 3460 is rounded to 3500 and written back.
        alerter.altitudeChanged = selected != frame.lastAltShown;
        rearmOnNewAltitude(pass, alerter);
        frame.lastAltShown = selected;
        ap.altDisplayMode = 0;
        showDisplays(pass, selected, frame.lastVsShown, 0);
    }
}

// During a hold outside vertical speed mode the knobs step from the captured speed, so turning
// starts from the figure displayed. The dial is rewritten on a change, when the other display mode
// was showing, or on a refresh with the coarse knob present.
void verticalSpeedSide(FlightPass& pass, int result, AlerterInput& alerter) {
    PluginBindings& b = pass.bindings();
    AutopilotState& ap = pass.state.autopilot;
    FrameState& frame = pass.state.frame;
    showSide(pass, result, false);
    const std::int32_t base = !ap.vsMode && ap.vsHold ? ap.capturedVs : readVerticalSpeedDial(pass);
    const DialKnobs knobs = turnDial(pass, base, ENCODER_ALT_PRESELECT_SET_VS_COARSE, ENCODER_ALT_PRESELECT_SET_VS,
                                     -kMaxVerticalSpeed, kMaxVerticalSpeed);
    const std::int32_t selected = knobs.selected;
    if ((knobs.coarse.result != kAbsent && pass.refreshing()) || ap.altDisplayMode != 1 || selected != frame.lastVsShown) {
        boundFloat<"sim/cockpit2/autopilot/vvi_dial_fpm">(b).setFloat(static_cast<float>(selected));
        frame.lastVsShown = selected;
        ap.altDisplayMode = 1;
        showDisplays(pass, frame.lastAltShown, selected, 1);
    }
    alerter.verticalSpeed = frame.lastVsShown;
}

}  // namespace

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t nearestWhole(double value) { return saturatedInt(value < 0 ? value - 0.5 : value + 0.5); }

// Adds 50 away from zero and lets the division cut off the rest: 3449 gives 3400, 3450 gives 3500
// and -150 gives -200. The sum is taken in 64 bits because values near the 32-bit limits would
// overflow.
std::int32_t roundToHundred(std::int32_t value) {
    const std::int64_t shifted = static_cast<std::int64_t>(value) + (value < 0 ? -50 : 50);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(shifted / 100 * 100, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Steps are counted in hundreds from the rounded value, then the result is limited: 44900 plus 3
// steps would be 45200 and becomes 45000 with that maximum.
std::int32_t steppedDial(std::int32_t value, std::int64_t steps, std::int32_t minimum, std::int32_t maximum) {
    const std::int64_t hundreds = roundToHundred(value) / 100 + steps;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(hundreds * 100, minimum, maximum));
}

PassFlow trimRockerAndPreselector(FlightPass& pass) {
    AutopilotState& ap = pass.state.autopilot;
    const NodePower avionics = nodePower(pass, EITEM_AVIONICS_BUS_1);
    // 255 matches neither display mode, so whichever side runs next redraws after power returns.
    // Done before the self-test check, so that the mark is not lost when power comes back during a
    // test.
    if (avionics.changed && avionics.powered) ap.altDisplayMode = 255;
    // Self-test states above 1 drive these same lamps and displays, so the preselector keeps off
    // until the test is over.
    if (pass.state.handover.autopilotTestState > 1) return PassFlow::kContinue;
    // The knobs still set the dials without power; the displays stay blank.
    const bool lit = altitudeSelectorPowered(pass.devices(), pass.state.outputs.altitudeSelector, ap.preselectorDark,
                                             avionics.powered);
    trimRocker(pass);
    // Read once, so both buttons judge by the same display even if the first one changes it.
    const bool showingVerticalSpeed = showingVvi(pass).getInt() != 0;
    armButton(pass, showingVerticalSpeed);
    engageButton(pass, showingVerticalSpeed);
    const int result = selectorResult(pass);
    // Without the selector neither dial is worked and the alerter is not run, but the rocker and
    // the buttons have already been handled.
    if (result == kAbsent) return PassFlow::kContinue;
    AlerterInput alerter;
    alerter.state = boundInt<"sim/cockpit/autopilot/autopilot_state">(pass.bindings()).getInt();
    // Any position other than 1 is treated as altitude.
    if (ap.altVsSwitchMemory != 1) {
        altitudeSide(pass, result, alerter);
    } else {
        verticalSpeedSide(pass, result, alerter);
    }
    if (!lit) return PassFlow::kContinue;
    const FrameState& frame = pass.state.frame;
    // Passes the altitude last shown, not the dial, so the alerter agrees with the display. The
    // refresh counter mutes its tone.
    updateAltitudeAlerter(pass, frame.lastAltShown, alerter.verticalSpeed, alerter.state, ap.altDisplayMode == 0,
                          alerter.altitudeChanged, frame.refreshCounter);
    return PassFlow::kContinue;
}

}  // namespace axo
