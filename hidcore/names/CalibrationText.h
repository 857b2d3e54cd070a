#pragma once
// Names of the calibration vocabulary and the one-line text of a
// calibration record (class 254), as the text renderer prints it after
// "Calibration Info: ".
//
// All functions are pure and return their own std::string.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace axo {

// The 20 bytes of a class-254 input record; multi-byte fields little-endian.
using CalibrationRecordBytes = std::span<const std::uint8_t, 20>;

// Result codes of calibration commands: CALIBRATE_ 0-8, flash results
// 16-21, host-detected failures 48-52; any other code gives the fallback.
std::string calibrateResultName(std::int32_t code);

// Calibratable items, keyed by record kind 50-72.
std::string calibrateItemName(std::uint16_t kind);

// Calibration types 0-4.
std::string calibrateTypeName(std::uint8_t type);

// The converter-bits byte of an item record, e.g. "2c (Bit 5 is 1, Size = 12 bits)".
std::string formatFlagsText(std::uint8_t bits);

// The set bits of a mask, counted from 1 at the least significant: "1, 3".
std::string bitListText(std::uint16_t mask);

// The line of a text-override record under a label ("<UNKNOWN>" when empty).
std::string textOverrideText(std::string_view label, CalibrationRecordBytes record);

// The line of any calibration record.
std::string calibrationInfoText(CalibrationRecordBytes record);

}  // namespace axo
