/*
 * Writes and reads the vendor and product ids in path texts and compares texts without regard to
 * case.
 */
#include "platform/hid/DevicePath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace axo::hid {

namespace {

// toupper is undefined for negative values, which a plain char above 127 can have, hence the cast
// to unsigned char.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The key must be given in upper case, as it is looked for in an upper-cased copy of the path.
std::optional<std::uint16_t> hexAfter(std::string_view path, std::string_view key) {
    std::string upperPath(path);
    std::transform(upperPath.begin(), upperPath.end(), upperPath.begin(), upper);
    const std::size_t at = upperPath.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // Four digits at most: the hexadecimal number ends there or at a non-digit.
    for (std::size_t i = at + key.size(); i < upperPath.size() && digits < 4; ++i, ++digits) {
        const char c = upperPath[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        // For "0689" the value goes 0, 6, 0x68, 0x689. Four digits fit 16 bits, so the cast below
        // loses nothing.
        value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    // A key with no hex digit after it gives an empty result, not id 0.
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string vidPidText(std::uint16_t vendorId, std::uint16_t productId) {
    char text[32];
    std::snprintf(text, sizeof text, "VID_%04X&PID_%04X", vendorId, productId);
    return text;
}

std::optional<VidPid> parseVidPid(std::string_view path) {
    const auto vendor = hexAfter(path, "VID_");
    const auto product = hexAfter(path, "PID_");
    if (!vendor || !product) return std::nullopt;
    return VidPid{*vendor, *product};
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace axo::hid
