#pragma once
// Colours as the system's code gives them: a 32-bit colour reference with
// red in the low byte, then green, then blue, high byte 0.

#include <cstdint>

namespace axo::gui {

using ColourRef = std::uint32_t;

constexpr ColourRef rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return ColourRef{red} | (ColourRef{green} << 8) | (ColourRef{blue} << 16);
}
constexpr std::uint8_t redOf(ColourRef c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t greenOf(ColourRef c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(ColourRef c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

}  // namespace axo::gui
