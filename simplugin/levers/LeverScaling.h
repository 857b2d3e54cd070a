#pragma once
// The arithmetic that turns a raw analog position of the hardware into a
// simulator value. Inputs are the item model's unsigned 16-bit position with
// its calibrated minimum, maximum and two centre points; products and
// quotients are signed 32-bit integers (division truncates toward zero) and
// a divisor that would be 0 is taken as 1.

#include <cstdint>

namespace axo {

// Integer quotient with a zero divisor taken as 1.
constexpr std::int32_t leverQuotient(std::int32_t dividend, std::int32_t divisor) {
    return dividend / (divisor == 0 ? 1 : divisor);
}

// A lever position scaled to 0-10000 by the calibration type (format & 31):
// 1 and 2 linear, 3 and 6 with a centre, 4 and 5 with a centre band, other
// types as an uncalibrated 10-bit value. Type 1 is logged once.
std::int32_t scaleLeverInput(std::uint16_t format, std::uint16_t raw, std::uint16_t minimum,
                             std::uint16_t maximum, std::uint16_t centre1, std::uint16_t centre2);

// A centred axis to -1.0 .. 1.0, 0 from centre 1 to centre 2 (the dead band).
float scaleCenteredAxis(std::uint16_t raw, std::uint16_t minimum, std::uint16_t maximum, std::uint16_t centre1,
                        std::uint16_t centre2);

// |value| to the power 2 x sensitivity + 1, with the sign of the value.
float sensitivityCurve(float value, float sensitivity);

}  // namespace axo
