#pragma once
// Numbers and texts as digital-display commands: ten digit positions, the
// control byte with the decimal point, the flag and the overflow digit.

#include "hidcore/device/HidRecords.h"

#include <cstdint>
#include <string_view>

namespace axo {

// number: right-aligned over digitCount positions (at most ten) with
// leading zeros; the positions to the left are blank. A number of 0 or
// below shows zeros only. The leading digit of a number one digit too long
// (at most 3) goes into the control byte.
HidCommand digitalDisplayNumberCommand(std::uint8_t selector, std::uint16_t item, int number, int digitCount,
                                       int decimalPosition, bool flag);

// text: right-aligned when it has ten characters or fewer, else its first
// ten; '0'-'9' are digits, '-' a minus, anything else blank.
HidCommand digitalDisplayTextCommand(std::uint8_t selector, std::uint16_t item, std::string_view text,
                                     int decimalPosition, bool flag);

}  // namespace axo
