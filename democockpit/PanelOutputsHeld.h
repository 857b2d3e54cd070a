#pragma once
// The outputs a panel holds, as one text that two panels' can be compared
// by: the last command each lamp, indicator, illuminator, actuator, gauge
// and digital display of it received (its value bytes), each group blank it
// received since the last digits, and the state of each breaker it carries,
// sorted. A lamp, actuator or gauge whose last value is 0 is left out: the
// panel started so.

#include "democockpit/EmulatedPanel.h"

#include <string>

namespace axo::demo {

// "CLASS:SELECTOR:ITEM=VALUE-BYTES-IN-HEX", "blank:INDEX" and
// "breaker:SELECTOR:ITEM=STATE", separated by spaces.
std::string heldOutputs(const EmulatedPanel& panel);

}  // namespace axo::demo
