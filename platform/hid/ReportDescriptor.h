#pragma once
// Our own HID report-descriptor parser: descriptor bytes in, the capabilities
// the device core uses out (report byte lengths, input value and button
// capabilities), or a clear error. Pure: no I/O, never reads past the bytes.
//
// Report byte lengths follow the Windows convention the device core expects:
// the largest report of a direction plus one byte for the report id (also
// when the device uses no report ids; that byte is then 0).

#include "platform/hid/HidBackend.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace axo::hid {

struct DescriptorParse {
    std::optional<Capabilities> capabilities;  // empty on error
    std::string error;                         // why, when empty
    bool usesReportIds = false;                // the reports start with a report id
};

[[nodiscard]] DescriptorParse parseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace axo::hid
