#pragma once
// The reads, network queries and bindings the blocks make, on the pass's
// own devices, network and binding objects (the shared routines of the
// universal plug-in's loop do the work).

#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"

#include <cstdint>

namespace axo::plovane {

using axo::AnalogReading;
using axo::NodePower;
using axo::SwitchReading;

SwitchReading readSwitch(PlovanePass& pass, std::uint8_t selector, std::uint16_t item);
AnalogReading readAnalog(PlovanePass& pass, std::uint8_t selector, std::uint16_t item);
// An odd number of presses since the last read.
bool pressed(PlovanePass& pass, std::uint8_t selector, std::uint16_t item);
NodePower nodePower(PlovanePass& pass, int node);
bool powered(PlovanePass& pass, int node);
// Switches the node and applies the failures below it.
void switchNode(PlovanePass& pass, int node, bool on);
// The breaker on selector 0 (0 absent, 1 unchanged, 2 changed, 3, 4).
int handleBreaker(PlovanePass& pass, std::uint16_t item);
// The item is carried by some device.
bool carried(PlovanePass& pass, std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);

// Bindings by name, checked at compile time against the Baron table.
template <BindingName Name>
SimDataInt& baronInt(PlovanePass& pass) {
    return boundInt<Name>(pass.bindings());
}
template <BindingName Name>
SimDataFloat& baronFloat(PlovanePass& pass) {
    return boundFloat<Name>(pass.bindings());
}
template <BindingName Name>
SimDataIntArray& baronIntArray(PlovanePass& pass) {
    return boundIntArray<Name>(pass.bindings());
}
template <BindingName Name>
SimDataFloatArray& baronFloatArray(PlovanePass& pass) {
    return boundFloatArray<Name>(pass.bindings());
}
template <BindingName Name>
SimCommand& baronCommand(PlovanePass& pass) {
    return boundCommand<Name>(pass.bindings());
}

}  // namespace axo::plovane
