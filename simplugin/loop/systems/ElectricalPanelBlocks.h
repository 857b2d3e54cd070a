#pragma once
// The power-distribution switches (batteries, alternators or generators,
// cross-tie, inverter), fuel pumps and tank selectors, fire extinguishers
// and the Caravan console switches.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

PassFlow powerDistribution(FlightPass& pass);
PassFlow fireExtinguishers(FlightPass& pass);
PassFlow fuelPumpsAndTanks(FlightPass& pass);
PassFlow caravanSwitches(FlightPass& pass);

// The tank selector codes of the two tank switches (fuel in tanks 0 and 1).
struct TankCodes {
    std::int32_t left, right;
};
TankCodes tankCodes(std::uint8_t leftPosition, std::uint8_t rightPosition, bool fuelLeft, bool fuelRight);
// The one selector value of an aircraft with fewer than two engines.
std::int32_t singleTankSelector(const TankCodes& codes);

}  // namespace axo
