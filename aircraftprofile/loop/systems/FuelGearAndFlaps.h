#pragma once
// Fuel pumps and tank selectors, the landing gear with its status lamps,
// the flaps with their gauge and lamp, the cowl flaps, go-around and the
// engine levers.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

void fuelAndGear(PlovanePass& pass);
void flapsAndLevers(PlovanePass& pass);

// A calibrated lever as a fraction: (raw - minimum) / (maximum - minimum)
// in whole thousandths, held within 0 .. 1; a span of 0 counts as 1.
float leverFraction(std::uint16_t raw, std::uint16_t minimum, std::uint16_t maximum);

// The next flap-lamp state (0 up, 1 in transit, 2 approach, 3 down) from the
// last one, this pass's and the last pass's ratio (per mille) and the first
// detent (per mille).
std::int32_t nextFlapLampState(std::int32_t state, std::int32_t ratio, std::int32_t previous, std::int32_t firstDetent);

// The gear status word of the three legs' deploy ratios and the handle.
std::uint16_t gearStatusWord(const float* deployRatios, bool handleDown);

}  // namespace axo::plovane
