#pragma once
// The calibration protocol between the tool and a device: the 5-byte
// calibration command, the fields of the class-254 calibration records, the
// record kinds, the calibration types and the result codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "hidcore/device/HidRecords.h"

namespace axo {

// Record and command kinds (bytes 2-3).
enum CalibrationKind : std::uint16_t {
    CALIBRATE_NONE = 0,
    CALIBRATE_REPORT_LIST = 1,
    CALIBRATE_MODE = 2,
    CALIBRATE_BAD = 3,
    CALIBRATE_RESPONSE = 4,
    CALIBRATE_EQUIPMENT_PRESENT = 5,
    CALIBRATE_TQ_IS_JOYSTICK = 6,
    CALIBRATE_AILERON_TRIM_PRESENT = 7,
    CALIBRATE_COWL_FLAPS_PRESENT = 8,
    CALIBRATE_LEGACY_NON_CARB_HEAT = 9,
    CALIBRATE_MFD_OPTIONS = 10,
    CALIBRATE_ULVO_TWO_PILOTS = 11,
    CALIBRATE_TWO_PILOTS = 12,
    CALIBRATE_JOYSTICK_REPORTS = 13,
    CALIBRATE_FLAPS_INVERTED = 14,
    CALIBRATE_FUEL_SWITCH_4WAY = 15,
    CALIBRATE_SET_SELECTOR = 16,
    CALIBRATE_YOKE_DISABLED = 17,
    CALIBRATE_FACTORY_DEFAULTS = 18,
    CALIBRATE_DISPLAY_BACKUP_MODE = 19,
    CALIBRATE_ELEV_TRIM = 50,
    CALIBRATE_AILERON_TRIM = 51,
    CALIBRATE_RUDDER_TRIM = 52,
    CALIBRATE_BREAKERS = 53,
    CALIBRATE_COWL_FLAPS = 54,
    CALIBRATE_TILLER = 55,
    CALIBRATE_AP_ROLL = 56,
    CALIBRATE_CABIN_ALT = 57,
    CALIBRATE_TURBO_THROTTLE = 58,
    CALIBRATE_RUDDER = 59,
    CALIBRATE_TOE_BRAKES = 60,
    CALIBRATE_THROTTLE = 61,
    CALIBRATE_PROP_PITCH = 62,
    CALIBRATE_MIX = 63,
    CALIBRATE_THROTTLE_QUADRANT = 64,
    CALIBRATE_AILERONS = 65,
    CALIBRATE_ELEVATORS = 66,
    CALIBRATE_BACKLIGHT_SCALING = 67,
    CALIBRATE_FLAPS = 68,
    CALIBRATE_COLLECTIVE = 69,
    CALIBRATE_THROTTLE_W_FUEL_CUTOFF = 70,
    CALIBRATE_TRIM_PARAMETERS = 71,
    CALIBRATE_MISC_PARAMETERS = 72,
};

constexpr bool isSelectionKind(std::uint16_t kind) {
    return (kind >= CALIBRATE_EQUIPMENT_PRESENT && kind <= CALIBRATE_YOKE_DISABLED) ||
           kind == CALIBRATE_DISPLAY_BACKUP_MODE;
}
constexpr bool isAnalogKind(std::uint16_t kind) {
    return (kind >= CALIBRATE_ELEV_TRIM && kind <= CALIBRATE_THROTTLE_W_FUEL_CUTOFF) ||
           kind == CALIBRATE_MISC_PARAMETERS;
}

enum CalibrationType : std::uint8_t {
    CALIBRATE_TYPE_LIMITS = 0,
    CALIBRATE_TYPE_CENTER = 1,
    CALIBRATE_TYPE_MULTIPLE = 2,
    CALIBRATE_TYPE_LIMITS_PLUS_CENTER = 3,
    CALIBRATE_TYPE_LIMITS_JOYSTICK = 4,
};
inline constexpr std::uint8_t kFirstInvalidCalibrationType = 5;

// Results of the manager: the device's codes, 16 + its flash code, and the
// tool's own.
enum CalibrationResult : int {
    CALIBRATE_SUCCESS = 0,
    CALIBRATE_FAIL_FINALIZE = 5,
    CALIBRATE_FLASH_SUCCEEDED = 16,
    SOFTWARE_FAIL_FW_TIMEOUT = 48,
    SOFTWARE_FAIL_NULL_ITEM = 49,
    SOFTWARE_FAIL_NULL_BUFFER = 50,
    SOFTWARE_FAIL_WRONG_CALIB_TYPE = 51,
    SOFTWARE_FAIL_ITEM_ALREADY_SET = 52,
    kCalibrationCancelled = 53,
};
// Further results of nextPrompt.
inline constexpr int kNoFurtherPoint = 4;
inline constexpr int kNoProcedure = 2;

// The name of a result as the tool shows it: the core's name, or
// "<UNKNOWN ERROR>" for a code without one (53 among them).
std::string calimarResultName(int code);
// A message whose format holds "%d (%s)": the code and its name.
std::string resultMessage(const char* format, int code);

// Point byte values of the item commands.
inline constexpr std::uint8_t kFinalizePoint = 0xFF;
inline constexpr std::uint8_t kAbortPoint = 0xFE;

// The 5-byte calibration command: {254, item number, kind (16-bit), point
// or sub-command}.
inline constexpr std::size_t kCalibrationCommandSize = 5;
struct CalibrationCommand {
    std::array<std::uint8_t, kCalibrationCommandSize> bytes{CLASS_CALIBRATE, 0, 0, 0, 0};

    static CalibrationCommand make(std::uint8_t number, std::uint16_t kind, std::uint8_t point);
    std::uint8_t number() const { return bytes[1]; }
    std::uint16_t kind() const;
    std::uint8_t point() const { return bytes[4]; }
    void setPoint(std::uint8_t point) { bytes[4] = point; }
};

// Fields of a calibration record (byte offsets).
namespace calrec {
inline constexpr std::size_t kNumber = 1;
inline constexpr std::size_t kKind = 2;         // 16-bit
inline constexpr std::size_t kValue = 4;        // mode, success, selection or item count
inline constexpr std::size_t kType = 5;         // calibration type; response: error code
inline constexpr std::size_t kPoints = 6;       // point count; response: flash error code
inline constexpr std::size_t kFormat = 7;       // ADC-bit format; kind 16: selector count
inline constexpr std::size_t kMask = 8;         // 16-bit mask of item numbers
inline constexpr std::size_t kCurrent = 10;     // 16-bit current value
inline constexpr std::size_t kText = 4;         // text records: 14 characters
inline constexpr std::size_t kTextLength = 14;
inline constexpr std::size_t kAppend = 18;      // text records: append, not replace
inline constexpr std::size_t kTextMarker = 19;  // non-zero: a text record
inline constexpr std::size_t kResponseSize = 7;
}  // namespace calrec

std::uint16_t recordKind(const InputRecord& record);
bool isTextRecord(const InputRecord& record);

// The largest value of an analog item's converter, from its ADC-bit format.
int valueRangeMax(std::uint16_t kind, std::uint8_t format);

// The CONTROLS_* analog control whose records carry the item's live value;
// 0 for none. The label and the prompt differ for kind 67 only.
enum class ValueItemUse { kLabel, kPrompt };
std::uint16_t valueItemOf(std::uint16_t kind, ValueItemUse use);

}  // namespace axo
