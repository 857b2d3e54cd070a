/*
 * Drives the altitude alerter, the autopilot disconnect and the autopilot self-test. Each has a
 * core function working on a struct of references and an overload that fills that struct from a
 * FlightPass, binding the simulator's datarefs and commands and picking sound player 1, 2 or 3.
 * The alerter and the self-test are step machines called once per pass; their counters and lamp
 * flags live in OutputsState, so durations are counted in passes. Alerter lamps are sent on change
 * only, while self-test lamps are sent directly and their mode lamps restored from the stored
 * autopilot flags at the end.
 */
#include "simplugin/loop/avionics/AlertOutputs.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/SentOutput.h"
#include "simplugin/sound/SoundFiles.h"
#include "simplugin/sound/SoundPlayer.h"

#include <cstdlib>

namespace axo {

namespace {

// True when the lamp was lit now. A lamp the device refused keeps its flag,
// so the next call sends it again.
bool setLampOn(VormelDevices& devices, std::uint8_t& flag, std::uint16_t lamp, bool on) {
    // The flag is updated through sendOnChange, so both directions share one memory. Switching a
    // lamp off yields false even when it was sent, since callers use the result as a "just lit"
    // event.
    const auto send = [&] { return on ? devices.turnOnIndicator(0, 0, lamp) : devices.turnOffIndicator(0, 0, lamp); };
    return sendOnChange(flag, static_cast<std::uint8_t>(on ? 1 : 0), send) && on;
}

// Works out the alert lamp from the distance d to the selected altitude. alertCounter is 0 when
// ready for a capture, 1 to 28 while the capture light runs, and -1 when spent. Outside that run
// the lamp is lit for d from 300 to 1000.
void alertLamp(const AlerterPort& port, std::int32_t d, std::int32_t mute) {
    AltitudeAlerter& alerter = port.alerter;
    bool lit = false;
    // A capture needs counter 0, which the last step of an earlier pass sets when d lies in 26 to
    // 299. Setting the latch keeps a drift to 40 and back to 20 from lighting the lamp again until
    // the latch is cleared.
    if (alerter.captureLatched == 0 && d <= 25 && alerter.alertCounter == 0) {
        alerter.captureLatched = 1;
        alerter.alertCounter = 2;
        lit = true;
    } else if (alerter.alertCounter >= 1 && alerter.alertCounter <= 27) {
        // d is ignored during the run. The counter goes from 2 to 28, which with the capture pass
        // makes 27 lit passes; the next pass sets it to -1.
        ++alerter.alertCounter;
        lit = true;
    } else {
        if (alerter.alertCounter != 0) alerter.alertCounter = -1;
        lit = d >= 300 && d <= 1000;
    }
    // The tone belongs to the moment of lighting. A lamp that lights while mute is above 0 stays
    // silent for that whole lighting, because later passes see no change.
    if (setLampOn(port.devices, port.lamps.alertLamp, INDICATOR_ALT_ALERT, lit) && mute <= 0 && port.tone)
        port.tone->playOnce(sounds::kAltitudeAlert);
    // Re-arms for a capture while d is in 26 to 299 and withdraws it again from 300 up. A jump
    // from 500 to 20 in one pass therefore gives no capture light.
    if (alerter.alertCounter == -1 && d >= 26 && d <= 299) alerter.alertCounter = 0;
    else if (alerter.alertCounter == 0 && d >= 300) alerter.alertCounter = -1;
}

}  // namespace

bool setLamp(FlightPass& pass, std::uint8_t& flag, std::uint16_t lamp, bool on) {
    return setLampOn(pass.devices(), flag, lamp, on);
}

// Updates the selector's lamps and then the alert lamp. The order matters: the arm lamp may clear
// the latch that alertLamp tests, and the arrows depend on the vertical speed lamp's flag.
void updateAltitudeAlerter(const AlerterPort& port, std::int32_t selectedAltitude, std::int32_t selectedVerticalSpeed,
                           std::int32_t stateBits, bool showingAltitude, bool release, std::int32_t mute) {
    AltitudeSelectorOutputs& lamps = port.lamps;
    AltitudeAlerter& alerter = port.alerter;
    // Subtracted in 64 bits, as two extreme 32-bit values can differ by more than 32 bits hold.
    const std::int64_t d64 =
        std::llabs(static_cast<std::int64_t>(selectedAltitude) - saturatedInt(port.readings.indicatedAltitude));
    // The cap makes the cast fit and changes no decision, as the largest threshold compared with d
    // is 1000.
    const std::int32_t d = static_cast<std::int32_t>(std::min<std::int64_t>(d64, 1 << 30));

    // A release has no effect while the simulator still reports the altitude hold as captured.
    if (!(stateBits & kAltitudeHoldCaptured) && release) alerter.captureLatched = 0;
    // Only the pass on which the arm lamp comes on clears the latch and the lock; a lamp that
    // stays lit does not keep clearing them.
    if (setLampOn(port.devices, lamps.armLamp, INDICATOR_ALT_ARM, (stateBits & kAltitudeArmed) != 0)) {
        alerter.captureLatched = 0;
        alerter.captureLampLock = 0;
    }
    setLampOn(port.devices, lamps.vsLamp, INDICATOR_ALT_VS, (stateBits & kVerticalSpeedMode) != 0);
    // With the altitude showing, the arrows also need the vertical speed lamp, so that lamp must
    // be updated first. A speed of 0 puts both arrows out.
    const bool arrows = selectedVerticalSpeed != 0 && (!showingAltitude || lamps.vsLamp);
    setLampOn(port.devices, lamps.upArrow, INDICATOR_ALT_UP_ARROW, arrows && selectedVerticalSpeed > 0);
    setLampOn(port.devices, lamps.downArrow, INDICATOR_ALT_DN_ARROW, arrows && selectedVerticalSpeed < 0);
    const std::uint8_t feetPerMinute = showingAltitude ? 2 : 1;
    sendOnChange(lamps.lastFeetPerMinute, feetPerMinute,
                 [&] { return port.devices.setIndicator(0, 0, INDICATOR_ALT_FT_PER_MIN, feetPerMinute); });
    // Lit while the simulator holds towards exactly the selected altitude from more than 25 away.
    // At 25 this lamp goes out, the same distance at which alertLamp may begin its capture light.
    const bool capture = !alerter.captureLampLock && port.readings.holdStatus == 2 &&
                         saturatedInt(port.readings.holdAltitude) == selectedAltitude && d > 25;
    setLampOn(port.devices, lamps.captureLamp, INDICATOR_ALT_CAPT, capture);
    alertLamp(port, d, mute);
}

void updateAltitudeAlerter(FlightPass& pass, std::int32_t selectedAltitude, std::int32_t selectedVerticalSpeed,
                           std::int32_t stateBits, bool showingAltitude, bool release, std::int32_t mute) {
    PluginBindings& b = pass.bindings();
    OutputsState& outputs = pass.state.outputs;
    const AlerterReadings readings{
        boundFloat<"sim/cockpit2/gauges/indicators/altitude_ft_pilot">(b).getFloat(),
        boundInt<"sim/cockpit2/autopilot/altitude_hold_status">(b).getInt(),
        boundFloat<"sim/cockpit2/autopilot/altitude_hold_ft">(b).getFloat(),
    };
    const AlerterPort port{pass.devices(), outputs.altitudeSelector, outputs.alerter, pass.player(1), readings};
    updateAltitudeAlerter(port, selectedAltitude, selectedVerticalSpeed, stateBits, showingAltitude, release, mute);
}

// Engaging ends after setting the mode to 1. Disconnecting repeats the command of each mode held,
// then writes state and mode, and sends the altitude arm command last.
int autopilotDisconnect(const AutopilotLink& link, HeldAutopilotModes held, bool engage, bool ownedOutside,
                        SoundPlayer* tone) {
    // Dropping from the autopilot to the flight director is a disconnect
    // too, so the tone plays on either path.
    if (!ownedOutside && tone) tone->playOnce(sounds::kAutopilotDisconnect);
    if (engage) {
        link.mode.setInt(1);
        return 1;
    }
    if (ownedOutside) return 0;
    if (held.armedModes & kNavArmed) link.nav.oneTimeCommand();
    if (held.armedModes & kApproachArmed) link.approach.oneTimeCommand();
    if (held.altitudeHoldActive) link.altitudeHold.oneTimeCommand();
    // armedModes is a reference, so this clears the caller's memory although held is a copy. The
    // back-course bit goes as well, without a command of its own.
    held.armedModes = 0;
    // Must be read before the write of 4 below, which would lose the armed bit tested afterwards.
    const std::int32_t before = link.state.getInt();
    link.state.setInt(4);
    link.mode.setInt(0);
    // The lamp flag and the simulator's bit can disagree, so either one is enough; together they
    // still send a single command.
    if (held.altitudeArmLit || (before & kAltitudeArmed)) link.altitudeArm.oneTimeCommand();
    return 0;
}

int autopilotDisconnect(FlightPass& pass, bool engage, bool tone) {
    PluginBindings& b = pass.bindings();
    const AutopilotLink link{boundInt<"sim/cockpit/autopilot/autopilot_mode">(b),
                             boundInt<"sim/cockpit/autopilot/autopilot_state">(b),
                             boundCommand<"sim/autopilot/NAV">(b),
                             boundCommand<"sim/autopilot/approach">(b),
                             boundCommand<"sim/autopilot/altitude_hold">(b),
                             boundCommand<"sim/autopilot/altitude_arm">(b)};
    // Binds the pass's own armed modes by reference, so that a disconnect clears them there. The
    // arm state is taken from the lamp flag the alerter maintains.
    const HeldAutopilotModes held{pass.state.handover.autopilotArmedModes,
                                  pass.state.outputs.autopilot.altitudeHoldActive != 0,
                                  pass.state.outputs.altitudeSelector.armLamp != 0};
    return autopilotDisconnect(link, held, engage, pass.state.frame.autopilotOwner != 0, tone ? pass.player(2) : nullptr);
}

// --- self-test --------------------------------------------------------------

namespace {

// The trim lamp is left out because annunciatorTest flashes it separately.
constexpr std::uint16_t kTestLamps[] = {INDICATOR_AUTOPILOT_FD, INDICATOR_AUTOPILOT_ALT, INDICATOR_AUTOPILOT_HDG,
                                        INDICATOR_AUTOPILOT_GS, INDICATOR_AUTOPILOT_NAV, INDICATOR_AUTOPILOT_APR,
                                        INDICATOR_AUTOPILOT_BC, INDICATOR_AUTOPILOT_AP,  INDICATOR_AUTOPILOT_YD};
constexpr std::uint16_t kLampsOffAtEnd[] = {INDICATOR_AUTOPILOT_TRIM, INDICATOR_AUTOPILOT_AP, INDICATOR_AUTOPILOT_ALT,
                                            INDICATOR_AUTOPILOT_HDG,  INDICATOR_AUTOPILOT_GS, INDICATOR_AUTOPILOT_NAV,
                                            INDICATOR_AUTOPILOT_APR,  INDICATOR_AUTOPILOT_BC, INDICATOR_AUTOPILOT_FD,
                                            INDICATOR_AUTOPILOT_YD};

// The inputs discarded when the test ends, each with the getter the pass
// reads it with, so that what the item holds for the pass (a button's
// presses, a switch's change, an encoder's steps) is cleared.
enum class Held : std::uint8_t { kPresses, kPosition, kSteps };
struct DiscardedInput {
    Held held;
    std::uint16_t item;
};
constexpr DiscardedInput kDiscarded[] = {
    {Held::kPresses, BUTTON_AP_FD},      {Held::kPresses, BUTTON_AP_ALTITUDE},
    {Held::kPresses, BUTTON_AP_HDG},     {Held::kPresses, BUTTON_AP_NAV},
    {Held::kPresses, BUTTON_AP_APR},     {Held::kPresses, BUTTON_AP_BC},
    {Held::kPresses, BUTTON_AP_TEST},    {Held::kPresses, BUTTON_AP_ENGAGE},
    {Held::kPosition, SWITCH_ALT_PRESELECT_ALT_VS},
    {Held::kSteps, ENCODER_ALT_PRESELECT_SET_ALT}, {Held::kSteps, ENCODER_ALT_PRESELECT_SET_ALT_COARSE},
    {Held::kPresses, BUTTON_ALT_PRESELECT_ARM},
    {Held::kSteps, ENCODER_ALT_PRESELECT_SET_VS}, {Held::kSteps, ENCODER_ALT_PRESELECT_SET_VS_COARSE},
    {Held::kPresses, BUTTON_ALT_PRESELECT_ENG}, {Held::kPosition, SWITCH_AP_TRIM},
};
// Each getter is asked until it reports no change; bounded, as a device
// could keep reporting.
constexpr int kMaxDiscardReads = 64;

// Sends unconditionally and ignores the result. Callers that want to avoid repeats check the trim
// or AP flag first.
void lamp(const SelfTestPort& port, std::uint16_t item, bool on) {
    if (on) {
        port.devices.turnOnIndicator(0, 0, item);
    } else {
        port.devices.turnOffIndicator(0, 0, item);
    }
}

// The flag records what was asked for, so it must be changed together with the lamp; the flash
// steps read it to tell whether the lamp is on.
void trimLamp(const SelfTestPort& port, bool on) {
    port.outputs.autopilotTest.trimLampOn = on ? 1 : 0;
    lamp(port, INDICATOR_AUTOPILOT_TRIM, on);
}

void apLamp(const SelfTestPort& port, bool on) {
    port.outputs.autopilotTest.apLampOn = on ? 1 : 0;
    lamp(port, INDICATOR_AUTOPILOT_AP, on);
}

// The values read are dropped; only the result code tells whether there may be more to clear.
int readHeld(VormelDevices& devices, const DiscardedInput& input) {
    std::int32_t fine = 0, fast = 0;
    std::uint8_t value = 0;
    switch (input.held) {
        case Held::kPresses: return devices.getDigitalControlAsAButton(0, input.item, value);
        case Held::kPosition: return devices.getDigitalControlAsASwitch(0, input.item, value);
        case Held::kSteps: return devices.getDigitalEncoder(0, input.item, fine, fast);
    }
    return kAbsent;
}

// Without this, buttons pressed during the test would take effect on the first normal pass after
// it.
void discardPendingInputs(const SelfTestPort& port) {
    VormelDevices& devices = port.devices;
    for (const DiscardedInput& input : kDiscarded) {
        for (int read = 0; read < kMaxDiscardReads; ++read) {
            if (readHeld(devices, input) != kChanged) break;
        }
    }
}

// Hands the panel back to normal running: the AP lamp follows mode 2, held inputs are discarded, a
// refresh is requested and the lamps of active modes are lit. Mode lamps are only switched on
// here, which relies on annunciatorTest having put them out before the flashes.
std::int32_t finishTest(const SelfTestPort& port) {
    AutopilotFlags& flags = port.outputs.autopilot;
    apLamp(port, flags.autopilotMode == 2);
    discardPendingInputs(port);
    port.refreshRequest = 1;
    struct ModeLamp {
        std::uint8_t flag;
        std::uint16_t item;
    };
    const ModeLamp modes[] = {{flags.altitudeMode, INDICATOR_AUTOPILOT_ALT}, {flags.headingMode, INDICATOR_AUTOPILOT_HDG},
                              {flags.glideSlopeMode, INDICATOR_AUTOPILOT_GS}, {flags.navMode, INDICATOR_AUTOPILOT_NAV},
                              {flags.approachMode, INDICATOR_AUTOPILOT_APR}, {flags.backCourseMode, INDICATOR_AUTOPILOT_BC},
                              {flags.yawDamperMode, INDICATOR_AUTOPILOT_YD}};
    for (const ModeLamp& mode : modes)
        if (mode.flag) lamp(port, mode.item, true);
    // The flight director lamp belongs to mode 1, and to mode 2 only when a flight director is
    // present.
    if (flags.autopilotMode == 1 || (flags.autopilotMode == 2 && flags.flightDirectorPresent))
        lamp(port, INDICATOR_AUTOPILOT_FD, true);
    return kTestFinished;
}

bool testLit(const SelfTestPort& port, bool apLit) {
    return (apLit ? port.apLit : port.modesLit).getInt() != 0;
}

// State 2. Starts the simulator's annunciator test on tick 1 and flashes the trim lamp until the
// end, then returns 4 to begin the AP lamp flashes.
std::int32_t annunciatorTest(const SelfTestPort& port) {
    AutopilotTest& test = port.outputs.autopilotTest;
    const bool modesLit = testLit(port, false);
    // Runs for at least 41 ticks. After that it ends as soon as the simulator's mode lamps are
    // out, and at tick 48 even if they are still lit.
    if (test.tick >= 48 || (test.tick > 40 && !modesLit)) {
        test.tick = test.flashCount = 0;
        test.testStarted = test.flashOn = 0;
        test.toneArmed = 1;
        blankPanelGroup(port.devices, kGroupAltitudeSelector);
        // The group was just blanked, so the lamp memory is reset to match; otherwise sendOnChange
        // would take lamps that are now dark for lit ones. trimSeen is left as it is, since
        // apLampFlashes needs it.
        port.outputs.altitudeSelector = AltitudeSelectorOutputs{};
        port.refreshRequest = 1;
        for (std::uint16_t item : kLampsOffAtEnd) lamp(port, item, false);
        // Both lamps were in the list just switched off, so their flags must follow.
        test.trimLampOn = test.apLampOn = 0;
        return 4;
    }
    ++test.tick;
    if (test.tick == 1) {
        port.annunciatorTest.oneTimeCommand();
        testGroup(port.devices, kGroupAltitudeSelector);
        for (std::uint16_t item : kTestLamps) lamp(port, item, true);
    }
    const bool trimLit = port.trimLit.getInt() != 0;
    // Once the simulator has reported a lamp, trimSeen stays set and the trim lamp follows the
    // simulator. Until then the ticks make the flash: on at 7, off at 11, on at 15 and so on.
    if (modesLit || trimLit) {
        test.trimSeen = 1;
        trimLamp(port, trimLit);
    } else if (test.trimSeen) {
        if (test.trimLampOn) trimLamp(port, false);
    } else if (test.tick % 8 == 7) {
        trimLamp(port, true);
    } else if (test.tick % 4 == 3 && test.trimLampOn) {
        trimLamp(port, false);
    }
    return 2;
}

// States 4 (with tone, waiting while the modes are lit) and 5.
std::int32_t apLampFlashes(const SelfTestPort& port, std::int32_t state) {
    // The limits are checked before the tick advances. Without simulator signals the lamp goes on
    // at tick 3 and off at 7, on at 11 and off at 15, so the sixth flash ends at tick 47 and the
    // next call leaves state 4.
    AutopilotTest& test = port.outputs.autopilotTest;
    const bool withTone = state == 4;
    const std::int32_t endTick = withTone ? 64 : 80, endFlashes = withTone ? 6 : 7;
    if (test.tick >= endTick || test.flashCount >= endFlashes) {
        test.tick = test.flashCount = 0;
        test.toneArmed = test.flashOn = 0;
        // State 5 follows only from simulator version 9410; below that the test finishes after
        // state 4.
        if (withTone && port.simulatorVersion >= 9410) return 5;
        return finishTest(port);
    }
    ++test.tick;
    // The tick has already advanced, so a mode signal that stays lit delays the flashes but cannot
    // hold the test beyond tick 64.
    if (withTone && testLit(port, false)) return 4;
    const bool apLit = testLit(port, true);
    // With trimSeen set, the simulator's signal alone switches the lamp. Otherwise every fourth
    // tick may switch it too, and flashOn tells whether that tick means on or off.
    if (apLit || (!test.trimSeen && !test.flashOn && test.tick % 4 == 3)) {
        if (!test.trimSeen) test.flashOn = 1;
        // Disarmed after one beep and armed again when the lamp goes out, so a flash lasting
        // several passes beeps once.
        if (withTone && test.toneArmed) {
            if (port.beep) port.beep->playOnce(sounds::kAutopilotTest);
            test.toneArmed = 0;
        }
        if (!test.apLampOn) apLamp(port, true);
    } else if (test.trimSeen || (test.flashOn && test.tick % 4 == 3)) {
        test.flashOn = 0;
        test.toneArmed = 1;
        if (test.apLampOn) {
            // A flash counts when it goes out, so the last one is completed before the limit ends
            // the state.
            ++test.flashCount;
            apLamp(port, false);
        }
    }
    return state;
}

}  // namespace

// Takes the current state and returns the one for the next pass. Loss of power drops any state to
// 1, where a new press is awaited.
std::int32_t runAutopilotTest(const SelfTestPort& port, std::int32_t state) {
    AutopilotTest& test = port.outputs.autopilotTest;
    if (!port.outputs.autopilot.powered) {
        if (test.trimLampOn) trimLamp(port, false);
        return 1;
    }
    // State 0 keeps the trim lamp lit while waiting; state 1 waits without lighting it.
    if (state == 0) trimLamp(port, true);
    if (state == 0 || state == 1) {
        std::uint8_t presses = 0;
        // Only an odd press count starts the test, so 2 presses within a pass cancel out.
        if (port.devices.getDigitalControlAsAButton(0, BUTTON_AP_TEST, presses) != kChanged || !(presses & 1))
            return state;
        test.tick = test.flashOn = test.trimSeen = 0;
        trimLamp(port, false);
        // Falls through to annunciatorTest on the same pass, so tick 1 runs at once.
        state = 2;
    }
    if (state == 2) return annunciatorTest(port);
    if (state == 4 || state == 5) return apLampFlashes(port, state);
    return finishTest(port);
}

std::int32_t runAutopilotTest(FlightPass& pass, std::int32_t state) {
    PluginBindings& b = pass.bindings();
    // The choice of dataref uses the same version limit that adds state 5.
    SimDataInt& apLit = pass.context.simulatorVersion >= 9410
                            ? boundInt<"sim/cockpit/warnings/autopilot_test_ap_lit">(b)
                            : boundInt<"sim/cockpit/warnings/autopilot_test_beeping">(b);
    // The last member refers to the frame's refresh counter, so a refresh requested by the test is
    // written straight into the frame.
    const SelfTestPort port{pass.devices(),
                            pass.state.outputs,
                            boundCommand<"sim/autopilot/test_auto_annunciators">(b),
                            boundInt<"sim/cockpit/warnings/autopilot_test_modes_lit">(b),
                            apLit,
                            boundInt<"sim/cockpit/warnings/autopilot_test_trim_lit">(b),
                            pass.context.simulatorVersion,
                            pass.player(3),
                            pass.state.frame.refreshCounter};
    return runAutopilotTest(port, state);
}

}  // namespace axo
