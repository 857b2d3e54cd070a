#pragma once
// The hardware reads and electrical queries every block makes, in the form
// the blocks use them.

#include "hidcore/model/VormelDevices.h"

#include <cstdint>

namespace axo {

class AXOElecSysMgr;
struct FlightPass;

struct SwitchReading {
    int result = kAbsent;
    std::uint8_t position = 0;
    bool present() const { return result != kAbsent; }
    bool changed() const { return result == kChanged; }
};

struct AnalogReading {
    int result = kAbsent;
    std::uint16_t value = 0, format = 0, minimum = 0, maximum = 0, centre1 = 0, centre2 = 0;
    bool present() const { return result != kAbsent; }
};

struct NodePower {
    bool changed = false;  // since the last commit
    std::uint8_t powered = 0;
};

// A simulator value as an integer: truncated and held within the bounds;
// a value that is not a number reads 0, so no conversion overflows.
std::int32_t saturatedInt(double value, double minimum = -2.0e9, double maximum = 2.0e9);

// The reads on any plug-in's devices and network (the pass forms below use
// the pass's own).
SwitchReading readSwitch(VormelDevices& devices, std::uint8_t selector, std::uint16_t item);
AnalogReading readAnalog(VormelDevices& devices, std::uint8_t selector, std::uint16_t item);
bool pressed(VormelDevices& devices, std::uint8_t selector, std::uint16_t item);
NodePower nodePower(AXOElecSysMgr& electrical, int node);
// The power rule reads a node that no node feeds as powered whatever the
// simulator does; what the pass does with such a node (other than the
// simulator's own, which its callback drives) follows `simulatorNode` as
// well, so that a dark aircraft lights, shows and runs nothing from it.
NodePower nodePowerWithSimulator(AXOElecSysMgr& electrical, int node, int simulatorNode);
NodePower nodeSwitch(AXOElecSysMgr& electrical, int node);
void setNode(AXOElecSysMgr& electrical, int node, bool on);

SwitchReading readSwitch(FlightPass& pass, std::uint8_t selector, std::uint16_t item);
AnalogReading readAnalog(FlightPass& pass, std::uint8_t selector, std::uint16_t item);
// An odd number of presses since the last read.
bool pressed(FlightPass& pass, std::uint8_t selector, std::uint16_t item);
// As nodePower with the simulator's power node (see nodePowerWithSimulator).
NodePower nodePower(FlightPass& pass, int node);
// The node's switch: on, and whether that changed since the last commit.
NodePower nodeSwitch(FlightPass& pass, int node);
void setNode(FlightPass& pass, int node, bool on);

}  // namespace axo
