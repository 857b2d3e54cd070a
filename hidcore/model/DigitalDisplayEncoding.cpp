/*
 * Turns a number or a text into ten digit nibbles and a control byte, which digitalDisplayCommand
 * combines with the selector and item. Both builders align to the right and blank what lies to the
 * left; only the number builder can set the overflow bits.
 */
#include "hidcore/model/DigitalDisplayEncoding.h"

#include <algorithm>

namespace axo {

namespace {

// The decimal position plus one, times 8, kept to 8 bits (no overflow for
// any int a caller passes).
std::uint8_t controlByte(int decimalPosition, bool flag, int overflowDigit) {
    // Position 1 gives 16 and -1 gives 0; the low three bits stay free for the flag and overflow
    // digit.
    const auto point = static_cast<std::uint8_t>((static_cast<unsigned>(decimalPosition) + 1u) * 8u);
    return static_cast<std::uint8_t>(point | (flag ? 4 : 0) | (overflowDigit & 3));
}

std::uint8_t nibbleOf(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    return c == '-' ? kDigitMinus : kDigitBlank;
}

}  // namespace

HidCommand digitalDisplayNumberCommand(std::uint8_t selector, std::uint16_t item, int number, int digitCount,
                                       int decimalPosition, bool flag) {
    DigitNibbles digits;
    digits.fill(kDigitBlank);
    const int count = std::clamp(digitCount, 0, kDigitPositions);
    int rest = number;
    for (int k = 0; k < count; ++k) {
        auto& digit = digits[static_cast<std::size_t>(kDigitPositions - 1 - k)];
        // The lowest digit comes first, so k counts from the right; once rest is 0, the counted
        // positions left become leading zeros.
        digit = rest > 0 ? static_cast<std::uint8_t>(rest % 10) : 0;
        if (rest > 0) rest /= 10;
    }
    // 123456 over 5 digits leaves 1; 987654321 over 4 leaves 98765, held to 3 to fit two bits.
    const int overflow = rest > 0 ? std::min(rest, 3) : 0;
    return digitalDisplayCommand(selector, item, controlByte(decimalPosition, flag, overflow), digits);
}

HidCommand digitalDisplayTextCommand(std::uint8_t selector, std::uint16_t item, std::string_view text,
                                     int decimalPosition, bool flag) {
    DigitNibbles digits{};
    const auto length = static_cast<int>(std::min<std::size_t>(text.size(), kDigitPositions));
    const int first = kDigitPositions - length;
    for (int k = 0; k < first; ++k) digits[static_cast<std::size_t>(k)] = kDigitBlank;
    for (int k = 0; k < length; ++k)
        digits[static_cast<std::size_t>(first + k)] = nibbleOf(text[static_cast<std::size_t>(k)]);
    return digitalDisplayCommand(selector, item, controlByte(decimalPosition, flag, 0), digits);
}

}  // namespace axo
