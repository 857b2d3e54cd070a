#pragma once
// The flight instruments' switches and knobs: HSI rose or arc, course
// source, RMI needles, the gauge knobs (attitude reference, selected
// airspeed, ADF card, decision height, course, directional gyro), the
// selected heading, the barometers and the OBS knobs.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

PassFlow instrumentKnobs(FlightPass& pass);

// Degrees kept in 0..360: above 360 or below 0 a whole number of turns is
// taken off, so 0 and 360 stay as they are and a fast spin stays in range.
std::int32_t wrapDegrees(std::int64_t degrees);

}  // namespace axo
