/*
 * Turns a simulator value and a count of knob steps into the new value, working in 64-bit integers
 * after rounding so that the result can be wrapped or clamped before it is narrowed.
 */
#include "aircraftprofile/loop/avionics/KnobArithmetic.h"

#include <algorithm>
#include <cmath>

namespace axo::plovane {

namespace {

// Rounded and held far inside the int range, so no step overflows and a
// value that is not a number counts as 0.
std::int64_t rounded(double value) {
    if (!std::isfinite(value)) return 0;
    return std::llround(std::clamp(value, -1.0e9, 1.0e9));
}

}  // namespace

std::int32_t stepAngle(double current, std::int32_t steps) {
    const std::int64_t angle = rounded(current) + steps;
    // Shifting by one keeps full turns at 360 instead of 0: 362 gives 361 % 360 + 1 = 2, and 720
    // gives 360.
    if (angle > 360) return static_cast<std::int32_t>((angle - 1) % 360 + 1);
    if (angle < 0) {
        const std::int64_t r = angle % 360;
        return static_cast<std::int32_t>(r < 0 ? r + 360 : r);
    }
    return static_cast<std::int32_t>(angle);
}

std::int32_t stepWithin(double current, std::int32_t steps, std::int32_t minimum, std::int32_t maximum) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded(current) + steps, minimum, maximum));
}

double stepBarometer(double inchesHg, std::int32_t steps) {
    return stepWithin(inchesHg * 100.0, steps, 2000, 4000) / 100.0;
}

std::int32_t nearestHundred(double value) {
    const std::int64_t whole = static_cast<std::int64_t>(std::clamp(std::isfinite(value) ? value + 0.5 : 0.0, -1.0e9, 1.0e9));
    // Division truncates toward zero, so the 50 is added away from zero: -151 becomes -150 above,
    // then -200.
    const std::int64_t hundred = whole < 0 ? (whole - 50) / 100 * 100 : (whole + 50) / 100 * 100;
    return static_cast<std::int32_t>(hundred);
}

}  // namespace axo::plovane
