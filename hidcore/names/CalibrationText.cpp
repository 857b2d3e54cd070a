/*
 * Turns a 20-byte calibration record into one line of text. calibrationInfoText reads the record
 * kind from bytes 2 and 3 and chooses a formatter by it; kinds 0-4 are settled before byte 19 is
 * looked at, while for the other decoded kinds a nonzero byte 19 sends the record to
 * textOverrideText instead of its usual formatter. The formatters take their words from constant
 * tables, and values outside a table get a fallback text that still shows the number. The same
 * byte offset means different things in different kinds, so a formatter may be given only the
 * kinds it was written for.
 */
#include "hidcore/names/CalibrationText.h"

#include <array>
#include <cstring>

#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

// Fields of a calibration record; several share an offset, by record kind.
constexpr std::size_t kKind = 2;           // u16 record kind
constexpr std::size_t kValue = 4;          // option value, flag, item count or item number
constexpr std::size_t kStoredSum = 4;      // kind 3: u16 checksum in the device's memory
constexpr std::size_t kResult = 5;         // kind 4: result code; items: calibration type
constexpr std::size_t kFlashResult = 6;    // kind 4: flash result less 16; items: point count
constexpr std::size_t kComputedSum = 6;    // kind 3: u16 checksum the device calculated
constexpr std::size_t kConverterBits = 7;  // kind 16: highest selector; items: converter bits
constexpr std::size_t kItemMask = 8;       // items with count 0: u16 mask of item numbers
constexpr std::size_t kCurrentValue = 10;  // kind 67: u16 current value
constexpr std::size_t kText = 4;           // text-override: up to 14 characters
constexpr std::size_t kTextLength = 14;
constexpr std::size_t kTextPart = 18;      // text-override: part number
constexpr std::size_t kOverride = 19;      // text-override marker

// Record kinds with a line of their own.
constexpr std::uint16_t kKindMode = 2;
constexpr std::uint16_t kKindBad = 3;
constexpr std::uint16_t kKindResponse = 4;
constexpr std::uint16_t kKindSetSelector = 16;
constexpr std::uint16_t kKindLastReport = 19;
constexpr std::uint16_t kKindFirstItem = 50;
constexpr std::uint16_t kKindBreakers = 53;
constexpr std::uint16_t kKindBacklightScaling = 67;
constexpr std::uint16_t kKindLastItem = 72;

// Added to the flash byte of a response before the name lookup: a byte of 3 becomes code 19,
// CALIBRATE_FLASH_FAIL_ERASE_WRERR.
constexpr int kFlashResultBase = 16;

// Printed for kinds 20-49, for 53 and for everything above 72, whatever the other bytes hold.
constexpr const char* kUndecoded = "******** UNDECODED CALIBRATION DATA ***********";

struct ResultName {
    std::int32_t code;
    const char* name;
};

// The codes jump from 8 to 16 and from 21 to 48, so rows are found by comparing the code and not
// by indexing.
constexpr ResultName kResultNames[] = {
    {0, "CALIBRATE_SUCCESS"},
    {1, "CALIBRATE_FAIL_UNKNOWN"},
    {2, "CALIBRATE_FAIL_NOT_SUPPORTED"},
    {3, "CALIBRATE_FAIL_VALUE_OUT_OF_RANGE"},
    {4, "CALIBRATE_FAIL_POINT_OUT_OF_RANGE"},
    {5, "CALIBRATE_FAIL_FINALIZE"},
    {6, "CALIBRATE_FAIL_SEQUENCE"},
    {7, "CALIBRATE_FAIL_MISSING_POINTS"},
    {8, "CALIBRATE_FAIL_MODE"},
    {16, "CALIBRATE_FLASH_SUCCEEDED"},
    {17, "CALIBRATE_FLASH_FAIL_ADDR"},
    {18, "CALIBRATE_FLASH_FAIL_LEN"},
    {19, "CALIBRATE_FLASH_FAIL_ERASE_WRERR"},
    {20, "CALIBRATE_FLASH_FAIL_WRITE_WRERR"},
    {21, "CALIBRATE_FLASH_FAIL_VERIFY"},
    {48, "SOFTWARE_FAIL_FW_TIMEOUT"},
    {49, "SOFTWARE_FAIL_NULL_ITEM"},
    {50, "SOFTWARE_FAIL_NULL_BUFFER"},
    {51, "SOFTWARE_FAIL_WRONG_CALIB_TYPE"},
    {52, "SOFTWARE_FAIL_ITEM_ALREADY_SET"},
};
static_assert(std::size(kResultNames) == 20);

// Calibratable items by record kind, from kKindFirstItem.
constexpr std::array<const char*, kKindLastItem - kKindFirstItem + 1> kItemNames = {
    "CALIBRATE_ELEV_TRIM",         "CALIBRATE_AILERON_TRIM",   "CALIBRATE_RUDDER_TRIM",
    "CALIBRATE_BREAKERS",          "CALIBRATE_COWL_FLAPS",     "CALIBRATE_TILLER",
    "CALIBRATE_AP_ROLL",           "CALIBRATE_CABIN_ALT",      "CALIBRATE_TURBO_THROTTLE",
    "CALIBRATE_RUDDER",            "CALIBRATE_TOE_BRAKES",     "CALIBRATE_THROTTLE",
    "CALIBRATE_PROP_PITCH",        "CALIBRATE_MIX",            "CALIBRATE_THROTTLE_QUADRANT",
    "CALIBRATE_AILERONS",          "CALIBRATE_ELEVATORS",      "CALIBRATE_BACKLIGHT_SCALING",
    "CALIBRATE_FLAPS",             "CALIBRATE_COLLECTIVE",     "CALIBRATE_THROTTLE_W_FUEL_CUTOFF",
    "CALIBRATE_TRIM_PARAMETERS",   "CALIBRATE_MISC_PARAMETERS",
};
// The size comes from the kind constants, 72 - 50 + 1 = 23, so moving one end of the range stops
// the build here. Names are matched by position: CALIBRATE_BREAKERS must keep its slot although
// kind 53 is not decoded, or the later names would shift by one.
static_assert(std::size(kItemNames) == 23);

// The index is the type byte itself, so the order of the names is part of the record format.
constexpr std::array<const char*, 5> kTypeNames = {
    "CALIBRATE_TYPE_LIMITS",
    "CALIBRATE_TYPE_CENTER",
    "CALIBRATE_TYPE_MULTIPLE",
    "CALIBRATE_TYPE_LIMITS_PLUS_CENTER",
    "CALIBRATE_TYPE_LIMITS_JOYSTICK",
};

// Texts of the option values (byte 4) of the device reports, by value.
constexpr const char* kEquipmentPresent[] = {"Never", "Always", "Auto-Detect"};
// Shared by kinds 6 and 13; a changed word shows up in both lines.
constexpr const char* kDatarefOrJoystick[] = {"Dataref", "Joystick"};
// Shared by kinds 7 and 8.
constexpr const char* kAbsentOrPresent[] = {"Absent", "Present"};
constexpr const char* kCarbHeat[] = {"Carb Heat", "No Carb Heat"};
constexpr const char* kMfdOptions[] = {"MFD_MODE_ALL_HARNESS", "MFD_MODE_NEW_MASTER_PANEL",
                                       "MFD_MODE_CARB_HEAT", "MFD_MODE_CONSOLE_ONLY"};
constexpr const char* kUlvoPilots[] = {"ULVO_SUPPORTS_ONE_PILOT", "ULVO_SUPPORTS_TWO_PILOTS"};
constexpr const char* kPilots[] = {"SUPPORTS_ONE_PILOT", "SUPPORTS_TWO_PILOTS"};
constexpr const char* kFlaps[] = {"FLAPS_ARE_NORMAL", "FLAPS_ARE_INVERTED"};
constexpr const char* kFuelSwitch[] = {"FUEL_SWITCH_IS_3WAY_WITH_CUTOFF", "FUEL_SWITCH_IS_4WAY"};
constexpr const char* kYoke[] = {"YOKE_IS_ENABLED", "YOKE_IS_DISABLED"};
constexpr const char* kDisplayBackup[] = {"G1000_DISPLAY_BACKUP_REAL", "G1000_DISPLAY_BACKUP_LATCHING",
                                          "G1000_DISPLAY_BACKUP_MOMENTARY"};

// One row of the table below, found by using the record kind as index. The span refers to one of
// the constant arrays above, and its length is what optionText takes as the limit for the option
// value.
struct DeviceReport {
    const char* name;
    std::span<const char* const> values;  // empty: the kind has no option values
};

// Device reports by record kind 0-19.
constexpr std::array<DeviceReport, kKindLastReport + 1> kDeviceReports = {{
    {"CALIBRATE_NONE", {}},
    {"CALIBRATE_REPORT_LIST", {}},
    {"CALIBRATE_MODE", {}},
    {"CALIBRATE_BAD", {}},
    {"CALIBRATE_RESPONSE", {}},
    {"CALIBRATE_EQUIPMENT_PRESENT", kEquipmentPresent},
    {"CALIBRATE_TQ_IS_JOYSTICK", kDatarefOrJoystick},
    {"CALIBRATE_AILERON_TRIM_PRESENT", kAbsentOrPresent},
    {"CALIBRATE_COWL_FLAPS_PRESENT", kAbsentOrPresent},
    {"CALIBRATE_LEGACY_NON_CARB_HEAT", kCarbHeat},
    {"CALIBRATE_MFD_OPTIONS", kMfdOptions},
    {"CALIBRATE_ULVO_TWO_PILOTS", kUlvoPilots},
    {"CALIBRATE_TWO_PILOTS", kPilots},
    {"CALIBRATE_JOYSTICK_REPORTS", kDatarefOrJoystick},
    {"CALIBRATE_FLAPS_INVERTED", kFlaps},
    {"CALIBRATE_FUEL_SWITCH_4WAY", kFuelSwitch},
    {"CALIBRATE_SET_SELECTOR", {}},
    {"CALIBRATE_YOKE_DISABLED", kYoke},
    {"CALIBRATE_FACTORY_DEFAULTS", {}},
    {"CALIBRATE_DISPLAY_BACKUP_MODE", kDisplayBackup},
}};

// Low byte first: 0x34 followed by 0x12 gives 0x1234. The offset must be at most 18, because the
// byte after it is read too.
std::uint16_t readU16(CalibrationRecordBytes record, std::size_t offset) {
    return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

// Kind 53 lies inside the range and has a name, but is excluded so that its record is reported as
// undecoded and not read with the item layout.
bool isItemKind(std::uint16_t kind) {
    return kind >= kKindFirstItem && kind <= kKindLastItem && kind != kKindBreakers;
}

// Success means byte 4 is exactly 1, and the result bytes are then ignored. Any other value, 2 as
// well as 0, is printed as an error with both codes.
std::string responseText(CalibrationRecordBytes record) {
    if (record[kValue] == 1) return "CALIBRATE_RESPONSE: Success";
    const int result = record[kResult];
    const int flash = record[kFlashResult];
    // The flash number is printed as it stands in the record, but its name is looked up 16 higher:
    // 250 prints as 250 beside the fallback text for 266.
    return formatText("CALIBRATE_RESPONSE: Error %d (%s), Flash Error: %d (%s)", result,
                      calibrateResultName(result).c_str(), flash,
                      calibrateResultName(flash + kFlashResultBase).c_str());
}

// The table length is the limit: kind 17 has two texts, so value 2 gives <UNRECOGNIZED VALUE: 2>.
std::string optionText(const DeviceReport& report, std::uint8_t value) {
    if (value < report.values.size()) return formatText("%s: %s", report.name, report.values[value]);
    return formatText("%s: <UNRECOGNIZED VALUE: %d>", report.name, value);
}

// Expects a kind of 5-19 whose byte 19 is zero; calibrationInfoText has sorted out the rest, which
// also keeps the table index in range.
std::string deviceReportText(std::uint16_t kind, CalibrationRecordBytes record) {
    const DeviceReport& report = kDeviceReports[kind];
    // Must come before the test for empty values: this kind has no option texts either and would
    // otherwise print its bare name without the two selector numbers.
    if (kind == kKindSetSelector) {
        return formatText("CALIBRATE_SET_SELECTOR: Current: %d, Max: %d", record[kValue],
                          record[kConverterBits]);
    }
    if (report.values.empty()) return report.name;  // factory defaults
    return optionText(report, record[kValue]);
}

// Byte 4 is an item number here, not a count as in the other item records. Zero means that the
// mask in bytes 8 and 9 names the items; the current value is in bytes 10 and 11 either way.
std::string backlightScalingText(CalibrationRecordBytes record) {
    const int value = readU16(record, kCurrentValue);
    if (record[kValue] != 0) {
        return formatText("CALIBRATE_BACKLIGHT_SCALING: Item #: %d, Current Value: %d", record[kValue],
                          value);
    }
    return formatText("CALIBRATE_BACKLIGHT_SCALING for Item(s) %s: Current Value: %d",
                      bitListText(readU16(record, kItemMask)).c_str(), value);
}

// Byte 4 decides the form of the line. A nonzero value is printed as the item count and the mask
// is not read; zero prints the items of the mask, so 0x0005 becomes "1, 3". An empty mask is no
// error and leaves the list blank.
std::string itemDescriptorText(std::uint16_t kind, CalibrationRecordBytes record) {
    const std::string name = calibrateItemName(kind);
    const std::string type = calibrateTypeName(record[kResult]);
    const std::string bits = formatFlagsText(record[kConverterBits]);
    const int points = record[kFlashResult];
    if (record[kValue] != 0) {
        return formatText("%s: Item Count: %d Type: %s, Point Count %d, Adc Bits: %s", name.c_str(),
                          record[kValue], type.c_str(), points, bits.c_str());
    }
    return formatText("%s: for Item(s) %s Type: %s, Point Count %d, Adc Bits: %s", name.c_str(),
                      bitListText(readU16(record, kItemMask)).c_str(), type.c_str(), points,
                      bits.c_str());
}

// The line of the kinds whose byte 19 is never a text-override marker.
std::string fixedReportText(std::uint16_t kind, CalibrationRecordBytes record) {
    // Takes kinds 0-4 only. The default branch uses the kind as a table index, so a larger kind
    // must not get here.
    switch (kind) {
        case kKindMode:
            return formatText("CALIBRATE_MODE is %s", record[kValue] != 0 ? "ON" : "OFF");
        case kKindBad:
            return formatText("CALIBRATE_BAD: ROM checksum: %04X, Calculated Checksum: %04X",
                              readU16(record, kStoredSum), readU16(record, kComputedSum));
        case kKindResponse:
            return responseText(record);
        default:  // none, report list
            return kDeviceReports[kind].name;
    }
}

}  // namespace

// Takes a signed code because negative values are legal input; they match no row and end in the
// fallback text.
std::string calibrateResultName(std::int32_t code) {
    for (const ResultName& row : kResultNames) {
        if (row.code == code) return row.name;
    }
    return fallbackText("<UNKNOWN CALIBRATION ERROR: %02X (%d)>", code);
}

// The range is checked before the subtraction, which turns kind 61 into index 11,
// CALIBRATE_THROTTLE. Kind 53 gets its name here although calibrationInfoText does not decode it.
std::string calibrateItemName(std::uint16_t kind) {
    if (kind >= kKindFirstItem && kind <= kKindLastItem) return kItemNames[kind - kKindFirstItem];
    return fallbackText("<UNKNOWN CALIBRATION ITEM: %02X (%d)>", kind);
}

std::string calibrateTypeName(std::uint8_t type) {
    if (type < kTypeNames.size()) return kTypeNames[type];
    return fallbackText("<UNKNOWN CALIBRATION TYPE: %02X (%d)>", type);
}

// Bits 7 and 6 each add a word. Bit 5 tells whether the low five bits hold a size.
std::string formatFlagsText(std::uint8_t bits) {
    std::string text = formatText("%02x (", bits);
    if (bits & 0x80) text += "Signed, ";
    if (bits & 0x40) text += "Cal Val, ";
    // With bit 5 clear the low bits are ignored and the size is given as 10, so even 0x1F reads
    // "Size = 10 bits".
    if (!(bits & 0x20)) return text + "No bit 5, Size = 10 bits)";
    // A size of 0 stands for 16: 0xA0 gives "Signed" and 16 bits, 0x2C gives 12.
    const int size = bits & 0x1F;
    return text + formatText("Bit 5 is 1, Size = %d bits)", size == 0 ? 16 : size);
}

std::string bitListText(std::uint16_t mask) {
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
        if (!(mask & (1u << bit))) continue;
        // The first number found goes in without a comma, whichever bit it is; 0x8001 gives "1,
        // 16".
        text += formatText(text.empty() ? "%d" : ", %d", bit + 1);
    }
    return text;
}

// Byte 19 selects the form. With bit 7 clear it is a plain item count; with bit 7 set the record
// carries a piece of text, its part number in byte 18.
std::string textOverrideText(std::string_view label, CalibrationRecordBytes record) {
    // Copied into a string because a string_view need not end in a zero, which %s relies on.
    const std::string name(label.empty() ? std::string_view("<UNKNOWN>") : label);
    const std::uint8_t marker = record[kOverride];
    if (!(marker & 0x80)) return formatText("%s: Text Override Item count: %d", name.c_str(), marker);

    const auto* chars = reinterpret_cast<const char*>(record.data() + kText);
    // Text that fills all 14 bytes has no zero after it, so the length limit is what keeps the
    // part number and the marker out of the text.
    const std::string part(chars, strnlen(chars, kTextLength));
    const int partNumber = record[kTextPart];
    const int number = marker & 0x0F;
    std::string head;
    // Must be tested before bit 6, which 0xFF also has set; otherwise an item text would be
    // printed as point 15. Of the rest, 0xC2 is point 2 and 0x83 is option 3.
    if (marker == 0xFF) {
        head = formatText("%s: Item Text Part %d: ", name.c_str(), partNumber);
    } else if (marker & 0x40) {
        head = formatText("%s: Point %d Part %d Text: ", name.c_str(), number, partNumber);
    } else {
        head = formatText("%s: Option %d Part %d Text: ", name.c_str(), number, partNumber);
    }
    return head + '"' + part + '"';
}

std::string calibrationInfoText(CalibrationRecordBytes record) {
    const std::uint16_t kind = readU16(record, kKind);
    // Comes first because byte 19 has no override meaning in these kinds: a mode record with 0xFF
    // there still prints its mode.
    if (kind <= kKindResponse) return fixedReportText(kind, record);
    const bool isReport = kind <= kKindLastReport;
    // Rejects unknown kinds before byte 19 is read, so kind 49 with a marker set stays undecoded.
    // Past this line a kind that is not a report is an item with a valid name index.
    if (!isReport && !isItemKind(kind)) return kUndecoded;

    if (record[kOverride] != 0) {
        return textOverrideText(isReport ? kDeviceReports[kind].name : calibrateItemName(kind), record);
    }
    if (isReport) return deviceReportText(kind, record);
    // Kind 67 also counts as an item kind, so it has to be taken out before the general item
    // layout is applied to it.
    if (kind == kKindBacklightScaling) return backlightScalingText(record);
    return itemDescriptorText(kind, record);
}

}  // namespace axo
