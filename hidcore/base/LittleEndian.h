#pragma once
// Explicit little-endian field access for records that cross a device or a
// process boundary. Records are byte arrays; fields are read and written one
// byte at a time, never through a struct overlay, so host layout and
// alignment never matter.

#include <cstddef>
#include <cstdint>
#include <span>

namespace axo::le {

constexpr std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

constexpr std::uint32_t getU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

constexpr std::int32_t getI32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(getU32(bytes, at));
}

constexpr void putU16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void putU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr void putI32(std::span<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
    putU32(bytes, at, static_cast<std::uint32_t>(value));
}

}  // namespace axo::le
