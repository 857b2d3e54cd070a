/*
 * Turns device and electrical calls that answer through reference arguments into small result
 * structs. The overloads on a pass forward to those on its devices or network; nodePower differs,
 * as its pass form also weighs in the simulator's power.
 */
#include "simplugin/loop/pass/PassItems.h"

#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <algorithm>
#include <cmath>

namespace axo {

std::int32_t saturatedInt(double value, double minimum, double maximum) {
    // Infinities read 0 too, not the nearer bound. Clamping comes before the cast: with the
    // default bounds 3.0e9 becomes 2000000000, which still fits 32 bits.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, minimum, maximum));
}

SwitchReading readSwitch(VormelDevices& devices, std::uint8_t selector, std::uint16_t item) {
    SwitchReading reading;
    reading.result = devices.getDigitalControlAsASwitch(selector, item, reading.position);
    return reading;
}

AnalogReading readAnalog(VormelDevices& devices, std::uint8_t selector, std::uint16_t item) {
    AnalogReading r;
    r.result = devices.getAnalogControl(selector, item, r.value, r.format, r.minimum, r.maximum, r.centre1, r.centre2);
    return r;
}

bool pressed(VormelDevices& devices, std::uint8_t selector, std::uint16_t item) {
    std::uint8_t presses = 0;
    // Only the lowest bit counts: two presses between reads cancel out, three act as one.
    return devices.getDigitalControlAsAButton(selector, item, presses) == kChanged && (presses & 1) != 0;
}

NodePower nodePower(AXOElecSysMgr& electrical, int node) {
    NodePower power;
    power.changed = electrical.powerChanged(node, power.powered);
    return power;
}

NodePower nodePowerWithSimulator(AXOElecSysMgr& electrical, int node, int simulatorNode) {
    NodePower power = nodePower(electrical, node);
    const ElecNode* n = electrical.node(node);
    // An unknown node, the simulator's own, one with a state callback and one with sources keep
    // their own reading.
    if (!n || node == simulatorNode || n->stateCallback || n->sources.count() != 0) return power;
    const NodePower simulator = nodePower(electrical, simulatorNode);
    // Changed when either changed, as the node's own memory cannot tell.
    power.changed = power.changed || simulator.changed;
    // An unfed node reading 1 while the simulator's reads 0 gives 0. If the node itself reads 0, a
    // simulator change still sets changed although the combined power stays 0.
    power.powered = power.powered && simulator.powered;
    return power;
}

NodePower nodeSwitch(AXOElecSysMgr& electrical, int node) {
    NodePower state;
    // Here powered holds the switch's position, not whether the node has power.
    state.changed = electrical.switchChanged(node, state.powered);
    return state;
}

void setNode(AXOElecSysMgr& electrical, int node, bool on) {
    if (on) {
        electrical.setSwitchOn(node);
    } else {
        electrical.setSwitchOff(node);
    }
}

SwitchReading readSwitch(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    return readSwitch(pass.devices(), selector, item);
}
AnalogReading readAnalog(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    return readAnalog(pass.devices(), selector, item);
}
bool pressed(FlightPass& pass, std::uint8_t selector, std::uint16_t item) { return pressed(pass.devices(), selector, item); }
NodePower nodePower(FlightPass& pass, int node) {
    return nodePowerWithSimulator(pass.electrical(), node, EITEM_SIM_PROG_POWER);
}
NodePower nodeSwitch(FlightPass& pass, int node) { return nodeSwitch(pass.electrical(), node); }
void setNode(FlightPass& pass, int node, bool on) { setNode(pass.electrical(), node, on); }

}  // namespace axo
