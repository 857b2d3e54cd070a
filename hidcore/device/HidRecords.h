#pragma once
// The records exchanged with the devices, byte for byte:
//   InputRecord    20 bytes, input report 2: one item or metadata record;
//   JoystickRecord 40 bytes, input report 1: axes, then button bits;
//   HidCommand     10 bytes, output report 3: one output or metadata command;
// and the metadata records the item model keeps (TrimLimits,
// FirmwareDateRecord, FirmwareVersionRecord).
//
// Offsets count from the first byte after the report id; multi-byte fields
// are little-endian. Every field goes through the helpers of LittleEndian.h,
// so these types are plain byte arrays with accessors. Bytes that carry no
// field are 0 in everything built here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"

namespace axo {

inline constexpr std::size_t kInputRecordSize = 20;
inline constexpr std::size_t kJoystickRecordSize = 40;
inline constexpr std::size_t kHidCommandSize = 10;
inline constexpr std::size_t kTrimLimitsSize = 12;
inline constexpr std::size_t kFirmwareDateRecordSize = 9;
inline constexpr std::size_t kFirmwareVersionRecordSize = 20;

// Sub-codes of class 255 records and commands (byte 1).
enum MetadataCode : std::uint8_t {
    METADATA_DATA_FORMAT_VERSION = 1,
    METADATA_FULL_REPORT = 2,
    METADATA_TRIM_CONTROL_PRESET = 3,
    METADATA_TRIM_CONTROL_LIMITS = 4,
    METADATA_FLOW_CONTROL = 5,
    METADATA_DEBUG = 6,
    METADATA_BLANK_DEVICE = 7,
    METADATA_RE_INITIALIZE = 8,
    METADATA_FIRMWARE_DATE = 9,
    METADATA_FIRMWARE_VERSION = 10,
    METADATA_UNKNOWN_COMMAND = 11,
    METADATA_TEST_DEVICE = 12,
    METADATA_SUPPORTED_REPORT = 13,
    METADATA_EQUIP_ADDED_REMOVED = 14,
    METADATA_INVOKE_BOOTLOADER = 15,
    METADATA_PING = 16,
    METADATA_TRIM_CONTROL_TIME = 17,
    METADATA_TRIM_CONTROL_SENSITIVITY = 18,
    METADATA_ELEVATOR_TAKEOFF_RANGE = 19,
    METADATA_DEVICE_SELECTOR = 20,
    METADATA_MONITOR_TOGGLE_ONOFF = 21,
    METADATA_MONITOR_TOGGLE_SOURCE_SELECT = 22,
    METADATA_MONITOR_MENU_SELECT = 23,
    METADATA_MONITOR_UP_OR_LT = 24,
    METADATA_MONITOR_DN_OR_RT = 25,
    METADATA_REFLECT_COMMANDS = 26,
    METADATA_VENDOR_NAME = 27,
    METADATA_MONITOR_UP = 28,
    METADATA_MONITOR_DN = 29,
    METADATA_MONITOR_LT = 30,
    METADATA_MONITOR_RT = 31,
    METADATA_LAMP_TEST = 32,
    METADATA_MONITOR_EXIT = 33,
    METADATA_LAYOUT_SELECTION = 34,
    METADATA_MONITOR_AUTO = 35,
    METADATA_DEBUG_MESSAGES = 36,
};

// Trim ids carried by the trim metadata.
enum TrimId : std::uint8_t { kElevatorTrimId = 0, kRudderTrimId = 1, kAileronTrimId = 2 };

// Optional equipment of METADATA_EQUIP_ADDED_REMOVED.
inline constexpr std::uint8_t kEquipmentRudderPedals = 0;
inline constexpr std::uint8_t kEquipmentRemoved = 0;
inline constexpr std::uint8_t kEquipmentAdded = 1;

// ---------------------------------------------------------------------------
// InputRecord

struct InputRecord {
    std::array<std::uint8_t, kInputRecordSize> bytes{};

    std::uint8_t itemClass() const { return bytes[0]; }
    std::uint8_t selector() const { return bytes[1]; }
    std::uint8_t subCode() const { return bytes[1]; }  // class 255
    std::uint16_t itemId() const;
};
static_assert(sizeof(InputRecord) == kInputRecordSize);

// Analog control format byte (byte 9).
inline constexpr std::uint8_t kFormatCalibration = 0x40;  // a to d are calibration values
inline constexpr std::uint8_t kFormatTrimCurve = 0x20;    // trim items 2 and 3: curve parameters
inline constexpr std::uint8_t kFormatTypeMask = 0x1F;     // calibration or curve type, or resolution

enum AnalogCalibrationType : std::uint8_t {
    kCalibrationSingleLimit = 1,   // a limit
    kCalibrationMinMax = 2,        // a min, b max
    kCalibrationMinMaxCentre = 3,  // c centre
    kCalibrationTurboThrottle = 4, // c reverse point, d low-idle point
    kCalibrationNullZone = 5,      // c low centre, d high centre
    kCalibrationThreePointTurbo = 6,  // c transition point
};
inline constexpr std::uint8_t kTrimCurveParameters = 1;  // a limit, b exponent, c null zone

constexpr bool carriesCalibration(std::uint8_t format) { return (format & kFormatCalibration) != 0; }
constexpr bool carriesTrimCurve(std::uint8_t format) { return (format & kFormatTrimCurve) != 0; }
constexpr std::uint8_t formatType(std::uint8_t format) { return format & kFormatTypeMask; }
// Converter resolution of a plain reading: 0 and anything above 16 mean 16.
constexpr int converterResolutionBits(std::uint8_t format) {
    int bits = format & kFormatTypeMask;
    return bits == 0 || bits > 16 ? 16 : bits;
}

struct AnalogControlRecord {
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::uint16_t value = 0;
    std::uint8_t format = 0;
    std::uint16_t a = 0, b = 0, c = 0, d = 0;
};

struct DigitalControlRecord {
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::uint8_t value = 0;
    std::uint8_t extra = 0;
    std::uint8_t flags = 0;
    std::uint8_t row = 0, column = 0;
    bool hasRowColumn() const { return (flags & 0x03) != 0; }
};

struct EncoderRecord {
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::int8_t count = 0;
    std::uint8_t flags = 0;
    std::uint8_t row = 0, column = 0;
    bool secondCounter() const { return flags != 0; }
    bool hasRowColumn() const { return (flags & 0x02) != 0; }
};

struct CircuitBreakerRecord {
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
    std::uint8_t state = 0;
    std::uint8_t flags = 0;
    std::uint8_t row = 0, column = 0;
    bool hasRowColumn() const { return (flags & 0x02) != 0; }
};

AnalogControlRecord unpackAnalogControl(const InputRecord& record);
DigitalControlRecord unpackDigitalControl(const InputRecord& record);
EncoderRecord unpackEncoder(const InputRecord& record);
CircuitBreakerRecord unpackCircuitBreaker(const InputRecord& record);

InputRecord pack(const AnalogControlRecord& fields);
InputRecord pack(const DigitalControlRecord& fields);
InputRecord pack(const EncoderRecord& fields);
InputRecord pack(const CircuitBreakerRecord& fields);

// ---------------------------------------------------------------------------
// Metadata records from a device (class 255)

// The first field of a one-field record: byte 2 (flow control, selector,
// monitor buttons, lamp test, blank and test ids) or the word at 2-3
// (data format version).
std::uint8_t metadataByte(const InputRecord& record);
std::uint16_t metadataWord(const InputRecord& record);
// A record {255, subCode, value} with nothing else.
InputRecord metadataRecord(std::uint8_t subCode, std::uint8_t value = 0);

// Text fields: the bytes from offset, ended at the first zero byte or after
// maxLength characters; the device sends no terminator.
std::string recordText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t maxLength);
inline constexpr std::size_t kVendorNameOffset = 2, kVendorNameLength = 17, kVendorTextIndexOffset = 19;
inline constexpr std::size_t kLayoutTextOffset = 4, kLayoutTextLength = 16;

// METADATA_EQUIP_ADDED_REMOVED: byte 2 equipment index, byte 3 status.
struct EquipmentChange {
    std::uint8_t index = 0;
    std::uint8_t status = 0;
};
EquipmentChange unpackEquipmentChange(const InputRecord& record);

// METADATA_SUPPORTED_REPORT: one item, blank id, test id or action that the
// device carries. Which of the overlapping fields count depends on the
// announced class; pack writes only those of its class.
struct SupportedReport {
    std::uint8_t announcedClass = 0;  // 2, 3, 6 to 12, or 255 for an action
    std::uint8_t selector = 0;
    std::uint16_t itemId = 0;          // class 255: the action's sub-code
    std::uint8_t row = 0, column = 0, cluster = 0;  // classes 6 and 7 (bytes 6, 7, 8)
    std::uint8_t actionParameter = 0;  // class 255 (byte 6)
    std::uint16_t operatedControl = 0; // class 8 item 9 (bytes 6-7)
    std::int32_t rawMin = 0, rawMax = 0;  // class 11 (bytes 8-11, 12-15)
};
SupportedReport unpackSupportedReport(const InputRecord& record);
InputRecord pack(const SupportedReport& fields);

// The trim records whose fields both sides use (host command and device
// report share the layout from byte 2 on).
struct TrimTravelTime {  // METADATA_TRIM_CONTROL_TIME
    std::uint16_t switchTime = 0;
    std::uint16_t servoTime = 0;
    std::uint8_t trimId = 0;
};
struct TrimSensitivity {  // METADATA_TRIM_CONTROL_SENSITIVITY
    std::uint16_t handTurns100 = 0;  // hand turns times 100
    std::uint8_t trimId = 0;
};
struct TakeoffRange {  // METADATA_ELEVATOR_TAKEOFF_RANGE, raw trim units
    std::uint16_t min = 0;
    std::uint16_t max = 0;
};
TrimTravelTime unpackTrimTravelTime(const InputRecord& record);
TrimSensitivity unpackTrimSensitivity(const InputRecord& record);
TakeoffRange unpackTakeoffRange(const InputRecord& record);

// The latest METADATA_TRIM_CONTROL_LIMITS report of a trim axis: its first
// 11 bytes, byte 11 unused.
struct TrimLimits {
    std::array<std::uint8_t, kTrimLimitsSize> bytes{};

    // Bytes 0 and 1 stay 0: the state before any report arrived.
    static TrimLimits make(std::uint16_t min, std::uint16_t max, std::uint16_t takeoffMin,
                           std::uint16_t takeoffMax, std::uint8_t trimId);
    static TrimLimits fromReport(const InputRecord& report);
    InputRecord report() const;  // as a device sends it

    std::uint16_t min() const;
    std::uint16_t max() const;
    std::uint16_t takeoffMin() const;
    std::uint16_t takeoffMax() const;
    std::uint8_t trimId() const { return bytes[10]; }
};
static_assert(sizeof(TrimLimits) == kTrimLimitsSize);

// The first 9 bytes of a METADATA_FIRMWARE_DATE report. The unit id is the
// main unit's product id (above 0x1000) or a slave unit's kind number.
struct FirmwareDateRecord {
    std::array<std::uint8_t, kFirmwareDateRecordSize> bytes{};

    static FirmwareDateRecord make(std::uint16_t unitId, std::uint8_t format, std::uint16_t year,
                                   std::uint8_t month, std::uint8_t day);
    static FirmwareDateRecord fromReport(const InputRecord& report);
    InputRecord report() const;

    std::uint16_t unitId() const;
    std::uint8_t format() const { return bytes[4]; }
    std::uint16_t year() const;
    std::uint8_t month() const { return bytes[7]; }
    std::uint8_t day() const { return bytes[8]; }
};
static_assert(sizeof(FirmwareDateRecord) == kFirmwareDateRecordSize);

// A whole METADATA_FIRMWARE_VERSION report; format 3 adds a 12-character
// text in bytes 8-19.
struct FirmwareVersionRecord {
    static constexpr std::uint8_t kTextFormat = 3;
    static constexpr std::size_t kTextOffset = 8, kTextLength = 12;
    std::array<std::uint8_t, kFirmwareVersionRecordSize> bytes{};

    static FirmwareVersionRecord make(std::uint16_t unitId, std::uint8_t format, std::uint8_t major,
                                      std::uint8_t minor, std::uint8_t letter,
                                      std::string_view text = {});
    static FirmwareVersionRecord fromReport(const InputRecord& report);
    InputRecord report() const;

    std::uint16_t unitId() const;
    std::uint8_t format() const { return bytes[4]; }
    std::uint8_t major() const { return bytes[5]; }
    std::uint8_t minor() const { return bytes[6]; }
    std::uint8_t letter() const { return bytes[7]; }
    std::string text() const;  // empty unless format 3
};
static_assert(sizeof(FirmwareVersionRecord) == kFirmwareVersionRecordSize);

// ---------------------------------------------------------------------------
// JoystickRecord: axis count times axis size bytes of axes (sizes 1 and 2
// unsigned, 4 signed), then one bit per button, lowest button in the lowest
// bit. The counts and the size come from the device's capabilities; anything
// that falls outside the 40 bytes, or another axis size, reads as 0 and is
// not written.

struct JoystickRecord {
    std::array<std::uint8_t, kJoystickRecordSize> bytes{};
};
static_assert(sizeof(JoystickRecord) == kJoystickRecordSize);

std::int32_t joystickAxis(const JoystickRecord& record, int axis, int axisSize);
bool joystickButton(const JoystickRecord& record, int axisCount, int axisSize, int button);
void setJoystickAxis(JoystickRecord& record, int axis, int axisSize, std::int32_t value);
void setJoystickButton(JoystickRecord& record, int axisCount, int axisSize, int button, bool pressed);

// ---------------------------------------------------------------------------
// HidCommand

struct HidCommand {
    std::array<std::uint8_t, kHidCommandSize> bytes{};

    std::uint8_t itemClass() const { return bytes[0]; }
    std::uint8_t selector() const { return bytes[1]; }
    std::uint8_t subCode() const { return bytes[1]; }
    std::uint16_t itemId() const;
};
static_assert(sizeof(HidCommand) == kHidCommandSize);

enum BreakerAction : std::uint8_t { kBreakerClear = 0, kBreakerTrip = 1, kBreakerReset = 2 };

HidCommand annunciatorCommand(std::uint8_t selector, std::uint16_t item, bool on);
// On and off are the values 1 and 0; a value above 255 fills bytes 4-5.
HidCommand indicatorCommand(std::uint8_t selector, std::uint16_t item, std::uint16_t value);
HidCommand illuminatorCommand(std::uint8_t selector, std::uint16_t item, std::uint8_t value);
HidCommand digitalControlOperatedCommand(std::uint8_t selector, std::uint16_t illuminatorItem,
                                         std::uint8_t position, std::uint16_t digitalItem);
HidCommand actuatorCommand(std::uint8_t selector, std::uint16_t item, std::uint16_t value);
HidCommand circuitBreakerCommand(std::uint8_t selector, std::uint16_t item, BreakerAction action);
HidCommand analogDisplayCommand(std::uint8_t selector, std::uint16_t item, std::int32_t raw);
// A gauge position (per mille) between one device's raw ends: min + (max -
// min) x perMille / 1000, truncated toward zero, computed wide and held to
// the command's 32 bits. Each device moves its own gauge between its own ends.
std::int32_t gaugeRaw(std::int32_t min, std::int32_t max, int perMille);

// Digital displays: ten digit positions, 0 the leftmost, two to a byte from
// byte 5 on, the even position in the high nibble.
inline constexpr int kDigitPositions = 10;
inline constexpr std::uint8_t kDigitMinus = 0xE;
inline constexpr std::uint8_t kDigitBlank = 0xF;
using DigitNibbles = std::array<std::uint8_t, kDigitPositions>;

// Control byte: bits 3-7 the decimal-point position plus one (-1 for none),
// bit 2 the flag, bits 0-1 the leading overflow digit (0 to 3).
constexpr std::uint8_t digitalDisplayControl(int decimalPosition, bool flag, int overflowDigit) {
    return static_cast<std::uint8_t>(((decimalPosition + 1) * 8) | (flag ? 4 : 0) | (overflowDigit & 3));
}
HidCommand digitalDisplayCommand(std::uint8_t selector, std::uint16_t item, std::uint8_t control,
                                 const DigitNibbles& digits);
DigitNibbles digitNibbles(const HidCommand& command);

// Metadata commands {255, subCode, first field, ...}.
// The generic form: one byte at 2 (blank, test, lamp test, monitor buttons),
// or none (full report, ping).
HidCommand metadataCommand(std::uint8_t subCode, std::uint8_t value = 0);
HidCommand trimPresetCommand(std::uint16_t preset, std::uint8_t trimId);  // trim id at byte 4
HidCommand trimLimitsCommand(std::uint16_t min, std::uint16_t max);
HidCommand pack(const TrimTravelTime& fields);
HidCommand pack(const TrimSensitivity& fields);
HidCommand pack(const TakeoffRange& fields);

}  // namespace axo
