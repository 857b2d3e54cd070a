#pragma once
// The arithmetic of the Baron's instrument knobs: what a knob's steps make
// of the value it turns. Pure functions; the values come from the
// simulator and may be anything, the steps are bounded by knobStep.

#include <cstdint>

namespace axo::plovane {

// A heading, course or card angle: the value rounded to the nearest degree
// plus the steps, brought into 0 .. 360 (360 itself stays, as the gauges
// show it). Any number of steps lands in range.
std::int32_t stepAngle(double current, std::int32_t steps);

// The value rounded plus the steps, held within the bounds.
std::int32_t stepWithin(double current, std::int32_t steps, std::int32_t minimum, std::int32_t maximum);

// The barometer in inches of mercury: hundredths plus the steps, held
// within 20.00 .. 40.00.
double stepBarometer(double inchesHg, std::int32_t steps);

// The nearest multiple of 100 (half away from zero), as the preselector
// shows altitudes and vertical speeds.
std::int32_t nearestHundred(double value);

}  // namespace axo::plovane
