/*
 * Turns the switches and breakers of the electrical, fire and fuel panels into node states,
 * simulator datarefs and commands, one pass at a time. In powerDistribution the batteries and then
 * the alternators collect cross-tie requests in one CrossTie, which has to be complete before
 * crossTieBus applies it; the generator switches and the inverter follow. Dataref writes wait for
 * a switch that acts, a change of breaker power or a refresh, so that an idle pass mostly leaves
 * the simulator's values alone. Lamp, fire-bottle and firewall-valve states stay in
 * pass.state.electricalPanel between passes.
 */
#include "simplugin/loop/systems/ElectricalPanelBlocks.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/systems/BreakerBlocks.h"
#include "simplugin/loop/systems/EngineArrays.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <array>

namespace axo {

namespace {

using EngineInts = std::array<std::int32_t, SimData::kArraySize>;

// The node takes the switch state first, so that the breaker failures are applied on top of the
// new state and not overwritten by it.
void followSwitch(FlightPass& pass, int node, bool on) {
    setNode(pass, node, on);
    applyBreakerFailures(pass, node);
}

// Requests gathered over one pass. The sides stay apart because crossTieBus compares them: two
// requests cancel each other. switchChanged decides only whether the dataref is written.
struct CrossTie {
    bool left = false, right = false, switchChanged = false;
};

// Batteries; the bus-tie switch may raise the left cross-tie request.
void batteries(FlightPass& pass, CrossTie& crossTie) {
    const SwitchReading busTie = readSwitch(pass, 0, SWITCH_BATTERY_MASTER_BUS_TIE);
    bool changed = false;
    if (pass.acts(busTie.result)) {
        changed = true;
        crossTie.left = crossTie.left || busTie.position != 0;
    }
    crossTie.switchChanged = crossTie.switchChanged || busTie.changed();
    SwitchReading battery = busTie;
    // A bus-tie switch that is on decides the battery; otherwise the master switch does, if
    // present. The exception is a bus tie just moved to 0 with the master at 0 too: its reading is
    // kept, so that its change still gets the off state written. With the master at 1 the same
    // move changes nothing for the battery, so the change noted above is dropped.
    if (!(busTie.present() && busTie.position)) {
        const SwitchReading master = readSwitch(pass, 0, SWITCH_BATTERY_MASTER);
        if (master.present() && !(master.position == 0 && busTie.changed())) {
            battery = master;
            changed = false;
        }
    }
    changed = changed || pass.acts(battery.result);
    std::uint8_t first = battery.position;
    if (pass.acts(battery.result)) followSwitch(pass, EITEM_BATTERY_1, first != 0);
    handleCircuitBreaker(pass, CB_BATT_1);
    // An unpowered breaker overrides a switch left on. No switch moves in this case, so changed is
    // set by hand to get the 0 past the write test below.
    if (!battery.changed() && first && !nodeSwitch(pass, CB_BATT_1).powered) {
        first = 0;
        changed = true;
    }

    bool secondPresent = false;
    // Without a second battery switch, the second battery follows the first, including a 0 forced
    // by the breaker above.
    std::uint8_t second = first;
    const SwitchReading standby = readSwitch(pass, 0, SWITCH_STANDBY_BATTERY);
    if (standby.present()) {
        handleCircuitBreaker(pass, CB_STBY_BATT);
        if (pass.acts(standby.result)) {
            std::uint8_t& lamp = pass.state.electricalPanel.standbyTestLamp;
            // Position 2 is the lamp test and position 1 is on. Moving from 1 to 2 lights the lamp
            // and switches the emergency battery node off; moving back to 1 does the reverse. The
            // remembered lamp state keeps a repeated position from sending the indicator command
            // again.
            const std::uint8_t test = standby.position == 2 ? 1 : 0;
            if (test != lamp) {
                if (test) {
                    pass.devices().turnOnIndicator(0, 0, INDICATOR_STANDBY_BATTERY);
                } else {
                    pass.devices().turnOffIndicator(0, 0, INDICATOR_STANDBY_BATTERY);
                }
                lamp = test;
            }
            followSwitch(pass, EITEM_EMERGENCY_BATTERY_1, standby.position == 1);
        }
    } else {
        // The second battery switch is read only on panels with no standby switch. Its breaker is
        // handled even when the switch itself is absent.
        const SwitchReading battery2 = readSwitch(pass, 1, SWITCH_BATTERY_MASTER);
        handleCircuitBreaker(pass, CB_BATT_2);
        if (battery2.present()) {
            secondPresent = true;
            second = battery2.position;
            if (pass.acts(battery2.result)) {
                followSwitch(pass, EITEM_BATTERY_2, second == 1);
                changed = true;
            }
            if (!nodePower(pass, CB_BATT_2).powered) {
                second = 0;
                changed = true;
            }
        }
    }
    // A refresh rewrites the value only when a battery switch is present; otherwise the
    // simulator's own battery state would be overwritten by a panel that has no say in it.
    if (!changed && !(pass.refreshing() && battery.present())) return;
    if (!secondPresent) second = first;
    // The pair is repeated over four entries: first 1 and second 0 give 1, 0, 1, 0.
    const std::int32_t values[4] = {first, second, first, second};
    boundIntArray<"sim/cockpit2/electrical/battery_on">(pass.bindings()).setIntArray(values, 4);
}

// What differs between the two sides. The alternator and the generator switch of a side share its
// breaker and node.
struct GeneratorSide {
    std::uint16_t item;
    std::uint8_t selector;
    std::uint16_t breaker;
    int node;
};
constexpr GeneratorSide kLeftSide{0, 0, CB_ALT_1, EITEM_ALT_GEN_1};
constexpr GeneratorSide kRightSide{0, 1, CB_ALT_2, EITEM_ALT_GEN_2};

// changed is reported even when nothing is written, since the cross-tie dataref depends on it.
// present lets generators() fill in a side that has no switch.
struct SideOutcome {
    bool present = false, write = false, changed = false;
};

// One alternator or generator switch; the side's engines get its position.
SideOutcome generatorSide(FlightPass& pass, GeneratorSide side, std::uint16_t item, bool& crossTieRequest,
                          EngineInts& engines) {
    // Stands before the presence test so that the breaker works on a panel without the switch.
    handleCircuitBreaker(pass, side.breaker);
    const SwitchReading sw = readSwitch(pass, side.selector, item);
    SideOutcome outcome;
    if (!sw.present()) return outcome;
    outcome.present = true;
    outcome.changed = sw.changed();
    const bool alternator = item == SWITCH_ALTERNATOR;
    std::uint8_t position = sw.position;
    // Only the alternator switch has a cross-tie position. At 2 it raises the request and counts
    // as off from here on, so its node and its engines get 0. The request is raised on each pass
    // the switch stays there, not just when it moves.
    if (alternator && position == 2) {
        crossTieRequest = true;
        position = 0;
    }
    if (pass.acts(sw.result)) followSwitch(pass, side.node, position != 0);
    const NodePower power = nodePower(pass, side.breaker);
    const bool gate = alternator ? (power.changed || (side.selector == 1 && !power.powered))
                                 : (power.changed || pass.refreshing());
    if (gate) {
        if (!power.powered) position = 0;
        outcome.write = true;
    }
    outcome.write = outcome.write || (!pass.refreshing() && sw.changed()) || pass.refreshing();
    const FrameState& frame = pass.state.frame;
    // Filled even when this side asks for no write, because the other side's write sends the whole
    // array.
    if (side.selector == 0) {
        fillLeftEngineValues(frame, engines.data(), position);
    } else {
        fillEngineValues(frame, engines.data(), position);
    }
    return outcome;
}

// True when either switch changed.
bool generators(FlightPass& pass, std::uint16_t item, CrossTie& crossTie) {
    SimDataIntArray& generatorOn = boundIntArray<"sim/cockpit/electrical/generator_on">(pass.bindings());
    // Starts from the simulator's current values, so entries that neither side fills go back
    // unchanged.
    EngineInts engines{};
    std::copy_n(generatorOn.getIntArray(), SimData::kArraySize, engines.begin());
    const SideOutcome left = generatorSide(pass, kLeftSide, item, crossTie.left, engines);
    const SideOutcome right = generatorSide(pass, kRightSide, item, crossTie.right, engines);
    const bool changed = left.changed || right.changed;
    if (!left.write && !right.write) return changed;
    const FrameState& frame = pass.state.frame;
    // A side without a switch counts as on: with only a left switch, at 0, the right side is still
    // filled with 1.
    if (!left.present) fillLeftEngineValues(frame, engines.data(), 1);
    if (!right.present) fillEngineValues(frame, engines.data(), 1);
    // At least two entries are sent, also for a single engine.
    generatorOn.setIntArray(engines.data(), std::max(2, frame.engineCount));
    return changed;
}

void crossTieBus(FlightPass& pass, const CrossTie& crossTie) {
    // Exactly one request closes the tie; none or both leave it open. The node is set on each
    // pass, the dataref only after a switch moved, so a value set elsewhere in the simulator
    // survives in between.
    const bool on = crossTie.left != crossTie.right;
    setNode(pass, EITEM_CROSSFEED_BUS_1, on);
    if (crossTie.switchChanged)
        boundInt<"sim/cockpit2/electrical/cross_tie">(pass.bindings()).setInt(on ? 1 : 0);
}

void inverter(FlightPass& pass) {
    const SwitchReading sw = readSwitch(pass, 0, SWITCH_INVERTER);
    if (!pass.acts(sw.result)) return;
    const FrameState& frame = pass.state.frame;
    // The off array is not the complement of the on array. Position 1 sets on for the left side
    // and off for the right, position 2 the reverse, and any other position leaves 0 in both.
    EngineInts on{}, off{};
    fillLeftEngineValues(frame, on.data(), sw.position == 1);
    fillEngineValues(frame, on.data(), sw.position == 2);
    fillLeftEngineValues(frame, off.data(), sw.position == 2);
    fillEngineValues(frame, off.data(), sw.position == 1);
    const std::int32_t count = std::max(2, frame.engineCount);
    PluginBindings& b = pass.bindings();
    boundIntArray<"sim/cockpit2/electrical/inverter_on">(b).setIntArray(on.data(), count);
    boundIntArray<"AXO/cockpit/annunciators/inverter_off">(b).setIntArray(off.data(), count);
}

}  // namespace

PassFlow powerDistribution(FlightPass& pass) {
    CrossTie crossTie;
    batteries(pass, crossTie);
    // generators() has to stand first in the || expression: after a bus-tie change the other order
    // would short-circuit and skip the alternators for that pass.
    crossTie.switchChanged = generators(pass, SWITCH_ALTERNATOR, crossTie) || crossTie.switchChanged;
    crossTieBus(pass, crossTie);
    VormelDevices& devices = pass.devices();
    if (devices.isItemSupported(CLASS_DIGITAL_CONTROL, 0, SWITCH_GENERATOR) ||
        devices.isItemSupported(CLASS_DIGITAL_CONTROL, 1, SWITCH_GENERATOR)) {
        // Generator switches never raise a cross-tie request, so they get a CrossTie of their own
        // that is thrown away. They write the same dataref as the alternators and, running later,
        // have the last word.
        CrossTie none;
        generators(pass, SWITCH_GENERATOR, none);
    }
    inverter(pass);
    return PassFlow::kContinue;
}

// --- fire, fuel and the Caravan console --------------------------------------

namespace {

struct FireSide {
    std::uint16_t fireButton, bottleButton, lamp;
    std::size_t failureRow;
};
// The index is the side, 0 left and 1 right, and also indexes bottleArmed and the discharge array.
constexpr FireSide kFireSides[2] = {
    {BUTTON_ENG_FIRE_LEFT, BUTTON_BOTTLE_ARMED_LEFT, ANN_BOTTLE_ARMED_LEFT, bindingRow("sim/operation/failures/rel_engfir0")},
    {BUTTON_ENG_FIRE_RIGHT, BUTTON_BOTTLE_ARMED_RIGHT, ANN_BOTTLE_ARMED_RIGHT, bindingRow("sim/operation/failures/rel_engfir1")},
};

// Returns -1 for "leave this pump as it is", when the switch is absent or nothing happened. acted
// is only ever set, so both sides can share one flag. With the switch at 1, a breaker losing power
// gives 0.
std::int32_t boostValue(FlightPass& pass, std::uint8_t selector, std::uint16_t breaker, bool& acted) {
    const SwitchReading sw = readSwitch(pass, selector, SWITCH_FUEL_BOOST);
    const NodePower power = nodePower(pass, breaker);
    if (!sw.present() || !(power.changed || pass.acts(sw.result))) return -1;
    acted = true;
    return power.powered ? sw.position : 0;
}

void fuelPumps(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    if (pass.state.frame.caravanMode) {
        const SwitchReading sw = readSwitch(pass, 0, SWITCH_FUEL_BOOST);
        const NodePower left = nodePower(pass, CB_FUEL_PUMP_L), right = nodePower(pass, CB_FUEL_PUMP_R);
        if (!sw.present() || !((left.changed && right.changed) || pass.acts(sw.result))) return;
        // One switch serves both pumps, so either powered breaker lets its position through; the
        // result is 0 only when both are unpowered.
        const std::int32_t value = !left.powered ? (right.powered ? sw.position : 0) : sw.position;
        boundInt<"AXO/cockpit/switch/FuelBoost">(b).setInt(value);
        return;
    }
    bool acted = false;
    const std::int32_t left = boostValue(pass, 0, CB_FUEL_PUMP_L, acted);
    const std::int32_t right = boostValue(pass, 1, CB_FUEL_PUMP_R, acted);
    if (!acted) return;
    SimDataIntArray& pumps = boundIntArray<"sim/cockpit/engine/fuel_pump_on">(b);
    std::int32_t* values = pumps.getIntArray();
    const bool rightPresent = pass.devices().isItemSupported(CLASS_DIGITAL_CONTROL, 1, SWITCH_FUEL_BOOST);
    // Even entries belong to the left switch and odd ones to the right. If there is no right
    // switch, the left one drives all eight. With a right switch that did not act, left 1 sets
    // entries 0, 2, 4 and 6 and the odd ones keep their values.
    for (int i = 0; i < 8; i += 2) {
        if (left >= 0) values[i] = left;
        if (rightPresent ? right >= 0 : left >= 0) values[i + 1] = rightPresent ? right : left;
    }
    pumps.setIntArray(values, 8);
}

void fuelSelector(FlightPass& pass) {
    const SwitchReading sw = readSwitch(pass, 0, SWITCH_FUEL_SELECT);
    if (!pass.acts(sw.result)) return;
    // Maps the switch position to the dataref's value: position 2 writes 4. A position past the
    // table writes 0 instead of reading beyond its end.
    constexpr std::int32_t kTanks[] = {0, 1, 4, 3};
    boundInt<"sim/cockpit2/fuel/fuel_tank_selector">(pass.bindings()).setInt(sw.position < 4 ? kTanks[sw.position] : 0);
}

void firewallValve(FlightPass& pass, int side, std::int32_t code) {
    PluginBindings& b = pass.bindings();
    // Remembers the last command sent, so each command goes out only on a transition. Starting
    // open, the codes 1, 3, 0, 0 send a single close, at the first 0.
    std::uint8_t& closed = pass.state.electricalPanel.valveClosed[static_cast<std::size_t>(side)];
    if (code != 0 && closed) {
        (side == 0 ? boundCommand<"sim/fuel/fuel_firewall_valve_lft_open">(b)
                   : boundCommand<"sim/fuel/fuel_firewall_valve_rgt_open">(b)).oneTimeCommand();
        closed = 0;
    } else if (code == 0 && !closed) {
        (side == 0 ? boundCommand<"sim/fuel/fuel_firewall_valve_lft_closed">(b)
                   : boundCommand<"sim/fuel/fuel_firewall_valve_rgt_closed">(b)).oneTimeCommand();
        closed = 1;
    }
}

void tankSelectors(FlightPass& pass) {
    const SwitchReading left = readSwitch(pass, 0, SWITCH_TANK_SELECT);
    const SwitchReading right = readSwitch(pass, 1, SWITCH_TANK_SELECT);
    // Both selectors are needed, and a move of either recomputes both codes. The fuel quantities
    // are looked at only then, so a tank that runs dry later does not by itself change the
    // selection.
    if (!left.present() || !right.present()) return;
    if (!pass.acts(left.result) && !pass.acts(right.result)) return;
    PluginBindings& b = pass.bindings();
    const float* quantity = boundFloatArray<"sim/cockpit2/fuel/fuel_quantity">(b).getFloatArray();
    const TankCodes codes = tankCodes(left.position, right.position, quantity[0] != 0, quantity[1] != 0);
    // With one engine the two codes merge into one selector, and the firewall valves are left
    // alone.
    if (pass.state.frame.engineCount < 2) {
        boundInt<"sim/cockpit2/fuel/fuel_tank_selector">(b).setInt(singleTankSelector(codes));
        return;
    }
    boundInt<"sim/cockpit2/fuel/fuel_tank_selector_left">(b).setInt(codes.left);
    boundInt<"sim/cockpit2/fuel/fuel_tank_selector_right">(b).setInt(codes.right);
    firewallValve(pass, 0, codes.left);
    firewallValve(pass, 1, codes.right);
}

// Pairs a switch with the dataref that takes its position unchanged. A further switch needs only a
// row in the table, provided its dataref uses the same numbering.
struct CaravanSwitch {
    std::uint16_t item;
    std::size_t datarefRow;
};
constexpr CaravanSwitch kCaravanSwitches[] = {
    {SWITCH_GND_AIR, bindingRow("AXO/cockpit/switch/Grnd_air")},
    {SWITCH_UNFEATHER, bindingRow("AXO/cockpit/switch/UnfeaPump")},
    {SWITCH_STARTER_MODE, bindingRow("AXO/cockpit/switch/Start_mode")},
    {SWITCH_STBY_ALT_PWR, bindingRow("AXO/cockpit/switch/StbyPwr")},
    {SWITCH_FUEL_VALVE, bindingRow("AXO/cockpit/switch/FuelValve")},
    {SWITCH_GENERATOR_START, bindingRow("AXO/cockpit/switch/Start_Gen")},
};

}  // namespace

// Code 1 draws on the left tank, 3 on the right and 0 on none. The selectors number the opposite
// tank differently: 3 on the left one, 2 on the right. Left at 3 and right at 2 with fuel in both
// tanks give the codes 3 and 1. A selected tank that is empty gives 0.
TankCodes tankCodes(std::uint8_t leftPosition, std::uint8_t rightPosition, bool fuelLeft, bool fuelRight) {
    TankCodes codes{0, 0};
    if (leftPosition == 1 && fuelLeft) codes.left = 1;
    if (leftPosition == 3 && fuelRight) codes.left = 3;
    if (rightPosition == 1 && fuelRight) codes.right = 3;
    if (rightPosition == 2 && fuelLeft) codes.right = 1;
    return codes;
}

// Two different tanks merge into 4; otherwise the one tank in use wins. Codes 1 and 3 give 4, 1
// and 0 give 1, 0 and 3 give 3, and 0 and 0 give 0.
std::int32_t singleTankSelector(const TankCodes& codes) {
    if (codes.left == 1) return codes.right == 3 ? 4 : 1;
    if (codes.left == 3) return codes.right == 1 ? 4 : 3;
    return codes.right;
}

PassFlow fireExtinguishers(FlightPass& pass) {
    std::int32_t discharge[2] = {0, 0};
    bool fired = false;
    VormelDevices& devices = pass.devices();
    for (std::size_t side = 0; side < 2; ++side) {
        const FireSide& fire = kFireSides[side];
        std::uint8_t& armed = pass.state.electricalPanel.bottleArmed[side];
        if (pressed(pass, 0, fire.fireButton)) {
            armed = 1;
            devices.turnOnAnnunciator(0, 0, fire.lamp);
            discharge[side] = 1;
            fired = true;
        }
        // Acts only on an armed bottle and disarms it, so a second press does nothing until the
        // fire button arms it again. As the fire button is handled first, both pressed in one pass
        // arm the bottle and clear the failure at once.
        if (pressed(pass, 0, fire.bottleButton) && armed) {
            armed = 0;
            devices.turnOffAnnunciator(0, 0, fire.lamp);
            pass.bindings().data(fire.failureRow)->setInt(0);
        }
    }
    // Sends both sides together, so the side whose button was not pressed gets 0.
    if (fired) boundIntArray<"sim/cockpit2/engine/actuators/fire_extinguisher_on">(pass.bindings()).setIntArray(discharge, 2);
    return PassFlow::kContinue;
}

PassFlow fuelPumpsAndTanks(FlightPass& pass) {
    fuelPumps(pass);
    fuelSelector(pass);
    // Runs after fuelSelector because with one engine both write the same selector dataref: if
    // both act in one pass, the tank selectors win.
    tankSelectors(pass);
    return PassFlow::kContinue;
}

PassFlow caravanSwitches(FlightPass& pass) {
    if (!pass.state.frame.caravanMode) return PassFlow::kContinue;
    for (const CaravanSwitch& caravan : kCaravanSwitches) {
        const SwitchReading sw = readSwitch(pass, 0, caravan.item);
        if (pass.acts(sw.result)) pass.bindings().data(caravan.datarefRow)->setInt(sw.position);
    }
    return PassFlow::kContinue;
}

}  // namespace axo
