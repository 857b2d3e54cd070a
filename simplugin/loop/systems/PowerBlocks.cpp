// Avionics power: the avionics buses follow the avionics master switches
// and their breakers, and the simulator's avionics follow the hardware.

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/systems/BreakerBlocks.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"

namespace axo {

namespace {

void setBus(FlightPass& pass, int bus, bool on) {
    setNode(pass, bus, on);
    applyBreakerFailures(pass, bus);
}

void caravanAvionicsPower(FlightPass& pass) {
    handleCircuitBreaker(pass, CB_AVIONICS_MASTER);
    handleCircuitBreaker(pass, CB_BUS_AVN_2);
    const SwitchReading standby = readSwitch(pass, 0, SWITCH_AVI_STBY_PWR);
    const SwitchReading busTie = readSwitch(pass, 0, SWITCH_AVI_BUS_TIE);
    const SwitchReading master = readSwitch(pass, 0, SWITCH_AVIONICS_MASTER);
    const SwitchReading master2 = readSwitch(pass, 1, SWITCH_AVIONICS_MASTER);
    nodePower(pass, EITEM_MAIN_BUS_1);
    nodePower(pass, EITEM_AVIONICS_BUS_1);
    nodePower(pass, EITEM_AVIONICS_BUS_2);
    const SwitchReading all[] = {standby, busTie, master, master2};
    const bool changed = std::any_of(std::begin(all), std::end(all), [](const SwitchReading& r) { return r.changed(); });
    const bool present = std::any_of(std::begin(all), std::end(all), [](const SwitchReading& r) { return r.present(); });
    if (!changed && !(present && pass.refreshing())) return;
    PluginBindings& b = pass.bindings();
    SimDataInt& avionicsOn = boundInt<"sim/cockpit/electrical/avionics_on">(b);
    if (standby.position) {
        setBus(pass, EITEM_AVIONICS_BUS_1, true);
        avionicsOn.setInt(1);
        setBus(pass, EITEM_AVIONICS_BUS_2, busTie.position != 0);
        boundInt<"AXO/cockpit/switch/Avi_Stby_pwr">(b).setInt(standby.position);
        boundInt<"AXO/cockpit/switch/Avi_Bus_Tie">(b).setInt(busTie.position);
        return;
    }
    setBus(pass, EITEM_AVIONICS_BUS_1, master.position != 0);
    avionicsOn.setInt(master.position);
    setBus(pass, EITEM_AVIONICS_BUS_2, master2.position != 0);
}

// Without an avionics stack the simulator's avionics follow the hardware
// position alone; a stack gets its displays back through a refresh.
void followAvionicsPosition(FlightPass& pass, std::uint8_t position, bool secondSwitchPresent) {
    SimDataInt& avionicsOn = boundInt<"sim/cockpit/electrical/avionics_on">(pass.bindings());
    const bool stackOpen = pass.avionicsStackOpen();
    if (stackOpen) {
        if (!secondSwitchPresent) avionicsOn.setInt(position);
        return;
    }
    debugMessage("No Avionics Stack. BOLO for a serial Avionics device.");
    FrameState& frame = pass.state.frame;
    if (!position) {
        frame.avionicsOffPending = 1;
        return;
    }
    debugMessage("No Avionics, but Avi power is on.");
    if (!secondSwitchPresent) avionicsOn.setInt(1);
    blankGroup(pass, kGroupAltitudeSelector);
    if (frame.refreshCounter < 1) frame.refreshCounter = 2;
}

void generalAvionicsPower(FlightPass& pass) {
    handleCircuitBreaker(pass, CB_AVIONICS_MASTER);
    handleCircuitBreaker(pass, CB_BUS_AVN_2);
    const NodePower breaker2 = nodePower(pass, CB_BUS_AVN_2);
    SimDataInt& avionicsOn = boundInt<"sim/cockpit/electrical/avionics_on">(pass.bindings());
    const SwitchReading second = readSwitch(pass, 1, SWITCH_AVIONICS_MASTER);
    const std::uint8_t secondPosition = second.present() ? second.position : static_cast<std::uint8_t>(avionicsOn.getInt() != 0);
    if (pass.acts(second.result) || breaker2.changed)
        setBus(pass, EITEM_AVIONICS_BUS_2, secondPosition && breaker2.powered);

    const NodePower breaker1 = nodePower(pass, CB_AVIONICS_MASTER);
    FrameState& frame = pass.state.frame;
    if (!second.present() && frame.avionicsOffPending) {
        frame.avionicsOffPending = 0;
        debugMessage("Turn OFF X-Plane Avionics.");
        avionicsOn.setInt(0);
    }
    SwitchReading first = readSwitch(pass, 0, SWITCH_AVIONICS_MASTER);
    if (!first.present()) first = {kUnchanged, static_cast<std::uint8_t>(avionicsOn.getInt() != 0)};
    bool changed = first.changed() || pass.refreshing() || breaker1.changed;
    if (changed) setBus(pass, EITEM_AVIONICS_BUS_1, first.position && breaker1.powered);
    std::uint8_t position = first.position;
    const NodePower bus1 = nodePower(pass, EITEM_AVIONICS_BUS_1);
    if (bus1.changed) {
        position = bus1.powered;
        changed = true;
    }
    if (pass.firstPass() || changed) followAvionicsPosition(pass, position, second.present());
}

}  // namespace

PassFlow avionicsPower(FlightPass& pass) {
    if (pass.state.frame.caravanMode) {
        caravanAvionicsPower(pass);
    } else {
        generalAvionicsPower(pass);
    }
    return PassFlow::kContinue;
}

}  // namespace axo
