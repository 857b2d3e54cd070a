#include "simplugin/loop/pass/PassItems.h"

#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <algorithm>
#include <cmath>

namespace axo {

std::int32_t saturatedInt(double value, double minimum, double maximum) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, minimum, maximum));
}

SwitchReading readSwitch(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    SwitchReading reading;
    reading.result = pass.devices().getDigitalControlAsASwitch(selector, item, reading.position);
    return reading;
}

AnalogReading readAnalog(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    AnalogReading r;
    r.result = pass.devices().getAnalogControl(selector, item, r.value, r.format, r.minimum, r.maximum, r.centre1,
                                               r.centre2);
    return r;
}

bool pressed(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    std::uint8_t presses = 0;
    return pass.devices().getDigitalControlAsAButton(selector, item, presses) == kChanged && (presses & 1) != 0;
}

NodePower nodePower(FlightPass& pass, int node) {
    NodePower power;
    power.changed = pass.electrical().powerChanged(node, power.powered);
    return power;
}

NodePower nodeSwitch(FlightPass& pass, int node) {
    NodePower state;
    state.changed = pass.electrical().switchChanged(node, state.powered);
    return state;
}

void setNode(FlightPass& pass, int node, bool on) {
    if (on) {
        pass.electrical().setSwitchOn(node);
    } else {
        pass.electrical().setSwitchOff(node);
    }
}

}  // namespace axo
