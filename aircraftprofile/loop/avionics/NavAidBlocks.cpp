/*
 * Runs the ADF, the DME and the transponder for one pass: it reads their switches, buttons and
 * knobs, writes the simulator values and sends lamps and digits to the panel. What was last shown
 * is kept in pass.state.radios, so outputs are mostly sent on a change, and a blanked flag forces
 * a redraw. The ADF and the DME draw before they handle their controls, so a control moved in one
 * pass shows up on the display in a later one. The transponder handles its controls first and
 * draws last.
 */
#include "aircraftprofile/loop/avionics/NavAidBlocks.h"

#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/avionics/AvionicsState.h"
#include "aircraftprofile/loop/avionics/RadioBlocks.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <cstdlib>

namespace axo::plovane {

namespace {

// These are the values of adf1_power and adf2_power; 0 there means the radio is off.
constexpr std::int32_t kAdfMode = 2, kAntennaMode = 1, kBfoMode = 3;
// The order matches the indexes of adf.lamps, which adfLamps relies on.
constexpr std::uint16_t kAdfLamps[3] = {INDICATOR_ADF_ADF, INDICATOR_ADF_ANT, INDICATOR_ADF_BFO};

void lamp(PlovanePass& pass, std::uint16_t item, bool on) {
    if (on) {
        pass.devices().turnOnIndicator(0, 0, item);
    } else {
        pass.devices().turnOffIndicator(0, 0, item);
    }
}

// Sends a lamp when its remembered state differs.
void lampOnChange(PlovanePass& pass, std::uint8_t& sent, std::uint16_t item, bool on) {
    if ((sent != 0) == on) return;
    sent = on ? 1 : 0;
    lamp(pass, item, on);
}

// --- ADF ---------------------------------------------------------------------

void adfLamps(PlovanePass& pass, std::int32_t mode) {
    AdfState& adf = pass.state.radios.adf;
    // BFO does not replace the receiving mode on the lamps. Going from 2 to 3 leaves lastMode at
    // 2, so the ADF and the BFO lamp are lit together, and adfModes can return to 2 when BFO is
    // switched off.
    if (mode == kAdfMode || mode == kAntennaMode) adf.lastMode = mode;
    const std::int32_t shown = mode == kBfoMode ? adf.lastMode : mode;
    lampOnChange(pass, adf.lamps[0], kAdfLamps[0], shown == kAdfMode);
    lampOnChange(pass, adf.lamps[1], kAdfLamps[1], shown == kAntennaMode);
    lampOnChange(pass, adf.lamps[2], kAdfLamps[2], mode == kBfoMode);
}

void adfDisplays(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    const std::int32_t active = boundInt<"sim/cockpit2/radios/actuators/adf1_frequency_hz">(b).getInt();
    const std::int32_t standby = boundInt<"sim/cockpit2/radios/actuators/adf1_standby_frequency_hz">(b).getInt();
    // The second ADF is a mirror of the first: its frequencies are overwritten in each pass that
    // draws the displays.
    boundInt<"sim/cockpit2/radios/actuators/adf2_frequency_hz">(b).setInt(active);
    boundInt<"sim/cockpit2/radios/actuators/adf2_standby_frequency_hz">(b).setInt(standby);
    // The shown value is recorded only when the call returns 0, so after any other result a
    // changed frequency is tried again in the next pass.
    if ((adf.blanked || active != adf.shownActive) && showAdfFrequency(pass.devices(), active) == 0)
        adf.shownActive = active;
    const std::int32_t right = adf.timerShown ? pass.state.radios.adfTimerSeconds : standby;
    // The timer and a frequency may show the same number: a blank redraws.
    if ((adf.blanked || right != adf.shownRight) && showAdfRight(pass.devices(), right, adf.timerShown != 0) == 0)
        adf.shownRight = right;
    adf.blanked = 0;
}

void adfButtons(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    RadioState& radios = pass.state.radios;
    AdfState& adf = radios.adf;
    if (pressed(pass, 0, BUTTON_ADF_IDENT)) {
        // The choice is remembered even while bit 0x40 of the audio status is clear; it just does
        // not reach the simulator's audio selection then.
        radios.adfAudioMode = radios.adfAudioMode == kAdfMode ? kIdentOff : kAdfMode;
        if (audioStatus(pass) & 0x40)
            boundInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(b).setInt(radios.adfAudioMode == kAdfMode);
    }
    if (pressed(pass, 0, BUTTON_ADF_ACTIVE_STANDBY)) boundCommand<"sim/radios/adf1_standy_flip">(b).oneTimeCommand();
    if (pressed(pass, 0, BUTTON_ADF_FLT)) {
        // This has to be tested before timerShown flips. Starting from a stopped, hidden timer,
        // the first press only shows it, the second hides it and starts it, the third shows it
        // running and the fourth hides and stops it.
        if (adf.timerShown) radios.adfTimerRunning ^= 1;
        adf.timerShown ^= 1;
        // No frequency or time equals -1, so the next call of adfDisplays redraws both sides.
        adf.shownActive = adf.shownRight = -1;
    }
    // While the standby frequency is on the right side, this button leaves the timer alone.
    if (pressed(pass, 0, BUTTON_ADF_SET) && adf.timerShown) {
        radios.adfTimerSeconds = 0;
        adf.shownRight = -1;
    }
}

void adfModes(PlovanePass& pass, std::int32_t current) {
    BaronBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    const bool bfoPressed = pressed(pass, 0, BUTTON_ADF_BFO);
    const bool adfPressed = pressed(pass, 0, BUTTON_ADF_ADF);
    if (bfoPressed) adf.bfo ^= 1;
    std::int32_t mode = 0;
    if (pass.refreshing()) {
        mode = kAdfMode;
    } else if (bfoPressed || adfPressed) {
        // Leaving BFO falls back on the mode that was active before it. With current at 3 and
        // lastMode at 1, a second BFO press clears adf.bfo and writes 1. The ADF button swaps 1
        // and 2, but while adf.bfo is set the result stays 3.
        mode = current == kBfoMode ? adf.lastMode : current;
        if (adf.bfo) {
            mode = kBfoMode;
        } else if (adfPressed) {
            mode = mode == kAntennaMode ? kAdfMode : kAntennaMode;
        }
    } else {
        return;
    }
    boundInt<"sim/cockpit2/radios/actuators/adf1_power">(b).setInt(mode);
    boundInt<"sim/cockpit2/radios/actuators/adf2_power">(b).setInt(mode);
}

void adfTuning(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    const Knob coarse = knobOn(pass, 0, ENCODER_ADF_COARSE_FREQUENCY);
    const Knob fine = knobOn(pass, 0, ENCODER_ADF_FINE_FREQUENCY);
    if (!coarse.changed() && !fine.changed()) return;
    AdfState& adf = pass.state.radios.adf;
    // A turn puts the standby frequency back on the right side and tunes it in the same pass, so
    // no detent is lost on leaving the timer.
    if (adf.timerShown) {
        adf.timerShown = 0;
        adf.shownRight = -1;
    }
    SimData& standby = boundInt<"sim/cockpit2/radios/actuators/adf1_standby_frequency_hz">(b);
    const std::int32_t before = standby.getInt();
    // The hundreds and the kilohertz wrap separately: from 1799 one coarse step gives 299 and one
    // fine step gives 1700.
    const std::int32_t tuned = stepAdfFrequency(before, coarse.steps, fine.steps);
    if (tuned == before) return;
    standby.setInt(tuned);
    boundInt<"sim/cockpit2/radios/actuators/adf2_standby_frequency_hz">(b).setInt(tuned);
}

// --- DME ---------------------------------------------------------------------

struct DmeReadings {
    // In frequency mode only the distance and the frequency are filled in; otherwise the frequency
    // stays 0 and dmeDisplays does not use it.
    float distance = 0, minutes = 0, speed = 0;
    std::int32_t frequency = 0;
    bool frequencyMode = false;
};

DmeReadings dmeSource(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    const auto receiver = [&] {
        return DmeReadings{boundFloat<"sim/cockpit2/radios/indicators/dme_dme_distance_nm">(b).getFloat(),
                           boundFloat<"sim/cockpit2/radios/indicators/dme_dme_time_min">(b).getFloat(),
                           boundFloat<"sim/cockpit2/radios/indicators/dme_dme_speed_kts">(b).getFloat()};
    };
    // Mode 2 shows the DME receiver's own distance, time and speed, and any other nonzero mode its
    // distance and frequency. Mode 0 follows the slave source, where 0 is NAV1, 1 is NAV2 and
    // anything else falls back on the receiver.
    const std::int32_t mode = boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).getInt();
    if (mode == 2) return receiver();
    if (mode != 0) {
        DmeReadings r{boundFloat<"sim/cockpit2/radios/indicators/dme_dme_distance_nm">(b).getFloat()};
        r.frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b).getInt();
        r.frequencyMode = true;
        return r;
    }
    switch (boundInt<"sim/cockpit2/radios/actuators/DME_slave_source">(b).getInt()) {
    case 0:
        return {boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_distance_nm">(b).getFloat(),
                boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_time_min">(b).getFloat(),
                boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_speed_kts">(b).getFloat()};
    case 1:
        return {boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_distance_nm">(b).getFloat(),
                boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_time_min">(b).getFloat(),
                boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_speed_kts">(b).getFloat()};
    default: return receiver();
    }
}

void dmeUnits(PlovanePass& pass, bool frequencyMode) {
    const bool speedTime = !frequencyMode;
    lamp(pass, INDICATOR_DME_KT, speedTime);
    lamp(pass, INDICATOR_DME_MIN, speedTime);
    lamp(pass, INDICATOR_DME_MHZ, frequencyMode);
}

void dmeDisplays(PlovanePass& pass) {
    DmeState& dme = pass.state.radios.dme;
    const DmeReadings r = dmeSource(pass);
    // A new distance is only noted further down and goes out here in the next pass. It stays
    // pending until the call returns 0; -1 means that nothing waits, which cannot clash with a
    // distance because those are held at 0 or more.
    if (dme.pendingDistance >= 0 && showDmeDistance(pass.devices(), dme.pendingDistance) == 0) {
        lamp(pass, INDICATOR_DME_NM, true);
        dme.pendingDistance = -1;
    }
    // The display counts in tenths, so 12.5 nm is sent as 125 and 999.9 is the highest reading.
    const std::int32_t distance = saturatedInt(r.distance * 10.0, 0, 9999);
    if (dme.blanked || distance != dme.shownDistance) dme.shownDistance = dme.pendingDistance = distance;
    const std::int32_t mode = r.frequencyMode ? 1 : 0;
    // A change of mode must redraw the right side even if its numbers equal the ones last shown,
    // because the units beside them change too. It has to be worked out before shownMode is
    // updated at the end.
    const bool entering = dme.blanked || mode != dme.shownMode;
    if (entering) dmeUnits(pass, r.frequencyMode);
    if (r.frequencyMode) {
        if ((entering || r.frequency != dme.shownFrequency) && showDmeRight(pass.devices(), r.frequency, 0, false) == 0)
            dme.shownFrequency = r.frequency;
    } else {
        const std::int32_t speed = saturatedInt(r.speed, 0, 999), minutes = saturatedInt(r.minutes, 0, 99);
        if ((entering || speed != dme.shownSpeed || minutes != dme.shownMinutes) &&
            showDmeRight(pass.devices(), speed, minutes, true) == 0) {
            dme.shownSpeed = speed;
            dme.shownMinutes = minutes;
        }
    }
    dme.shownMode = mode;
    dme.blanked = 0;
}

// The selector on change: saves or restores the frequency, copies a NAV's.
// Returns whether the DME's own mode switch counts as 0 in this pass.
bool dmeSelector(PlovanePass& pass, const SwitchReading& selector) {
    BaronBindings& b = pass.bindings();
    DmeState& dme = pass.state.radios.dme;
    if (pass.acts(selector.result))
        boundInt<"AXO/avionics/dme/dme_selector_switch_pos">(b).setInt(selector.position);
    if (!selector.changed()) return false;
    SimData& frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b);
    const std::uint8_t position = selector.position, before = dme.lastSelector;
    // The saved frequency is the one in use when the selector leaves 0. Moving 0, 1, 3, 0 saves it
    // at the first step, copies NAV1's frequency at the second and restores the saved one at the
    // last.
    if (position != 0 && before == 0) dme.savedFrequency = frequency.getInt();
    if (position == 3 && before == 1)
        frequency.setInt(boundInt<"sim/cockpit2/radios/actuators/nav1_frequency_hz">(b).getInt());
    if (position == 3 && before == 2)
        frequency.setInt(boundInt<"sim/cockpit2/radios/actuators/nav2_frequency_hz">(b).getInt());
    if (position == 0 && before != 0) frequency.setInt(dme.savedFrequency);
    dme.lastSelector = position;
    // True is returned only in the pass that moves the selector to a nonzero position; without a
    // change the early return above gives false.
    return position != 0;
}

void dmeModes(PlovanePass& pass, std::uint8_t source, bool modeSwitchOff, bool moved) {
    BaronBindings& b = pass.bindings();
    const SwitchReading mode2 = readSwitch(pass, 0, SWITCH_DME_MODE2);
    const Knob coarse = knobOn(pass, 0, ENCODER_DME_COARSE_FREQUENCY);
    const Knob fine = knobOn(pass, 0, ENCODER_DME_FINE_FREQUENCY);
    if (!moved && !mode2.changed() && !coarse.changed() && !fine.changed() && !pass.refreshing()) return;
    // A selector move to a nonzero position makes this pass write DME mode 0, whatever
    // SWITCH_DME_MODE2 says.
    const std::uint8_t position = modeSwitchOff ? 0 : mode2.position;
    if (position == 1 || position == 2) {
        boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).setInt(position);
        // The frequency knobs act only at positions 1 and 2; at position 0 their steps are
        // dropped.
        SimData& frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b);
        frequency.setInt(stepNavFrequency(frequency.getInt(), coarse.steps, fine.steps, radioSpacing(pass)));
    } else if (position == 0) {
        boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).setInt(0);
        // The slave source counts from 0, so source 1 selects NAV1 as 0 and source 2 selects NAV2
        // as 1, as dmeSource reads them. Any other source leaves the setting as it was.
        if (source == 1 || source == 2)
            boundInt<"sim/cockpit2/radios/actuators/DME_slave_source">(b).setInt(source - 1);
    }
}

// --- transponder -------------------------------------------------------------

template <BindingName Up, BindingName Down>
struct Digit {
    // The simulator offers up and down commands for a digit, so each step is sent as one command:
    // -3 fires Down three times. kMaxDigitSteps caps the burst, and 0 steps send nothing although
    // Down is picked.
    static void step(PlovanePass& pass, std::int32_t steps) {
        SimCommand& command = steps > 0 ? boundCommand<Up>(pass.bindings()) : boundCommand<Down>(pass.bindings());
        for (std::int32_t n = std::min(std::abs(steps), kMaxDigitSteps); n > 0; --n) command.oneTimeCommand();
    }
};

void transponderDigits(PlovanePass& pass, bool powered) {
    constexpr std::uint16_t kKnobs[4] = {ENCODER_TRANSPONDER_DIGIT_1, ENCODER_TRANSPONDER_DIGIT_2,
                                         ENCODER_TRANSPONDER_DIGIT_3, ENCODER_TRANSPONDER_DIGIT_4};
    Knob knobs[4];
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        knobs[i] = knobOn(pass, 0, kKnobs[i]);
        any = any || knobs[i].changed();
    }
    // Without power the digits do not move, whatever was turned in this pass.
    if (!powered || !(any || (pass.refreshing() && knobs[3].present()))) return;
    Digit<"sim/radios/transponder_thousands_up", "sim/radios/transponder_thousands_down">::step(pass, knobs[0].steps);
    Digit<"sim/radios/transponder_hundreds_up", "sim/radios/transponder_hundreds_down">::step(pass, knobs[1].steps);
    Digit<"sim/radios/transponder_tens_up", "sim/radios/transponder_tens_down">::step(pass, knobs[2].steps);
    Digit<"sim/radios/transponder_ones_up", "sim/radios/transponder_ones_down">::step(pass, knobs[3].steps);
}

// Positions 2 and 3 share the simulator's mode 2, so the way back in positionOfSimulatorMode
// cannot tell them apart and answers 3.
std::int32_t simulatorMode(std::int32_t position) {
    switch (position) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

std::int32_t positionOfSimulatorMode(std::int32_t mode) {
    switch (mode) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    default: return 0;
    }
}

void transponderMode(PlovanePass& pass, bool powered, bool powerMoved) {
    BaronBindings& b = pass.bindings();
    SimData& mode = boundInt<"sim/cockpit/radios/transponder_mode">(b);
    const SwitchReading knob = readSwitch(pass, 0, SWITCH_TRANSPONDER_MODE);
    // A power change counts like a move of the knob: losing power forces mode 0, and when it
    // returns the knob's position is applied again without anyone touching it.
    if (!pass.refreshing() && !powerMoved && !knob.changed()) return;
    std::int32_t position = knob.present() ? knob.position : positionOfSimulatorMode(mode.getInt());
    if (!powered) position = 0;
    mode.setInt(simulatorMode(position));
    // This value keeps the position itself, so 2 and 3 stay distinct here although the simulator's
    // mode is the same.
    boundInt<"AXO/avionics/transponder/transponder_mode">(b).setInt(position);
}

void replyLamp(PlovanePass& pass, std::int32_t mode) {
    TransponderState& transponder = pass.state.radios.transponder;
    if (mode != 2) {
        lampOnChange(pass, transponder.replyLamp, INDICATOR_TRANSPONDER_IDENT, false);
        transponder.replyCountdown = 0;
        return;
    }
    // A lit reply lasts through the next pass: the countdown of 1 is used up there with the lamp
    // left on. The pass after that puts it out and draws again, which may light it at once.
    if (transponder.replyCountdown > 0) {
        --transponder.replyCountdown;
        return;
    }
    lampOnChange(pass, transponder.replyLamp, INDICATOR_TRANSPONDER_IDENT, false);
    if (drawRandom(pass) <= kReplyDrawLimit) {
        lampOnChange(pass, transponder.replyLamp, INDICATOR_TRANSPONDER_IDENT, true);
        transponder.replyCountdown = 1;
    }
}

void transponderOutputs(PlovanePass& pass, bool powered) {
    BaronBindings& b = pass.bindings();
    TransponderState& transponder = pass.state.radios.transponder;
    const std::int32_t mode = boundInt<"sim/cockpit/radios/transponder_mode">(b).getInt();
    std::uint8_t& dark = pass.state.radios.transponderDark;
    // The mode is read after transponderMode has written it, so a power loss blanks the display in
    // the same pass.
    if (mode == 0 || !powered) {
        // Blank already: sending it again every pass only costs the devices' queues.
        if (!dark || pass.refreshing()) blankDisplayGroup(pass, kGroupTransponder);
        dark = 1;
        return;
    }
    dark = 0;
    const std::int32_t code = boundInt<"sim/cockpit2/radios/actuators/transponder_code">(b).getInt();
    if ((transponder.blanked || code != transponder.shownCode) && showTransponderCode(pass.devices(), code) == 0)
        transponder.shownCode = code;
    transponder.blanked = 0;
    const std::int32_t ident = boundInt<"sim/cockpit/radios/transponder_id">(b).getInt() != 0 ? 1 : 0;
    if (ident != transponder.identLamp) {
        transponder.identLamp = ident;
        // The ident takes the lamp over from the replies. The remembered reply state has to follow
        // what is sent here, or lampOnChange would later skip a lamp that needs switching.
        transponder.replyLamp = static_cast<std::uint8_t>(ident);
        lamp(pass, INDICATOR_TRANSPONDER_IDENT, ident != 0);
    }
    if (!ident) replyLamp(pass, mode);
}

}  // namespace

PassFlow adfRadio(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    // The mode is read once, so the lamps and adfModes work from the same value even though
    // adfModes may write a new one.
    const std::int32_t mode = boundInt<"sim/cockpit2/radios/actuators/adf1_power">(b).getInt();
    boundInt<"sim/cockpit2/radios/actuators/adf2_power">(b).setInt(mode);
    if (mode != 0 && powered(pass, CB_ADF)) {
        adfLamps(pass, mode);
        adfDisplays(pass);
    } else {
        if (!adf.blanked) blankDisplayGroup(pass, kGroupAdf);
        // Losing power hides the timer and drops BFO, but the timer's seconds and its running
        // state are kept.
        adf.timerShown = 0;
        adf.bfo = 0;
    }
    // The controls are handled with or without power, after the display; a mode chosen here
    // reaches the lamps in the next pass.
    adfButtons(pass);
    adfModes(pass, mode);
    adfTuning(pass);
    return PassFlow::kContinue;
}

PassFlow dmeRadio(PlovanePass& pass) {
    BaronBindings& b = pass.bindings();
    SimData& power = boundInt<"sim/cockpit2/radios/actuators/dme_power">(b);
    const SwitchReading mode1 = readSwitch(pass, 0, SWITCH_DME_MODE1);
    const SwitchReading selector = readSwitch(pass, 0, SWITCH_DME_SELECTOR);
    // The selector at NAV1 or NAV2 stands in for the mode switch.
    const std::uint8_t source =
        selector.present() && (selector.position == 1 || selector.position == 2) ? selector.position : mode1.position;
    // The power state is read before the switch below can change it, so switching on starts the
    // display in the next pass.
    const bool on = power.getInt() != 0;
    // The DME depends on the same breaker, CB_ADF, as the ADF.
    if ((mode1.present() || selector.present()) && on && powered(pass, CB_ADF)) {
        dmeDisplays(pass);
        const bool modeSwitchOff = dmeSelector(pass, selector);
        dmeModes(pass, source, modeSwitchOff, mode1.changed() || selector.changed());
    } else if (!pass.state.radios.dme.blanked) {
        blankDisplayGroup(pass, kGroupDme);
    }
    // Power is written only when it disagrees with the source. With SWITCH_DME_MODE1 at 0 and the
    // selector at NAV1 the source is 1, so the DME is switched on; without that switch the power
    // is left alone.
    if (mode1.present()) {
        if (on && source == 0) power.setInt(0);
        if (!on && source != 0) power.setInt(1);
    }
    const SwitchReading rmi = readSwitch(pass, 0, SWITCH_DME_RMI);
    if (pass.acts(rmi.result))
        boundInt<"sim/cockpit2/radios/actuators/RMI_source_select_pilot">(b).setInt(rmi.position ? 1 : 0);
    return PassFlow::kContinue;
}

PassFlow transponder(PlovanePass& pass) {
    const bool isPowered = powered(pass, CB_XPNDR);
    transponderDigits(pass, isPowered);
    // This must come before transponderOutputs, which reads the mode written here.
    transponderMode(pass, isPowered, nodePower(pass, CB_XPNDR).changed);
    if (pressed(pass, 0, BUTTON_TRANSPONDER_IDENT))
        boundCommand<"sim/radios/transponder_ident">(pass.bindings()).oneTimeCommand();
    transponderOutputs(pass, isPowered);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
