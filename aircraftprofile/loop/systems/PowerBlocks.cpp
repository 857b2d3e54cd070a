/*
 * Carries the panel's battery, alternator and breaker settings into the simulator and the
 * electrical node network, then drives the lamps and displays from the power of those nodes. The
 * masters are read per side, reduced to a small result and then written as a pair, because the
 * sides share their arrays. The lamps, displays and clock remember the last value sent, which
 * keeps unchanged passes quiet. The breaker sweep handles the remaining breakers from a table,
 * with a follow-up function for those that light or run something directly.
 */
#include "aircraftprofile/loop/systems/PowerBlocks.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"

namespace axo::plovane {

namespace {

struct MasterSwitch {
    // Which of the two like switches on the panel: 0 left, 1 right.
    std::uint8_t selector;
    std::uint16_t breaker;
    int node;
};

// The left side must come first, as batteries and alternatorsAndCrossfeed take the rows by index.
constexpr MasterSwitch kBatteries[] = {{0, CB_BATT_1, baronNode(EITEM_BATTERY_1)}, {1, CB_BATT_2, baronNode(EITEM_BATTERY_2)}};
constexpr MasterSwitch kAlternators[] = {{0, CB_ALT_1, baronNode(EITEM_ALT_GEN_1)}, {1, CB_ALT_2, baronNode(EITEM_ALT_GEN_2)}};

// One side of a master pair after this pass's rules.
struct MasterSide {
    SwitchReading reading;
    bool applies = false;  // changed, or a refresh pass while present
    // What the simulator gets, which an open breaker can force to 0 whatever the switch says.
    std::uint8_t value = 0;
    // Set by alternator only; a battery leaves it false.
    bool resetRequested = false;
};

MasterSide battery(PlovanePass& pass, const MasterSwitch& side) {
    // Handled before the breaker's power is asked for further down.
    handleBreaker(pass, side.breaker);
    MasterSide s{readSwitch(pass, side.selector, SWITCH_BATTERY_MASTER)};
    s.value = s.reading.position;
    s.applies = s.reading.changed();
    // For the node, position 2 counts as off just as 0 does.
    if (pass.acts(s.reading.result)) switchNode(pass, side.node, s.value != 0 && s.value != 2);
    const NodePower breaker = nodePower(pass, side.breaker);
    // Only the pass in which the breaker loses power forces the 0 and the write; the switch need
    // not have moved.
    if (s.reading.present() && breaker.changed && !breaker.powered) {
        s.value = 0;
        s.applies = true;
    }
    return s;
}

void batteries(PlovanePass& pass) {
    const MasterSide left = battery(pass, kBatteries[0]);
    const MasterSide right = battery(pass, kBatteries[1]);
    if (!left.applies && !right.applies && !(pass.refreshing() && left.reading.present())) return;
    // With neither switch present there is nothing to write, and the branch for a missing right
    // switch can rely on the left one.
    if (!left.reading.present() && !right.reading.present()) return;
    SimDataIntArray& batteryOn = baronIntArray<"sim/cockpit2/electrical/battery_on">(pass);
    // Starts from the simulator's values so that a side without a switch can keep them.
    std::int32_t* values = batteryOn.getIntArray();
    // Without a left switch the left elements keep the simulator's values.
    if (left.reading.present()) values[0] = values[2] = left.value;
    // Left owns elements 0 and 2, right owns 1 and 3. With only a right switch at 1 and the
    // simulator at {1, 0, 0, 0}, the result is {1, 1, 0, 1}; with only a left switch at 0 it is
    // {0, 0, 0, 0}.
    if (right.reading.present()) {
        values[1] = values[3] = right.value;
    } else {
        values[1] = values[3] = left.value;
    }
    batteryOn.setIntArray(values, 4);
}

MasterSide alternator(PlovanePass& pass, const MasterSwitch& side) {
    handleBreaker(pass, side.breaker);
    MasterSide s{readSwitch(pass, side.selector, SWITCH_ALTERNATOR)};
    // The switch has three positions: 0 off, 1 on, 2 reset. Reset also counts as off, so the
    // side's generator drops out while it is held.
    s.resetRequested = s.reading.present() && s.reading.position == 2;
    s.value = s.reading.position == 1 ? 1 : 0;
    s.applies = s.reading.changed();
    if (pass.acts(s.reading.result)) switchNode(pass, side.node, s.value != 0);
    // Unlike the batteries, this looks at the power itself and not at a change, so the 0 is
    // written again in each pass while the breaker is out.
    if (s.reading.present() && !powered(pass, side.breaker)) {
        s.value = 0;
        s.applies = true;
    }
    return s;
}

void alternatorsAndCrossfeed(PlovanePass& pass) {
    const MasterSide left = alternator(pass, kAlternators[0]);
    const MasterSide right = alternator(pass, kAlternators[1]);
    const bool anyPresent = left.reading.present() || right.reading.present();
    const bool write = left.applies || right.applies || (pass.refreshing() && anyPresent);
    if (write) {
        // A side without a switch is written as 1, running.
        const std::int32_t values[2] = {left.reading.present() ? left.value : 1, right.reading.present() ? right.value : 1};
        baronIntArray<"sim/cockpit/electrical/generator_on">(pass).setIntArray(values, 2);
    }
    // Closed while exactly one side is in reset: left 2 and right 1 close it, 2 and 2 leave it
    // open.
    const bool crossfeed = left.resetRequested != right.resetRequested;
    // The node is set in every pass, whereas the dataref below follows only when the generators
    // are written.
    switchNode(pass, baronNode(EITEM_CROSSFEED_BUS_1), crossfeed);
    if (write) baronInt<"sim/cockpit2/electrical/cross_tie">(pass).setInt(crossfeed ? 1 : 0);
}

// --- power lamps and display power ------------------------------------------

bool anyPowered(PlovanePass& pass, std::initializer_list<int> nodes) {
    bool any = false;
    // The call stands before the || so that each node is asked even after one was found powered;
    // the other way round, the remaining calls would be skipped.
    for (int node : nodes) any = powered(pass, node) || any;
    return any;
}

void sendIlluminators(PlovanePass& pass, std::uint16_t item, SentValue& sent, bool lit) {
    sent.send(lit ? 1 : 0, [&] {
        int result = 0;
        // The results of both selectors are ORed, so a nonzero code from either one reaches the
        // caller.
        for (std::uint8_t selector : {0, 1}) result |= pass.devices().setIlluminator(0, selector, item, lit ? 1 : 0);
        return result;
    });
}

void powerLamps(PlovanePass& pass) {
    const bool mains = anyPowered(pass, {baronNode(EITEM_MAIN_BUS_1), baronNode(EITEM_MAIN_BUS_2), baronNode(EITEM_EMERGENCY_BUS_1)});
    const bool avionics = anyPowered(pass, {baronNode(EITEM_AVIONICS_BUS_1), baronNode(EITEM_AVIONICS_BUS_2)});
    PowerState& power = pass.state.power;
    sendIlluminators(pass, ILLUMINATOR_POWER, power.powerLamp, mains);
    // The avionics lamp also needs one of the main or emergency buses, so it cannot be lit while
    // the power lamp is dark.
    sendIlluminators(pass, ILLUMINATOR_AVI_MASTER, power.avionicsLamp, mains && avionics);
}

void displayPower(PlovanePass& pass, std::uint16_t breaker, std::uint16_t actuator, SimDataInt& published,
                  SentValue& sent) {
    handleBreaker(pass, breaker);
    const NodePower power = nodePower(pass, breaker);
    // Only the PFD has a failure to set: 6 fails it, 0 restores it. The MFD goes through the rest
    // of the function alone.
    if (breaker == CB_PFD && power.changed)
        baronInt<"sim/operation/failures/rel_efis_1">(pass).setInt(power.powered ? 0 : 6);
    const std::uint8_t on = power.powered ? 1 : 0;
    // The dataref is published only when send returns true, which ties it to the actuator command.
    if (sent.send(on, [&] { return pass.devices().setActuator(0, 0, actuator, on); })) published.setInt(on);
}

void displaysPower(PlovanePass& pass) {
    // The first pass leaves the displays alone, so their breakers are first handled in the pass
    // after it.
    if (pass.firstPass()) return;
    PowerState& power = pass.state.power;
    displayPower(pass, CB_PFD, ACTUATOR_PFD, baronInt<"AXO/avionics/axo_1000/pfd_power">(pass), power.pfdPower);
    displayPower(pass, CB_MFD, ACTUATOR_MFD, baronInt<"AXO/avionics/axo_1000/mfd_power">(pass), power.mfdPower);
}

// --- the breaker sweep ------------------------------------------------------

void instrumentLights(PlovanePass& pass, int changeCode) {
    if (!pass.acts(changeCode)) return;
    SimDataFloatArray& ratios = baronFloatArray<"sim/cockpit2/switches/instrument_brightness_ratio">(pass);
    float* levels = ratios.getFloatArray();
    // A reference into the power state, so the level lasts from the pass that cuts the light to
    // the one that restores it.
    float& remembered = pass.state.power.instrumentLightLevel;
    if (powered(pass, CB_STDBY_IND_LTS)) {
        // 0 means nothing is remembered yet, and the simulator's current level is taken. With a
        // level of 0.6, pulling the breaker stores 0.6 and writes 0; pushing it in writes 0.6.
        if (remembered == 0) remembered = levels[2];
        levels[2] = remembered;
    } else {
        remembered = levels[2];
        levels[2] = 0;
    }
    ratios.setFloatArray(levels, 3);
}

// The change code is ignored, as the power change comes from the node itself; the parameter is
// there to fit SweptBreaker::after.
void panelLights(PlovanePass& pass, int) {
    const NodePower power = nodePower(pass, CB_PANEL_LTS);
    if (!power.changed) return;
    // Uses the level that the backlight knob last left behind, because the knob itself does not
    // move when the breaker does.
    const std::uint8_t level = power.powered ? backlightByte(pass.shared().panelBacklight) : 0;
    for (std::uint8_t selector = 0; selector <= 8; ++selector)
        pass.devices().setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, level);
}

void clockPower(PlovanePass& pass, int) {
    const bool on = powered(pass, CB_CLOCK);
    // Called in each pass by the sweep; the remembered value decides whether anything goes to the
    // two clocks.
    pass.state.power.clockPower.send(on ? 1 : 0, [&] {
        int result = 0;
        for (std::uint8_t selector : {0, 1}) result |= pass.devices().setActuator(0, selector, ACTUATOR_CLOCK, on ? 1 : 0);
        return result;
    });
}

// Two breakers stand in for others and are swept only when the panels do not carry those.
enum class SweepWhen : std::uint8_t { kAlways, kNoAudioMarker, kNoTaxiOrLanding };

struct SweptBreaker {
    std::uint16_t item;
    SweepWhen when = SweepWhen::kAlways;
    // Gets the code that handleBreaker returned; null where handling the breaker is all there is
    // to do.
    void (*after)(PlovanePass&, int changeCode) = nullptr;  // what the breaker powers
};

// The battery, alternator, PFD and MFD breakers are absent because their own functions already
// handle them.
constexpr SweptBreaker kSweep[] = {
    {CB_COM1_NAV1_GPS}, {CB_COM2_NAV2_GPS}, {CB_ENG_PROP_SYNC}, {CB_WARN_STALL_AP_ELT}, {CB_NAV1}, {CB_NAV2},
    {CB_BEACON_LTS}, {CB_CABIN_LTS_PWR}, {CB_ADC_AHRS}, {CB_AHRS},
    {CB_STDBY_IND_LTS, SweepWhen::kAlways, instrumentLights},
    {CB_FIS}, {CB_ADF}, {CB_COM_1}, {CB_GPS_NAV_1}, {CB_XPNDR}, {CB_GPS_NAV_2}, {CB_COM_2}, {CB_AUDIO_MARKER},
    {CB_AUDIO_PANEL, SweepWhen::kNoAudioMarker}, {CB_AUTO_SERVO}, {CB_FLAPS_POS_IND}, {CB_FLAPS},
    {CB_ELEC_FLAP_CONTROL}, {CB_LDG_GEAR_RELAY}, {CB_LDG_GEAR}, {CB_LDG_GR_POS_LTS}, {CB_FUEL_PUMP_L},
    {CB_FUEL_PUMP_R}, {CB_ANTI_ICE}, {CB_TRIM_ELV}, {CB_STALL_WARN}, {CB_PITOT_HEAT}, {CB_NAV_LTS}, {CB_TAXI_LTS},
    {CB_LDG_LTS}, {CB_LDG_TAXI_LTS, SweepWhen::kNoTaxiOrLanding}, {CB_STROBE_LTS},
    {CB_PANEL_LTS, SweepWhen::kAlways, panelLights},
    {CB_PROP_DEICE}, {CB_STBY_HORIZ}, {CB_HOUR_METER},
    {CB_CLOCK, SweepWhen::kAlways, clockPower},
    {CB_LDG_WARN}, {CB_AIR_COND}, {CB_AIR_COND_BLOWER}, {CB_CABIN_HEAT}, {CB_STARTER_RELAY_L}, {CB_STARTER_RELAY_R},
    {CB_UTILITY_POWER}, {CB_AFR_SENSOR_L}, {CB_AFR_SENSOR_R}, {CB_PFD_FAN}, {CB_RADAR}, {CB_AVIONICS_DME},
    {CB_STORM_SCOPE}, {CB_TRAFFIC_ALERT}, {CB_DATA_LINK}, {CB_AVIONICS_FAN},
};

bool breakerCarried(PlovanePass& pass, std::uint16_t item) { return carried(pass, CLASS_CIRCUIT_BREAKER, 0, item); }

bool sweptNow(PlovanePass& pass, SweepWhen when) {
    switch (when) {
    case SweepWhen::kNoAudioMarker: return !breakerCarried(pass, CB_AUDIO_MARKER);
    // The combined breaker steps aside as soon as either single one is carried, not only when both
    // are.
    case SweepWhen::kNoTaxiOrLanding: return !breakerCarried(pass, CB_TAXI_LTS) && !breakerCarried(pass, CB_LDG_LTS);
    case SweepWhen::kAlways: break;
    }
    return true;
}

void sweepBreakers(PlovanePass& pass) {
    for (const SweptBreaker& breaker : kSweep) {
        if (!sweptNow(pass, breaker.when)) continue;
        const int code = handleBreaker(pass, breaker.item);
        // Runs whether or not the breaker changed, so each follow-up has to decide for itself if
        // there is work.
        if (breaker.after) breaker.after(pass, code);
    }
}

void tickAdfTimer(PlovanePass& pass) {
    FrameState& frame = pass.state.frame;
    // Passes within the same whole second end here, so the timer does not depend on the pass rate.
    if (pass.wholeSeconds <= frame.lastWholeSeconds) return;
    frame.lastWholeSeconds = pass.wholeSeconds;
    RadioState& radios = pass.state.radios;
    // The timer stands still while the ADF has no power and goes on from the same count
    // afterwards.
    if (radios.adfTimerRunning && powered(pass, CB_ADF)) ++radios.adfTimerSeconds;
}

}  // namespace

PassFlow powerMasters(PlovanePass& pass) {
    batteries(pass);
    alternatorsAndCrossfeed(pass);
    return PassFlow::kContinue;
}

// The timer comes after the sweep, which handles CB_ADF, so it works with the breaker's state of
// this pass.
PassFlow powerLampsAndBreakers(PlovanePass& pass) {
    powerLamps(pass);
    displaysPower(pass);
    sweepBreakers(pass);
    tickAdfTimer(pass);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
