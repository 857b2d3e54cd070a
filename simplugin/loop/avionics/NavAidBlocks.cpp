// The ADF, DME and transponder heads of the radio block.

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/avionics/RadioBlocks.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace axo {

namespace {

// A digit knob steps at most one full turn of its digit per pass.
constexpr std::int32_t kMaxDigitSteps = 8;

int buttonResult(FlightPass& pass, std::uint16_t item, bool& isPressed) {
    std::uint8_t presses = 0;
    const int result = pass.devices().getDigitalControlAsAButton(0, item, presses);
    isPressed = result == kChanged && (presses & 1) != 0;
    return result;
}

// The simulator's second ADF mirrors the first; written only on a change.
void mirror(SimDataInt& target, std::int32_t value) {
    if (target.getInt() != value) target.setInt(value);
}

void setLamp(FlightPass& pass, std::uint16_t lamp, bool on) {
    if (on) {
        pass.devices().turnOnIndicator(0, 0, lamp);
    } else {
        pass.devices().turnOffIndicator(0, 0, lamp);
    }
}

std::uint16_t adfModeLamp(std::int32_t mode) {
    switch (mode) {
    case 1: return INDICATOR_ADF_ANT;
    case 2: return INDICATOR_ADF_ADF;
    case 3: return INDICATOR_ADF_BFO;
    default: return 0;
    }
}

void adfDisplays(FlightPass& pass, std::int32_t powerMode) {
    PluginBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    if (adf.shownMode != powerMode) {
        if (const std::uint16_t lamp = adfModeLamp(adf.shownMode)) setLamp(pass, lamp, false);
        if (const std::uint16_t lamp = adfModeLamp(powerMode)) setLamp(pass, lamp, true);
        adf.shownMode = powerMode;
    }
    const std::int32_t active = boundInt<"sim/cockpit2/radios/actuators/adf1_frequency_hz">(b).getInt();
    const std::int32_t standby = boundInt<"sim/cockpit2/radios/actuators/adf1_standby_frequency_hz">(b).getInt();
    mirror(boundInt<"sim/cockpit2/radios/actuators/adf2_frequency_hz">(b), active);
    mirror(boundInt<"sim/cockpit2/radios/actuators/adf2_standby_frequency_hz">(b), standby);
    const bool blanked = adf.shown.blanked != 0;
    if (blanked || adf.shown.first != active) {
        if (showAdfFrequency(pass, active) == 0) adf.shown.first = active;
    }
    // The right display's value: the timer count, or the standby frequency
    // (the two kept apart by sign, so a mode change rewrites it).
    const std::int32_t right = adf.timerMode ? -1 - adf.timerCount : standby;
    if (blanked || adf.shown.second != right) {
        const int result = adf.timerMode ? showAdfRight(pass, adf.timerCount, true) : showAdfRight(pass, standby, false);
        if (result == 0) adf.shown.second = right;
    }
    adf.shown.blanked = 0;
}

void adfButtons(FlightPass& pass, bool powered) {
    PluginBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    AudioState& audio = pass.state.audio;
    const bool ident = pressed(pass, 0, BUTTON_ADF_IDENT);
    const bool flip = pressed(pass, 0, BUTTON_ADF_ACTIVE_STANDBY);
    const bool flight = pressed(pass, 0, BUTTON_ADF_FLT);
    const bool set = pressed(pass, 0, BUTTON_ADF_SET);
    if (!powered) return;
    if (ident) {
        audio.adfIdent = audio.adfIdent == 2 ? 9 : 2;
        const std::uint32_t status = pass.context.audioPanelStatus ? *pass.context.audioPanelStatus : 0;
        if (status & 0x40) {
            audio.navSelection = audio.adfIdent;
            boundInt<"AXO/avionics/radios/AXO_audio_nav_selection">(b).setInt(audio.adfIdent);
            boundInt<"sim/cockpit2/radios/actuators/audio_selection_adf1">(b).setInt(audio.adfIdent == 2 ? 1 : 0);
        }
    }
    if (flip) boundCommand<"sim/radios/adf1_standy_flip">(b).oneTimeCommand();
    if (flight) {
        if (adf.timerMode) adf.timerRunning ^= 1;
        adf.timerMode ^= 1;
    }
    if (set && adf.timerMode) adf.timerCount = 0;
}

void adfModes(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    SimDataInt& power1 = boundInt<"sim/cockpit2/radios/actuators/adf1_power">(b);
    SimDataInt& power2 = boundInt<"sim/cockpit2/radios/actuators/adf2_power">(b);
    bool bfo = false, mode = false;
    const int bfoResult = buttonResult(pass, BUTTON_ADF_BFO, bfo);
    const int modeResult = buttonResult(pass, BUTTON_ADF_ADF, mode);
    if (pass.refreshing()) {
        power1.setInt(2);
        power2.setInt(2);
        return;
    }
    if (bfoResult != kChanged && modeResult != kChanged) return;
    if (bfo) adf.bfo ^= 1;
    if (mode && !adf.bfo) adf.mode = adf.mode == 1 ? 2 : 1;
    const std::int32_t power = adf.bfo ? 3 : (adf.mode ? adf.mode : 2);
    power1.setInt(power);
    power2.setInt(power);
}

void adfTuning(FlightPass& pass) {
    const Knob coarse = readKnob(pass, ENCODER_ADF_COARSE_FREQUENCY), fine = readKnob(pass, ENCODER_ADF_FINE_FREQUENCY);
    const bool retune = coarse.changed() || fine.changed() || (pass.refreshing() && (coarse.present() || fine.present()));
    if (!retune) return;
    PluginBindings& b = pass.bindings();
    SimDataInt& standby = boundInt<"sim/cockpit2/radios/actuators/adf1_standby_frequency_hz">(b);
    const std::int32_t tuned = stepAdfFrequency(standby.getInt(), coarse.step, fine.step);
    if (tuned == standby.getInt()) return;
    standby.setInt(tuned);
    boundInt<"sim/cockpit2/radios/actuators/adf2_standby_frequency_hz">(b).setInt(tuned);
    pass.state.radios.adf.timerMode = 0;
}

// DME readings by its mode and slave source.
struct DmeReading {
    float distance = 0, time = 0, speed = 0;
    std::int32_t frequency = 0;
};

DmeReading readDme(FlightPass& pass, std::int32_t mode) {
    PluginBindings& b = pass.bindings();
    DmeReading r;
    const std::int32_t source = boundInt<"sim/cockpit2/radios/actuators/DME_slave_source">(b).getInt();
    if (mode == 0 && source == 0) {
        r.distance = boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_distance_nm">(b).getFloat();
        r.time = boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_time_min">(b).getFloat();
        r.speed = boundFloat<"sim/cockpit2/radios/indicators/nav1_dme_speed_kts">(b).getFloat();
    } else if (mode == 0 && source == 1) {
        r.distance = boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_distance_nm">(b).getFloat();
        r.time = boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_time_min">(b).getFloat();
        r.speed = boundFloat<"sim/cockpit2/radios/indicators/nav2_dme_speed_kts">(b).getFloat();
    } else {
        r.distance = boundFloat<"sim/cockpit2/radios/indicators/dme_dme_distance_nm">(b).getFloat();
        r.time = boundFloat<"sim/cockpit2/radios/indicators/dme_dme_time_min">(b).getFloat();
        r.speed = boundFloat<"sim/cockpit2/radios/indicators/dme_dme_speed_kts">(b).getFloat();
    }
    r.frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b).getInt();
    return r;
}

std::int32_t truncated(float value) { return saturatedInt(value, -1.0e6, 1.0e6); }

void dmeDisplays(FlightPass& pass) {
    DmeState& dme = pass.state.radios.dme;
    const std::int32_t mode = boundInt<"sim/cockpit2/radios/actuators/DME_mode">(pass.bindings()).getInt();
    const DmeReading r = readDme(pass, mode);
    const std::int32_t distance = truncated(r.distance * 10.0f);
    if (dme.shown.blanked || distance != dme.shown.first) {
        if (dme.pendingDistance == distance && showDmeDistance(pass, distance) == 0) {
            setLamp(pass, INDICATOR_DME_NM, true);
            dme.shown.first = distance;
            dme.shown.blanked = 0;
        }
        dme.pendingDistance = distance;
    }
    const bool frequencyMode = mode == 1;
    if (dme.shownMode != mode) {
        setLamp(pass, INDICATOR_DME_MHZ, frequencyMode);
        setLamp(pass, INDICATOR_DME_KT, !frequencyMode);
        setLamp(pass, INDICATOR_DME_MIN, !frequencyMode);
    }
    // Speed and minutes share the right display (minutes capped at 99).
    const std::int32_t right =
        frequencyMode ? r.frequency : truncated(r.speed) * 100 + std::min(truncated(r.time), 99);
    if (dme.shownMode != mode || right != dme.shown.second) {
        const int result = frequencyMode ? showDmeRight(pass, r.frequency, 0, false)
                                         : showDmeRight(pass, truncated(r.speed), truncated(r.time), true);
        if (result == 0) dme.shown.second = right;
    }
    dme.shownMode = mode;
}

void slaveTo(FlightPass& pass, std::uint8_t mode1Position) {
    PluginBindings& b = pass.bindings();
    boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).setInt(0);
    if (mode1Position == 1) boundInt<"sim/cockpit2/radios/actuators/DME_slave_source">(b).setInt(0);
    if (mode1Position == 2) boundInt<"sim/cockpit2/radios/actuators/DME_slave_source">(b).setInt(1);
}

void dmeModes(FlightPass& pass, const SwitchReading& mode1, const SwitchReading& selector, bool& moved) {
    PluginBindings& b = pass.bindings();
    const Knob coarse = readKnob(pass, ENCODER_DME_COARSE_FREQUENCY), fine = readKnob(pass, ENCODER_DME_FINE_FREQUENCY);
    const SwitchReading mode2 = readSwitch(pass, 0, SWITCH_DME_MODE2);
    moved = coarse.changed() || fine.changed() || mode2.changed() || mode1.changed();
    if (!moved && !selector.changed() && !pass.refreshing()) return;
    if (mode2.position == 1 || mode2.position == 2) {
        boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).setInt(mode2.position);
        SimDataInt& frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b);
        if (coarse.step || fine.step)
            frequency.setInt(stepNavFrequency(frequency.getInt(), coarse.step, fine.step, pass.state.radios.spacing));
    } else if (mode2.present()) {
        slaveTo(pass, mode1.position);
    }
}

void dmeSelector(FlightPass& pass, const SwitchReading& selector, bool moved) {
    PluginBindings& b = pass.bindings();
    DmeState& dme = pass.state.radios.dme;
    if (!pass.acts(selector.result)) return;
    boundInt<"AXO/avionics/dme/dme_selector_switch_pos">(b).setInt(selector.position);
    if (!selector.changed()) return;
    SimDataInt& frequency = boundInt<"sim/cockpit2/radios/actuators/dme_frequency_hz">(b);
    if (selector.position != 0 && !dme.saved) {
        dme.saved = 1;
        dme.savedFrequency = frequency.getInt();
        dme.savedMode1 = readSwitch(pass, 0, SWITCH_DME_MODE1).position;
        dme.savedMode2 = readSwitch(pass, 0, SWITCH_DME_MODE2).position;
    }
    switch (selector.position) {
    case 0:
        if (dme.saved) frequency.setInt(dme.savedFrequency);
        if (dme.saved && !moved) {
            if (dme.savedMode2 == 1 || dme.savedMode2 == 2) {
                boundInt<"sim/cockpit2/radios/actuators/DME_mode">(b).setInt(dme.savedMode2);
            } else {
                slaveTo(pass, dme.savedMode1);
            }
        }
        dme.saved = 0;
        break;
    case 1:
    case 2: slaveTo(pass, selector.position); break;
    case 3:
        frequency.setInt(dme.savedMode1 == 2 ? boundInt<"sim/cockpit2/radios/actuators/nav2_frequency_hz">(b).getInt()
                                             : boundInt<"sim/cockpit2/radios/actuators/nav1_frequency_hz">(b).getInt());
        break;
    default: break;
    }
}

std::int32_t transponderSwitchPosition(FlightPass& pass, const SwitchReading& mode, bool powered) {
    if (!powered) return 0;
    if (mode.present()) return mode.position;
    switch (boundInt<"sim/cockpit/radios/transponder_mode">(pass.bindings()).getInt()) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    default: return 0;
    }
}

std::int32_t simTransponderMode(std::int32_t position) {
    switch (position) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    default: return 0;
    }
}

struct DigitCommands {
    std::uint16_t knob;
    SimCommand& up;
    SimCommand& down;
};

void transponderDigits(FlightPass& pass, bool powered) {
    PluginBindings& b = pass.bindings();
    const DigitCommands digits[] = {
        {ENCODER_TRANSPONDER_DIGIT_1, boundCommand<"sim/radios/transponder_thousands_up">(b),
         boundCommand<"sim/radios/transponder_thousands_down">(b)},
        {ENCODER_TRANSPONDER_DIGIT_2, boundCommand<"sim/radios/transponder_hundreds_up">(b),
         boundCommand<"sim/radios/transponder_hundreds_down">(b)},
        {ENCODER_TRANSPONDER_DIGIT_3, boundCommand<"sim/radios/transponder_tens_up">(b),
         boundCommand<"sim/radios/transponder_tens_down">(b)},
        {ENCODER_TRANSPONDER_DIGIT_4, boundCommand<"sim/radios/transponder_ones_up">(b),
         boundCommand<"sim/radios/transponder_ones_down">(b)},
    };
    Knob knobs[4];
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        knobs[i] = readKnob(pass, digits[i].knob);
        any = any || knobs[i].changed();
    }
    if (!(any || (pass.refreshing() && knobs[3].present())) || !powered) return;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int32_t steps = std::min(std::abs(knobs[i].step), kMaxDigitSteps);
        for (std::int32_t n = 0; n < steps; ++n) (knobs[i].step > 0 ? digits[i].up : digits[i].down).oneTimeCommand();
    }
}

void transponderLamp(FlightPass& pass, bool on) {
    TransponderState& transponder = pass.state.radios.transponder;
    if ((transponder.identLamp != 0) == on) return;
    transponder.identLamp = on ? 1 : 0;
    setLamp(pass, INDICATOR_TRANSPONDER_IDENT, on);
}

void transponderDisplay(FlightPass& pass, bool powered) {
    PluginBindings& b = pass.bindings();
    TransponderState& transponder = pass.state.radios.transponder;
    const std::int32_t mode = boundInt<"sim/cockpit/radios/transponder_mode">(b).getInt();
    if (mode == 0 || !powered) {
        if (!transponder.blanked) {
            blankGroup(pass, kGroupTransponder);
            forgetRadioDisplay(pass.state.radios, kGroupTransponder);
        }
        return;
    }
    const std::int32_t code = boundInt<"sim/cockpit2/radios/actuators/transponder_code">(b).getInt();
    if ((transponder.blanked || code != transponder.shownCode) && showTransponderCode(pass, code) == 0) {
        transponder.shownCode = code;
        transponder.blanked = 0;
    }
    const bool identing = boundInt<"sim/cockpit/radios/transponder_id">(b).getInt() != 0;
    if (identing) {
        transponderLamp(pass, true);
    } else if (mode != 2) {
        transponderLamp(pass, false);
    } else if (transponder.replyHold > 0) {
        --transponder.replyHold;
    } else {
        const int draw = pass.context.random ? pass.context.random() : 32767;
        const bool reply = (draw & 0x7FFF) < kReplyChance;
        transponderLamp(pass, reply);
        if (reply) transponder.replyHold = 1;
    }
}

}  // namespace

void adfHead(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    AdfState& adf = pass.state.radios.adf;
    SimDataInt& power1 = boundInt<"sim/cockpit2/radios/actuators/adf1_power">(b);
    mirror(boundInt<"sim/cockpit2/radios/actuators/adf2_power">(b), power1.getInt());
    const bool breaker = nodePower(pass, CB_ADF).powered != 0;
    const bool powered = power1.getInt() != 0 && breaker;
    adfButtons(pass, powered);
    if (pass.wholeSeconds > adf.lastSecond) {
        if (breaker && adf.timerRunning) ++adf.timerCount;
        adf.lastSecond = pass.wholeSeconds;
    }
    if (powered) {
        adfDisplays(pass, power1.getInt());
    } else if (adf.shownMode != 0 || !adf.shown.blanked) {
        blankGroup(pass, kGroupAdf);
        forgetRadioDisplay(pass.state.radios, kGroupAdf);
        adf.timerMode = 0;
        adf.bfo = 0;
    }
    adfModes(pass);
    adfTuning(pass);
}

void dmeHead(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    SimDataInt& power = boundInt<"sim/cockpit2/radios/actuators/dme_power">(b);
    const SwitchReading mode1 = readSwitch(pass, 0, SWITCH_DME_MODE1);
    const SwitchReading selector = readSwitch(pass, 0, SWITCH_DME_SELECTOR);
    const bool breaker = nodePower(pass, CB_ADF).powered != 0;
    if ((mode1.present() || selector.present()) && power.getInt() && breaker) dmeDisplays(pass);
    bool moved = false;
    dmeModes(pass, mode1, selector, moved);
    dmeSelector(pass, selector, moved);
    if (mode1.present()) {
        const std::int32_t on = mode1.position ? 1 : 0;
        if (power.getInt() != on) power.setInt(on);
    }
    DmeState& dme = pass.state.radios.dme;
    if ((!power.getInt() || !breaker) && !dme.shown.blanked) {
        blankGroup(pass, kGroupDme);
        forgetRadioDisplay(pass.state.radios, kGroupDme);
    }
    const SwitchReading rmi = readSwitch(pass, 0, SWITCH_DME_RMI);
    if (pass.acts(rmi.result)) boundInt<"sim/cockpit2/radios/actuators/RMI_source_select_pilot">(b).setInt(rmi.position);
}

void transponderHead(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    const NodePower breaker = nodePower(pass, CB_XPNDR);
    const bool powered = breaker.powered != 0;
    transponderDigits(pass, powered);
    const SwitchReading mode = readSwitch(pass, 0, SWITCH_TRANSPONDER_MODE);
    if (pass.refreshing() || breaker.changed || mode.changed()) {
        const std::int32_t position = transponderSwitchPosition(pass, mode, powered);
        boundInt<"sim/cockpit/radios/transponder_mode">(b).setInt(simTransponderMode(position));
        boundInt<"AXO/avionics/transponder/transponder_mode">(b).setInt(position);
    }
    if (pressed(pass, 0, BUTTON_TRANSPONDER_IDENT)) boundCommand<"sim/radios/transponder_ident">(b).oneTimeCommand();
    transponderDisplay(pass, powered);
}

}  // namespace axo
