/*
 * Turns raw positions into simulator values with straight-line pieces around the calibrated
 * points, plus a power curve for sensitivity. Results are not clamped, so a raw value outside the
 * calibration gives one outside the nominal range. The only state kept is the flag for the
 * one-time log message.
 */
#include "simplugin/levers/LeverScaling.h"

#include "hidcore/base/AXODebug.h"

#include <atomic>
#include <cmath>

namespace axo {

namespace {

constexpr std::uint16_t kCalibrationTypeMask = 31;

// Below centre 1 the lower half: 0 to 5000.
std::int32_t lowerHalf(std::int32_t raw, std::int32_t minimum, std::int32_t centre1) {
    return leverQuotient((raw - minimum) * 5000, centre1 - minimum);
}

// From `from` to the maximum the upper half: 5000 to 10000.
std::int32_t upperHalf(std::int32_t raw, std::int32_t from, std::int32_t maximum) {
    return leverQuotient((raw - from) * 5000, maximum - from) + 5000;
}

std::int32_t linear(std::int32_t raw, std::int32_t minimum, std::int32_t maximum) {
    // The largest product, 65535 * 10000 = 655350000, still fits in 32 bits.
    return leverQuotient((raw - minimum) * 10000, maximum - minimum);
}

}  // namespace

std::int32_t scaleLeverInput(std::uint16_t format, std::uint16_t raw, std::uint16_t minimum,
                             std::uint16_t maximum, std::uint16_t centre1, std::uint16_t centre2) {
    switch (format & kCalibrationTypeMask) {
        case 1: {
            // Type 1 has no rule of its own; callers expect a position, so it
            // is scaled as the linear type.
            static std::atomic<bool> noticed{false};
            // exchange() returns the old value, so only one caller logs even when threads race.
            if (!noticed.exchange(true)) debugMessage("Calibration type 1 lever scaled as linear.\n");
            return linear(raw, minimum, maximum);
        }
        case 2: return linear(raw, minimum, maximum);
        case 3:
        case 6:
            if (raw < centre1) return lowerHalf(raw, minimum, centre1);
            return upperHalf(raw, centre1, maximum);
        case 4:
        case 5:
            if (raw < centre1) return lowerHalf(raw, minimum, centre1);
            // Both ends of the band count as centre.
            if (raw <= centre2) return 5000;
            return upperHalf(raw, centre2, maximum);
        default: return leverQuotient(std::int32_t{raw} * 10000, 1023);
    }
}

float scaleCenteredAxis(std::uint16_t raw, std::uint16_t minimum, std::uint16_t maximum, std::uint16_t centre1,
                        std::uint16_t centre2) {
    const std::int32_t r = raw;
    // Works in thousandths: 225 with minimum 0 and centre 450 gives 500, then 0.5 - 1 = -0.5.
    if (raw < centre1) return static_cast<float>(leverQuotient((r - minimum) * 1000, centre1 - minimum) / 1000.0 - 1.0);
    if (raw <= centre2) return 0.0f;
    return static_cast<float>(leverQuotient((r - centre2) * 1000, maximum - centre2) / 1000.0);
}

float sensitivityCurve(float value, float sensitivity) {
    // The sign is removed first because pow() gives NaN for a negative base with a fractional
    // exponent.
    const double shaped = std::pow(std::fabs(static_cast<double>(value)), 2.0 * sensitivity + 1.0);
    return static_cast<float>(value < 0 ? -shaped : shaped);
}

}  // namespace axo
