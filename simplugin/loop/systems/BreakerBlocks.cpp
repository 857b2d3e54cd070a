/*
 * Carries breaker positions from the panel into the electrical model, and the resulting power and
 * failures back out to the simulator, the displays, the lights and the panel. handleCircuitBreaker
 * is the centre: it compares the hardware position with the node's switch, moves the switch, pops
 * the breaker on a failure, and lets applyBreakerFailures write or restore the attached failure
 * datarefs. circuitBreakers runs it over the known breakers and adds special steps where two
 * breakers feed one system or a device must follow the power. breakerGatedSwitches then combines
 * switch positions with the power of their breakers' nodes. The electrical model keeps the switch
 * and failed marks between passes; BreakerState keeps what the displays, the clock and the standby
 * lights last showed.
 */
#include "simplugin/loop/systems/BreakerBlocks.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/SentOutput.h"
#include "xplm/DataRefs.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace axo {

namespace {

// nextInfo takes only the node, so the model itself keeps the position in the list. The loop
// therefore runs on to the null at the end even after a hit; stopping early would leave the next
// walk to begin in the middle.
bool anyAttachedFailed(AXOElecSysMgr& electrical, int node) {
    bool failed = false;
    while (SimDataInt* info = electrical.nextInfo(node)) failed = failed || info->getInt() == kFailed;
    return failed;
}

// Only entries that read exactly kFailed go back to working; a dataref holding another failure
// mode, such as 3, is left alone.
void restoreFailures(AXOElecSysMgr& electrical, int node) {
    while (SimDataInt* info = electrical.nextInfo(node))
        if (info->getInt() == kFailed) info->setInt(kWorking);
}

// A breaker or bus switched on restores the failures of everything below it.
// Each node once: the battery's walk would otherwise repeat every node fed
// along several paths, on every pass that moves the switch.
void restoreFailuresBelow(AXOElecSysMgr& electrical, int node) {
    const std::vector<int>& below = electrical.nodesBelow(node);
    if (below.empty()) {  // no room for the list: the cursor walk needs none
        for (int load = electrical.nextLoad(node); load >= 0; load = electrical.nextLoad(node))
            restoreFailures(electrical, load);
        return;
    }
    for (int load : below) restoreFailures(electrical, load);
}

// Writes the failure without looking at the old value, so the caller must first rule out a node
// that failed by itself.
void failAttached(AXOElecSysMgr& electrical, int node) {
    while (SimDataInt* info = electrical.nextInfo(node)) {
        info->setInt(kFailed);
        if (node == CB_TRIM_ELV) debugMessage("\t ADD FAILURE");
    }
}

// One system on two breakers (a normal and an essential feed).
void breakerPair(FlightPass& pass, std::uint16_t a, std::uint16_t b, std::initializer_list<SimDataInt*> failures) {
    // Both breakers are handled before either result is judged, so each node's switch is up to
    // date whichever branch follows. The failure datarefs come in as a list and need not be
    // attached to the nodes.
    const int resultA = handleCircuitBreaker(pass, a);
    const int resultB = handleCircuitBreaker(pass, b);
    VormelDevices& devices = pass.devices();
    // Pulling one popped breaker releases both, since a failure of the shared system pops both.
    // This test goes first, so a pair being released is not tripped again in the same pass through
    // the other breaker's scan.
    if (resultA == kBreakerPopReleased || resultB == kBreakerPopReleased) {
        devices.clearCircuitBreaker(0, 0, a);
        devices.clearCircuitBreaker(0, 0, b);
    } else if (resultA == kBreakerScanned || resultB == kBreakerScanned) {
        bool failed = false;
        for (SimDataInt* failure : failures) failed = failed || failure->getInt() == kFailed;
        if (failed) {
            devices.tripCircuitBreaker(0, 0, a);
            devices.tripCircuitBreaker(0, 0, b);
        }
    }
    const NodePower powerA = nodePower(pass, a), powerB = nodePower(pass, b);
    // Failures are written only when a feed's power changes; writing on each pass would wipe out a
    // failure the simulator set in the meantime.
    if (!powerA.changed && !powerB.changed) return;
    // One live feed is enough. With the normal feed lost and the essential one powered the mode is
    // 0; with both lost it is 6.
    const std::int32_t mode = (powerA.powered || powerB.powered) ? kWorking : kFailed;
    for (SimDataInt* failure : failures) failure->setInt(mode);
}

struct PoweredDisplay {
    std::uint16_t actuator;
    SimDataInt& power;
    const char* onLine;
    const char* offLine;
};

// True when the display shows `powered`. A command the device refused
// changes nothing, so the next pass tries again.
bool followDisplayPower(FlightPass& pass, bool powered, std::uint8_t& remembered, const PoweredDisplay& display) {
    // Equal memories count only once the seen flag is set. Before that even an "off" that matches
    // the initial 0 is sent, because the real state of the display is not yet known.
    if (powered == (remembered != 0) && pass.state.breakers.pfdMfdSeen) return true;
    const std::uint8_t on = powered ? 1 : 0;
    if (pass.devices().setActuator(0, 0, display.actuator, on) != 0) return false;
    // The memory, the log line and the dataref change only after the device accepted the command,
    // so the three stay in step with the hardware.
    remembered = on;
    debugMessage("%s", powered ? display.onLine : display.offLine);
    display.power.setInt(on);
    return true;
}

void pfdAndMfdPower(FlightPass& pass) {
    PluginBindings& bindings = pass.bindings();
    // Either of two feeds keeps the PFD on, while the MFD depends on a single breaker.
    const bool pfd = nodePower(pass, CB_PFD_ESS).powered || nodePower(pass, CB_PFD).powered;
    const bool mfd = nodePower(pass, CB_MFD).powered != 0;
    BreakerState& state = pass.state.breakers;
    const bool pfdShown = followDisplayPower(pass, pfd, state.pfdPowered,
                                             {ACTUATOR_PFD, boundInt<"AXO/avionics/axo_1000/pfd_power">(bindings),
                                              "+++++ Callback: Turn on PFD\n", "----- Callback: Turn off PFD\n"});
    const bool mfdShown = followDisplayPower(pass, mfd, state.mfdPowered,
                                             {ACTUATOR_MFD, boundInt<"AXO/avionics/axo_1000/mfd_power">(bindings),
                                              "+++++ Callback: Turn on MFD\n", "----- Callback: Turn off MFD\n"});
    // The flag needs both displays to succeed. If the MFD refuses, the PFD command is repeated
    // next pass too, which does no more than set the same state again.
    if (pfdShown && mfdShown) state.pfdMfdSeen = 1;
}

void standbyInstrumentLights(FlightPass& pass) {
    const int result = handleCircuitBreaker(pass, CB_STDBY_IND_LTS);
    if (!pass.acts(result)) return;
    SimDataFloatArray& ratios = boundFloatArray<"sim/cockpit2/switches/instrument_brightness_ratio">(pass.bindings());
    float* levels = ratios.getFloatArray();
    float& remembered = pass.state.breakers.standbyLightsLevel;
    // Zero stands for "nothing remembered yet", so the current level is taken. With a level of
    // 0.6, pulling the breaker stores 0.6 and writes 0; pushing it back writes 0.6 again.
    if (remembered == 0) remembered = levels[2];
    if (nodePower(pass, CB_STDBY_IND_LTS).powered) {
        levels[2] = remembered;
    } else {
        remembered = levels[2];
        levels[2] = 0;
    }
    // Elements 0 and 1 go back as they were just read; only element 2 belongs to these lights.
    ratios.setFloatArray(levels, 3);
}

void panelLights(FlightPass& pass) {
    handleCircuitBreaker(pass, CB_PANEL_LTS);
    const NodePower power = nodePower(pass, CB_PANEL_LTS);
    if (!power.changed) return;
    // Without power the level is 0; when power returns, the level last set through the flight-loop
    // port is sent again.
    const std::uint8_t level = power.powered ? pass.state.frame.backlightLevel : 0;
    for (std::uint8_t selector = 0; selector <= 8; ++selector)
        pass.devices().setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, level);
}

void clockPower(FlightPass& pass) {
    handleCircuitBreaker(pass, CB_CLOCK);
    const std::uint8_t powered = nodePower(pass, CB_CLOCK).powered ? 1 : 0;
    sendOnChange(pass.state.breakers.clockPowered, powered, [&] {
        // The results are joined with OR, so a refusal on either selector makes the whole send
        // report failure.
        int result = 0;
        for (std::uint8_t selector = 0; selector <= 1; ++selector)
            result |= pass.devices().setActuator(0, selector, ACTUATOR_CLOCK, powered);
        return result;
    });
}

void handleAll(FlightPass& pass, std::initializer_list<std::uint16_t> items) {
    for (std::uint16_t item : items) handleCircuitBreaker(pass, item);
}

bool hasBreaker(FlightPass& pass, std::uint16_t item) {
    return pass.devices().isItemSupported(CLASS_CIRCUIT_BREAKER, 0, item);
}

}  // namespace

// Returns what the hardware read gave unless a case below replaces it. A reported state of 1 means
// pulled, and the node's switch holds the position acted on last, so a difference between the two
// marks a movement. A node that is pulled and already off falls through the branches and changes
// nothing.
int handleCircuitBreaker(VormelDevices& devices, AXOElecSysMgr& electrical, std::uint16_t item) {
    std::uint8_t state = 0;
    int result = devices.getCircuitBreaker(0, item, state);
    if (result == kAbsent) return kBreakerAbsent;
    const NodePower power = nodePower(electrical, item);
    const NodePower switched = nodeSwitch(electrical, item);
    const bool pulled = state == 1;
    if (pulled && switched.powered) {
        electrical.setSwitchOff(item);
        // The failed mark shows that a failure had popped this breaker. It stays set until the
        // breaker is pushed in, so that applyBreakerFailures below does not write the failures a
        // second time.
        if (electrical.isFailed(item)) result = kBreakerPopReleased;
    } else if (!pulled && !switched.powered) {
        electrical.setSwitchOn(item);
        // Pushing the breaker in is the reset: the mark goes first, and the restore further down
        // then clears the attached failures.
        electrical.clearFailed(item);
    } else if (!pulled && power.powered) {
        // Only a breaker that was already in, switched on and powered is scanned, so a failure
        // does not pop a breaker on a dead bus.
        result = kBreakerScanned;
        if (anyAttachedFailed(electrical, item)) {
            devices.tripCircuitBreaker(0, 0, item);
            electrical.setFailed(item);
        }
    }
    if (result == kBreakerPopReleased) devices.clearCircuitBreaker(0, 0, item);
    // This has to follow the switch calls above, since it acts on the switch change they cause.
    applyBreakerFailures(electrical, item);
    return result;
}

int handleCircuitBreaker(FlightPass& pass, std::uint16_t item) {
    // pass.devices() yields a reference, so the missing device model must be caught before it is
    // called.
    if (!pass.context.devices) return kBreakerAbsent;
    return handleCircuitBreaker(pass.devices(), pass.electrical(), item);
}

void applyBreakerFailures(AXOElecSysMgr& electrical, int node) {
    const NodePower switched = nodeSwitch(electrical, node);
    if (!switched.changed) return;
    if (switched.powered) {
        // The two directions differ in reach: switching on restores the nodes below as well,
        // switching off fails only what is attached to this node.
        restoreFailuresBelow(electrical, node);
    } else if (!electrical.isFailed(node)) {
        failAttached(electrical, node);
    }
}

void applyBreakerFailures(FlightPass& pass, int node) { applyBreakerFailures(pass.electrical(), node); }

void bindBreakerFailure(FlightPass& pass, std::uint16_t node, const char* name, std::uint8_t& bound) {
    if (bound) {
        handleCircuitBreaker(pass, node);
        return;
    }
    // Set before the checks, so a missing name, an unknown dataref or a full array is tried and
    // logged once and not on each pass. From then on the call just handles the breaker.
    bound = 1;
    if (!name) return;
    if (!XPLMFindDataRef(name)) {
        debugMessage("Circuit Breaker Failure Dataref not found:  %s", name);
        return;
    }
    // The shared count lives outside the pass state, so entries already handed out stay counted
    // when that state is reset.
    int32_t* used = pass.context.failureBindingsUsed ? pass.context.failureBindingsUsed
                                                     : &pass.state.breakers.failureBindingsUsed;
    auto& array = pass.bindings().failureDatarefs;
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (*used < 0 || static_cast<std::size_t>(*used) >= array.size()) {
        debugMessage("Circuit Breaker: no free failure binding for %s", name);
        return;
    }
    SimDataInt& binding = array[static_cast<std::size_t>((*used)++)];
    binding.Create(name, 1);
    debugMessage("Circuit Breaker: ElecSys Addinfo");
    // The model is given a pointer to the array entry, so the entry must stay in place and must
    // not be bound to another name while the node uses it.
    pass.electrical().addInfo(node, &binding);
}

PassFlow bindTransponderFailure(FlightPass& pass) {
    bindBreakerFailure(pass, CB_XPNDR, "sim/operation/failures/rel_xpndr", pass.state.frame.transponderFailureBound);
    return PassFlow::kContinue;
}

PassFlow circuitBreakers(FlightPass& pass) {
    PluginBindings& bindings = pass.bindings();
    // The displays are left out of the very first pass and join from the second.
    if (!pass.firstPass()) {
        breakerPair(pass, CB_PFD, CB_PFD_ESS, {&boundInt<"sim/operation/failures/rel_efis_1">(bindings)});
        handleCircuitBreaker(pass, CB_MFD);
        // Runs after the three display breakers have been handled, because it reads the power of
        // their nodes.
        pfdAndMfdPower(pass);
    }
    handleAll(pass, {CB_LDG_GEAR_RELAY, CB_COM1_NAV1_GPS, CB_COM2_NAV2_GPS, CB_ENG_PROP_SYNC, CB_WARN_STALL_AP_ELT});
    breakerPair(pass, CB_NAV1, CB_NAV1_ESS,
                {&boundInt<"sim/operation/failures/rel_g_navrad1">(bindings),
                 &boundInt<"sim/operation/failures/rel_nav1">(bindings)});
    handleAll(pass, {CB_NAV2, CB_BEACON_LTS, CB_CABIN_LTS_PWR});
    breakerPair(pass, CB_ADC_AHRS, CB_ADC_AHRS_ESS,
                {&boundInt<"sim/operation/failures/rel_g_arthorz">(bindings),
                 &boundInt<"sim/operation/failures/rel_adc_comp">(bindings)});
    standbyInstrumentLights(pass);
    handleAll(pass, {CB_FIS, CB_ADF, CB_COM_1, CB_GPS_NAV_1, CB_XPNDR, CB_GPS_NAV_2, CB_COM_2});
    // A panel has the audio system on one of two breaker items; the audio-panel item is used only
    // when the marker item is not supported.
    handleCircuitBreaker(pass, hasBreaker(pass, CB_AUDIO_MARKER) ? CB_AUDIO_MARKER : CB_AUDIO_PANEL);
    handleAll(pass, {CB_AUTO_PILOT, CB_FLAPS_POS_IND, CB_FLAPS, CB_LDG_GEAR, CB_LDG_GR_POS_LTS, CB_FUEL_PUMP_L,
                     CB_FUEL_PUMP_R, CB_ANTI_ICE, CB_TRIM_ELV, CB_STALL_WARN, CB_PITOT_HEAT, CB_NAV_LTS, CB_TAXI_LTS,
                     CB_LDG_LTS});
    // The combined breaker counts only on panels with neither a separate taxi nor a separate
    // landing light breaker.
    if (!hasBreaker(pass, CB_TAXI_LTS) && !hasBreaker(pass, CB_LDG_LTS)) handleCircuitBreaker(pass, CB_LDG_TAXI_LTS);
    handleCircuitBreaker(pass, CB_STROBE_LTS);
    panelLights(pass);
    handleAll(pass, {CB_PROP_DEICE, CB_STBY_HORIZ, CB_HOUR_METER});
    clockPower(pass);
    handleAll(pass, {CB_LDG_WARN, CB_AIR_COND, CB_AIR_COND_BLOWER, CB_CABIN_HEAT, CB_CABIN_LTS_PWR,
                     CB_STARTER_RELAY_L, CB_STARTER_RELAY_R, CB_UTILITY_POWER, CB_AFR_SENSOR_L, CB_AFR_SENSOR_R,
                     CB_PFD_FAN, CB_RADAR, CB_AVIONICS_DME, CB_STORM_SCOPE, CB_TRAFFIC_ALERT, CB_DATA_LINK,
                     CB_AVIONICS_FAN, CB_FADEC, CB_FADEC_B});
    return PassFlow::kContinue;
}

namespace {

struct GatedSwitch {
    std::uint16_t item;
    std::uint16_t breaker;
    // Row in the binding table, looked up while compiling because the table below is constexpr.
    std::size_t datarefRow;
};

// Two switches may share a breaker: both SWITCH_ANTI_ICE and SWITCH_WING_DEICE depend on
// CB_ANTI_ICE.
constexpr GatedSwitch kGatedSwitches[] = {
    {SWITCH_BEACON, CB_BEACON_LTS, bindingRow("sim/cockpit2/switches/beacon_on")},
    {SWITCH_PROP_SYNC, CB_ENG_PROP_SYNC, bindingRow("sim/cockpit2/switches/prop_sync_on")},
    {SWITCH_NAV, CB_NAV_LTS, bindingRow("sim/cockpit/electrical/nav_lights_on")},
    {SWITCH_STROBE, CB_STROBE_LTS, bindingRow("sim/cockpit/electrical/strobe_lights_on")},
    {SWITCH_PITOT_HEAT, CB_PITOT_HEAT, bindingRow("sim/cockpit2/ice/ice_pitot_heat_on_pilot")},
    {SWITCH_ANTI_ICE, CB_ANTI_ICE, bindingRow("sim/cockpit2/ice/ice_all_on")},
    {SWITCH_WING_DEICE, CB_ANTI_ICE, bindingRow("sim/cockpit2/ice/ice_surfce_heat_on")},
    {SWITCH_PROP_DEICE, CB_PROP_DEICE, bindingRow("sim/cockpit2/ice/ice_prop_heat_on")},
};

void gatedSwitch(FlightPass& pass, const GatedSwitch& gated) {
    const SwitchReading reading = readSwitch(pass, 0, gated.item);
    if (!reading.present()) return;
    const NodePower power = nodePower(pass, gated.breaker);
    // A power change alone is enough to write. With the switch at 1, losing power writes 0, and
    // the returning power writes 1 again without anyone touching the switch.
    if (!power.changed && !pass.acts(reading.result)) return;
    pass.bindings().data(gated.datarefRow)->setInt(power.powered ? reading.position : 0);
}

// A position counts as 0 when a feeding breaker whose power changed is now unpowered.
std::uint8_t gatedPosition(std::uint8_t position, const NodePower& a, const NodePower& b) {
    if ((a.changed && !a.powered) || (b.changed && !b.powered)) return 0;
    return position;
}

void landingLights(FlightPass& pass) {
    const SwitchReading left = readSwitch(pass, 0, SWITCH_LANDING_LIGHT);
    // The left switch is required; the right one is optional and checked further down.
    if (!left.present()) return;
    const SwitchReading right = readSwitch(pass, 1, SWITCH_LANDING_LIGHT);
    const NodePower landing = nodePower(pass, CB_LDG_LTS), shared = nodePower(pass, CB_LDG_TAXI_LTS);
    if (!pass.refreshing() && !left.changed() && !right.changed() && !landing.changed && !shared.changed) return;
    SimDataFloatArray& lights = boundFloatArray<"sim/cockpit2/switches/landing_lights_switch">(pass.bindings());
    float* values = lights.getFloatArray();
    values[0] = gatedPosition(left.position, landing, shared);
    // A panel with a single landing light switch drives both elements from it. With two, left at 1
    // and right at 0 gives 1 and 0 while the feeds are powered.
    values[1] = gatedPosition(right.present() ? right.position : left.position, landing, shared);
    lights.setFloatArray(values, 2);
}

void taxiLight(FlightPass& pass) {
    const SwitchReading reading = readSwitch(pass, 0, SWITCH_TAXI_LIGHT);
    if (!reading.present()) return;
    const NodePower taxi = nodePower(pass, CB_TAXI_LTS), shared = nodePower(pass, CB_LDG_TAXI_LTS);
    // Either feed's power change triggers the write, so the light follows the separate breaker as
    // well as the combined one.
    if (!pass.acts(reading.result) && !taxi.changed && !shared.changed) return;
    boundInt<"sim/cockpit2/switches/taxi_light_on">(pass.bindings()).setInt(gatedPosition(reading.position, taxi, shared));
}

}  // namespace

PassFlow breakerGatedSwitches(FlightPass& pass) {
    // The table rows are independent of each other; landing and taxi lights stand apart because
    // each has two possible feeds.
    for (const GatedSwitch& gated : kGatedSwitches) gatedSwitch(pass, gated);
    landingLights(pass);
    taxiLight(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
