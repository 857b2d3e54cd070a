#pragma once
// The text view of device traffic: an item record as its bytes in
// hexadecimal and one readable line, and a joystick record as one line of
// axis values and button bits.
//
// Everything here is pure: records and filters in, std::string out, so the
// texts have no fixed size and no buffer is shared between calls.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "hidcore/device/HidRecords.h"
#include "hidcore/text/TextFilter.h"

namespace axo {

// Caller buffers, terminator included, that the texts always fit: the
// longest record line is a calibration descriptor that lists all 16 items
// and names no known type.
inline constexpr std::size_t kInputHexTextSize = 3 * kInputRecordSize + 1;        // 61
inline constexpr std::size_t kJoystickHexTextSize = 3 * kJoystickRecordSize + 1;  // 121
inline constexpr std::size_t kRecordLineSize = 238;
inline constexpr std::size_t kJoystickLineSize = 3281;

// The line a record keeps when no decoder replaces it.
inline constexpr const char* kUndecodedRecordLine = "****** <UNDECODED RAW DATA> ******";

// Each byte as " %02X": 60 characters for an item record, 120 for a joystick record.
std::string hexText(std::span<const std::uint8_t> bytes);

// Lines of the input item classes; a record with flags 0 gives the short
// form that supported reports use as well.
std::string analogControlText(const AnalogControlRecord& record);
std::string digitalControlText(const DigitalControlRecord& record);
std::string encoderText(const EncoderRecord& record);
std::string circuitBreakerText(const CircuitBreakerRecord& record);

// Supported-report lines of the output classes (6, 7, 8, 9, 11, 12).
std::string annunciatorText(const SupportedReport& report);
std::string indicatorText(const SupportedReport& report);
std::string illuminatorText(const SupportedReport& report);
std::string actuatorText(const SupportedReport& report);
std::string analogDisplayText(const SupportedReport& report);
std::string digitalDisplayText(const SupportedReport& report);

// Supported actions 7 and 12: the blank or test target at the selector.
std::string blankDeviceText(const SupportedReport& report);
std::string testDeviceText(const SupportedReport& report);

// The line of a supported report (metadata sub-code 13) of any announced class.
std::string supportedReportText(const SupportedReport& report);
// The line of any metadata record (class 255).
std::string metadataText(const InputRecord& record);

enum class RecordTextResult {
    Skipped,   // class or selector filtered out: nothing written
    Rejected,  // an item, calibration or metadata filter said no: hex and undecoded line written
    Rendered,  // hex and decoded line written
};

// Renders one record through the filters into hex and line. Skipped leaves
// both untouched; Rejected leaves the hex text and the undecoded line.
RecordTextResult renderRecord(const InputRecord& record, const TextFilters& filters, std::string& hex,
                              std::string& line);

// The axes and buttons of a joystick record as the device's layout gives
// them; fields that would lie beyond the record's 40 bytes are left out.
std::string joystickText(const JoystickRecord& record, int axisCount, int axisSize, int buttonCount);

}  // namespace axo
