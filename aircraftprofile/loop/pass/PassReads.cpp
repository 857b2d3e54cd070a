/*
 * Each routine here takes the devices or the network out of the pass and hands them to the shared
 * routine that does the work. Both come by dereferencing the context's pointers. runPlovanePass
 * checks only the devices pointer, so the network must be set before a block calls these.
 */
#include "aircraftprofile/loop/pass/PassReads.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "hidcore/model/VormelDevices.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/loop/systems/BreakerBlocks.h"

namespace axo::plovane {

SwitchReading readSwitch(PlovanePass& pass, std::uint8_t selector, std::uint16_t item) {
    return axo::readSwitch(pass.devices(), selector, item);
}

AnalogReading readAnalog(PlovanePass& pass, std::uint8_t selector, std::uint16_t item) {
    return axo::readAnalog(pass.devices(), selector, item);
}

bool pressed(PlovanePass& pass, std::uint8_t selector, std::uint16_t item) {
    return axo::pressed(pass.devices(), selector, item);
}

NodePower nodePower(PlovanePass& pass, int node) {
    return axo::nodePowerWithSimulator(pass.network(), node, baronNode(EITEM_SIM_PROG_POWER));
}

bool powered(PlovanePass& pass, int node) { return nodePower(pass, node).powered != 0; }

void switchNode(PlovanePass& pass, int node, bool on) {
    // The node takes its new position first, so the breaker failures are applied to the network as
    // it now stands and not to the old position.
    axo::setNode(pass.network(), node, on);
    axo::applyBreakerFailures(pass.network(), node);
}

int handleBreaker(PlovanePass& pass, std::uint16_t item) {
    return axo::handleCircuitBreaker(pass.devices(), pass.network(), item);
}

bool carried(PlovanePass& pass, std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    return pass.devices().isItemSupported(itemClass, selector, item);
}

}  // namespace axo::plovane
