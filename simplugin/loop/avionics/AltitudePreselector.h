#pragma once
// The autopilot trim rocker and the altitude preselector: its ALT/VS
// selector, altitude and vertical-speed knobs, arm and engage buttons, the
// combined display and the altitude alerter. Releasing the rocker with the
// autopilot on shows the captured vertical speed for a while; after
// control-wheel steering the display keeps showing the vertical speed.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// The nearest whole number: x + 0.5 truncated, x - 0.5 when negative.
std::int32_t nearestWhole(double value);
// To the nearest 100, halves away from zero.
std::int32_t roundToHundred(std::int32_t value);
// The dial after knob steps of 100: from the value rounded to 100, held
// within the limits.
std::int32_t steppedDial(std::int32_t value, std::int64_t steps, std::int32_t minimum, std::int32_t maximum);

PassFlow trimRockerAndPreselector(FlightPass& pass);

}  // namespace axo
