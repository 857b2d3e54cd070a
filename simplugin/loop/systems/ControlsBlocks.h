#pragma once
// Flight controls and trim: flaps and cowl flaps, the yoke, pedal, brake
// and two-lever quadrant axes, the aileron and rudder trims, the motorised
// elevator trim and the routing of the pitch-trim switches.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace axo {

PassFlow flapsAndCowlFlaps(FlightPass& pass);
PassFlow flightControlsAndTrim(FlightPass& pass);

// Hand turns x 100 of the trim-turns menu choice, or -1 when the choice did
// not change since the last call.
std::int32_t getChangedTrimHandTurns(const PluginMenus* menus, std::int32_t& lastChoice);
std::int32_t getChangedTrimHandTurns(FlightPass& pass);
std::uint16_t trimHandTurnsOf(int choice);
// The device that holds the digital control (of several that carry it, the
// one whose record set its position) is one of the trim wheel's devices: a
// trim switch on the trim unit itself, which runs its motor without help.
bool heldOnTrimWheelDevice(VormelDevices& devices, std::uint8_t selector, std::uint16_t item,
                           const std::vector<int>& trimWheel);
// True when a control's device list changed since `seen` (an arrival's
// reports came in, a device left), which then takes the new count: the
// lists a pass keeps are taken again on that pass, not on the next refresh.
bool controlDeviceListsChanged(VormelDevices& devices, std::uint64_t& seen);
// The list now holds a device it did not hold: a slot that is new to it, or
// one whose device was removed this pass (another panel took its place).
bool gainsDevice(const std::vector<int>& before, const std::vector<int>& after, const DeviceSlots& removed);
// The simulator's trim limits: 1.0 each for a fixed range, else read on a
// refresh pass and while not known yet.
void readTrimRange(SimTrimRange& limits, SimDataFloat& minimum, SimDataFloat& maximum, bool fixedRange, bool refreshing);
// The trim unit's travel time for a speed ratio; none for a ratio of 0 or
// less (the unit keeps its own).
std::optional<std::uint16_t> trimTravelTime(float speedRatio);

}  // namespace axo
