#pragma once
// Helpers for the backends' path texts, which carry "VID_vvvv&PID_pppp".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace axo::hid {

// "VID_vvvv&PID_pppp" with four upper-case hex digits each.
std::string vidPidText(std::uint16_t vendorId, std::uint16_t productId);

struct VidPid {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool operator==(const VidPid&) const = default;
};
// The ids after the first "VID_" and "PID_" (any case) of a path.
std::optional<VidPid> parseVidPid(std::string_view path);

bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace axo::hid
