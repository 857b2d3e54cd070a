/*
 * Turns a device record into its hexadecimal bytes and one readable line, and a joystick record
 * into axis values and button bits. renderRecord tests class and selector, writes the hexadecimal
 * text and a placeholder line, then lets decodedLine apply the narrower filter and pick the text
 * function of the class. Metadata looks in a table of fixed texts first and goes to field decoders
 * where the row has no text. Supported reports branch again by the class they announce, and
 * announced actions have a second table. Both tables are indexed by number, so the order of their
 * rows carries meaning.
 */
#include "hidcore/text/RecordText.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "hidcore/names/CalibrationText.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemNames.h"
#include "hidcore/base/LittleEndian.h"
#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

// The trim wheels, whose records carry curve settings in place of a calibration.
// (ItemIds.h cannot be included beside HidRecords.h, which declares an item id of its own.)

// Views of the analog-control line beyond the calibration types 1-6.
constexpr std::uint8_t kViewNoCalibration = 0;
// This value and the next lie outside the calibration types 1-6, so one switch in analogDetail can
// take types and views together.
constexpr std::uint8_t kViewDefaultCurve = 30;
constexpr std::uint8_t kViewCurveParameters = 31;

// Which form the analog line takes: the calibration type when the record
// carries one; for the trim wheels the curve kind; otherwise none.
std::uint8_t analogView(const AnalogControlRecord& record) {
    // The type comes out of the format byte, but its meaning depends on the flags beside it:
    // formats 0x41 and 0x21 end in the same digit, yet the first reads SINGLE LIMIT and the second
    // CURVE PARAMETERS.
    const std::uint8_t type = formatType(record.format);
    // This goes before the trim test, so a trim wheel that does carry a calibration is shown by
    // it: rudder trim with format 0x43 reads MIN MAX CENTER, not a curve.
    if (carriesCalibration(record.format)) return type;
    if (record.item != CONTROLS_AILERON_TRIM && record.item != CONTROLS_RUDDER_TRIM) return kViewNoCalibration;
    // From here on the item is one of the two trims. Without the curve flag its format says
    // nothing about the curve, as with 0x00, and the default curve is reported.
    if (!carriesTrimCurve(record.format)) return kViewDefaultCurve;
    // Type 0 means a lone limit for a trim curve, so 0x20 prints SINGLE LIMIT. With a calibration
    // flag instead, as in 0x40, type 0 has already been returned above and ends as NO CAL.
    if (type == 0) return kCalibrationSingleLimit;
    // This must come before the plain return of the type, which would hand analogDetail a
    // calibration type or an unknown number in place of the curve view.
    if (type == kTrimCurveParameters) return kViewCurveParameters;
    return type;
}

// The fields a to d have no fixed meaning: the view decides which are printed and under which
// label. The third one is a centre, a reverse, a lower centre, a transition or a null zone. The
// format byte is printed whole as adc_bits, flags included, so 0x41 shows as 41 and not as its
// type 1.
std::string analogDetail(const AnalogControlRecord& r) {
    const int f = r.format, a = r.a, b = r.b, c = r.c, d = r.d;
    switch (analogView(r)) {
        case kCalibrationSingleLimit: return formatText("SINGLE LIMIT adc_bits: %02X limit: %d", f, a);
        case kCalibrationMinMax: return formatText("MIN MAX adc_bits: %02X min: %d, max: %d", f, a, b);
        case kCalibrationMinMaxCentre:
            return formatText("MIN MAX CENTER adc_bits: %02X min: %d, max: %d, center: %d", f, a, b, c);
        case kCalibrationTurboThrottle:
            return formatText(
                "TURBO THROTTLE adc_bits: %02X min: %d, max: %d, reverse: %d, low idle: %d", f, a, b, c, d);
        case kCalibrationNullZone:
            return formatText(
                "MIN MAX CENTER NULL adc_bits: %02X min: %d, max: %d, lo center: %d, hi center: %d", f, a,
                b, c, d);
        case kCalibrationThreePointTurbo:
            return formatText("3-POINT TURBO adc_bits: %02X min: %d, max: %d, transition: %d", f, a, b, c);
        case kViewDefaultCurve: return formatText("DEFAULT CURVE adc_bits: %02X", f);
        case kViewCurveParameters:
            return formatText("CURVE PARAMETERS adc_bits: %02X limit: %d, exponent: %d, nullzone: %d", f,
                              a, b, c);
        // Besides the records without calibration, type numbers that match no case end here: a
        // calibrated 0x40 and a trim curve 0x2A both print NO CAL with their format.
        default: return formatText("NO CAL adc_bits: %02X", f);
    }
}

// ---------------------------------------------------------------------------
// Metadata lines

// A metadata line that is a fixed text, or a fixed text followed by a word
// chosen by byte 2 (non-zero: whenSet). Null text: decoded by its own rule.
struct MetadataLine {
    // An empty row leaves this null, and metadataText takes that as the sign to go to
    // decodedMetadataText. tableLine needs it non-null.
    const char* text = nullptr;
    // Null here marks a fixed line, and whenClear is then not read. A row that sets this word must
    // set whenClear too, since a zero byte 2 appends that one.
    const char* whenSet = nullptr;
    const char* whenClear = nullptr;
};

// The two null words keep byte 2 out of the line, whatever the record holds there.
constexpr MetadataLine fixedLine(const char* text) { return {text, nullptr, nullptr}; }
// Builds a row whose text must end in a blank, because tableLine joins the word directly: "Monitor
// menu button " and "pressed".
constexpr MetadataLine buttonLine(const char* text) { return {text, "pressed", "released"}; }

// The index is the metadata sub-code, so a row must stay at its number; the names at the right are
// comments that the compiler does not check. Giving a text to an empty row also takes that
// sub-code away from its decoder, because metadataText asks this table first.
constexpr std::array<MetadataLine, 37> kMetadataLines = {{
    {},                                              // 0 (undecoded)
    {},                                              // METADATA_DATA_FORMAT_VERSION
    fixedLine("Full report completed."),             // METADATA_FULL_REPORT
    fixedLine("METADATA_TRIM_CONTROL_PRESET"),       // METADATA_TRIM_CONTROL_PRESET
    {},                                              // METADATA_TRIM_CONTROL_LIMITS
    {},                                              // METADATA_FLOW_CONTROL
    fixedLine("METADATA_DEBUG"),                     // METADATA_DEBUG
    fixedLine("METADATA_BLANK_DEVICE"),              // METADATA_BLANK_DEVICE
    fixedLine("METADATA_RE_INITIALIZE"),             // METADATA_RE_INITIALIZE
    {},                                              // METADATA_FIRMWARE_DATE
    {},                                              // METADATA_FIRMWARE_VERSION
    fixedLine("METADATA_UNKNOWN_COMMAND"),           // METADATA_UNKNOWN_COMMAND
    fixedLine("METADATA_TEST_DEVICE"),               // METADATA_TEST_DEVICE
    {},                                              // METADATA_SUPPORTED_REPORT
    {},                                              // METADATA_EQUIP_ADDED_REMOVED
    fixedLine("METADATA_INVOKE_BOOTLOADER"),         // METADATA_INVOKE_BOOTLOADER
    fixedLine("METADATA_PING"),                      // METADATA_PING
    {},                                              // METADATA_TRIM_CONTROL_TIME
    {},                                              // METADATA_TRIM_CONTROL_SENSITIVITY
    {},                                              // METADATA_ELEVATOR_TAKEOFF_RANGE
    {},                                              // METADATA_DEVICE_SELECTOR
    buttonLine("METADATA_MONITOR_TOGGLE_ONOFF: Monitor soft power button "),         // 21
    buttonLine("METADATA_MONITOR_TOGGLE_SOURCE_SELECT: Monitor source button "),     // 22
    buttonLine("METADATA_MONITOR_MENU_SELECT: Monitor menu button "),                // 23
    buttonLine("METADATA_MONITOR_UP_OR_LT: Monitor up/left button "),                // 24
    buttonLine("METADATA_MONITOR_DN_OR_RT: Monitor down/right button "),             // 25
    fixedLine("METADATA_REFLECT_COMMANDS: not implemented"),                         // 26
    {},                                                                              // METADATA_VENDOR_NAME
    buttonLine("METADATA_MONITOR_UP: Monitor up button "),                           // 28
    buttonLine("METADATA_MONITOR_DN: Monitor down button "),                         // 29
    buttonLine("METADATA_MONITOR_LT: Monitor left button "),                         // 30
    buttonLine("METADATA_MONITOR_RT: Monitor right button "),                        // 31
    {"METADATA_LAMP_TEST: Lamp Test ", "on", "off"},                                 // 32
    buttonLine("METADATA_MONITOR_EXIT: Monitor exit button "),                       // 33
    {},                                                                              // METADATA_LAYOUT_SELECTION
    buttonLine("METADATA_MONITOR_AUTO: Monitor auto button "),                       // 35
    fixedLine("METADATA_DEBUG_MESSAGES: Debug of AXO Messages -- more to be added!"),  // 36
}};
// Ties the table's size to the highest named sub-code. It does not count the written rows: a
// std::array fills missing ones at the end with empty rows, so a row dropped from the middle
// shifts all later texts and still compiles.
static_assert(kMetadataLines.size() == METADATA_DEBUG_MESSAGES + 1);

// The caller has checked that row.text is not null, which the std::string construction requires.
std::string tableLine(const MetadataLine& row, std::uint8_t byte2) {
    std::string line = row.text;
    // Any non-zero byte counts as set, not just 1: a menu button record with byte 2 equal to 9
    // reads "pressed".
    if (row.whenSet != nullptr) line += byte2 != 0 ? row.whenSet : row.whenClear;
    return line;
}

// Names what it knows and prints the raw numbers beside the words, so an unknown code can still be
// read from the line: index 3 with status 7 gives "Unknown item (3) Unknown (7)".
std::string equipmentText(const InputRecord& record) {
    const EquipmentChange change = unpackEquipmentChange(record);
    const char* item = change.index == kEquipmentRudderPedals ? "Rudder Pedals" : "Unknown item";
    const char* status = change.status == kEquipmentRemoved ? "Removed"
                         : change.status == kEquipmentAdded ? "Added"
                                                            : "Unknown";
    return formatText("METADATA_EQUIP_ADDED_REMOVED: %s (%d) %s (%d)", item, change.index, status,
                      change.status);
}

// The line shows month, day and year in that order. Bytes 01 D0 02 E8 07 0C 1F from byte 2 on read
// as unit 0xD001, format 2, year 2024 (0x07E8), month 12 and day 31, printed as 12/31/2024. The
// temporary name string lives until the whole return expression ends, so its c_str() holds during
// the call.
std::string firmwareDateText(const InputRecord& record) {
    const FirmwareDateRecord date = FirmwareDateRecord::fromReport(record);
    return formatText("===> %s 0x%04X firmware date: Format %d, %d/%d/%d", deviceModelName(date.unitId()).c_str(),
                      date.unitId(), date.format(), date.month(), date.day(), date.year());
}

// Each format gets the unit and the numbers; letter and text follow just for the text format. The
// minor number is padded to two digits, so 1 and 5 read 1.05 and cannot be taken for 1.50. The
// unit is in lower-case hexadecimal here and upper-case in the firmware date line.
std::string firmwareVersionText(const InputRecord& record) {
    const FirmwareVersionRecord version = FirmwareVersionRecord::fromReport(record);
    std::string line = formatText("***> %s 0x%04x firmware version: Format %d, %d.%02d",
                                  deviceModelName(version.unitId()).c_str(), version.unitId(), version.format(),
                                  version.major(), version.minor());
    // Other formats stop at the numbers even when the letter byte is filled: format 2 with the
    // letter B prints just "1.05".
    if (version.format() == FirmwareVersionRecord::kTextFormat) {
        // A zero letter would end the line for every C caller; it ends it here too.
        if (version.letter() == 0) return line + " ";
        // The letter is given as a character and as its code, so one that does not print can still
        // be identified: C appears as " C (43) ".
        line += formatText(" %c (%02x) ", version.letter(), version.letter());
        // The quotes mark where the text begins and ends, so blanks at its end stay visible.
        line += '"' + version.text() + '"';
    }
    return line;
}

// Sub-codes whose line has fields of its own.
std::string decodedMetadataText(const InputRecord& record) {
    // Bytes 0 and 1 hold the class and the sub-code, so this is the first byte of the payload. Its
    // meaning changes with the sub-code, and the cases below use it just where it is a field by
    // itself.
    const std::uint8_t byte2 = record.bytes[2];
    switch (record.subCode()) {
        case METADATA_DATA_FORMAT_VERSION:
            // The version is a word with its low byte first: bytes 34 12 give 0x1234, printed as
            // 4660.
            return formatText("Device data format version: %d", metadataWord(record));
        // The braces give the local its own scope; without them the later case labels would jump
        // past its initialization, which C++ does not allow. Four words come first and the trim id
        // follows in byte 10, so a record ending in id 2 is for the aileron trim.
        case METADATA_TRIM_CONTROL_LIMITS: {
            const TrimLimits limits = TrimLimits::fromReport(record);
            return formatText("METADATA_TRIM_CONTROL_LIMITS for %s: min: %d, max: %d, T/O min: %d, T/O max: %d",
                              trimName(limits.trimId()).c_str(), limits.min(), limits.max(), limits.takeoffMin(),
                              limits.takeoffMax());
        }
        case METADATA_FLOW_CONTROL:
            // Just the value 1 asks for silence. Zero, 2 and the rest read as permission to go on.
            return formatText("METADATA_FLOW_CONTROL: %s", byte2 == 1 ? "Shut up!!" : "Keep talking.");
        case METADATA_FIRMWARE_DATE: return firmwareDateText(record);
        case METADATA_FIRMWARE_VERSION: return firmwareVersionText(record);
        // Takes the path shared with other callers of supportedReportText, which chooses a line by
        // the announced class and not by this record's own class.
        case METADATA_SUPPORTED_REPORT: return supportedReportText(unpackSupportedReport(record));
        case METADATA_EQUIP_ADDED_REMOVED: return equipmentText(record);
        // Two words and then the trim id: bytes 10 27 C4 09 01 give a switch time of 10000, a
        // servo time of 2500 and trim 1, the rudder.
        case METADATA_TRIM_CONTROL_TIME: {
            const TrimTravelTime time = unpackTrimTravelTime(record);
            return formatText("METADATA_TRIM_CONTROL_TIME for %s: switch: %d, AP servo: %d",
                              trimName(time.trimId).c_str(), time.switchTime, time.servoTime);
        }
        // The number is printed in hundredths, as its label says, so 250 stands for 2.5 hand
        // turns.
        case METADATA_TRIM_CONTROL_SENSITIVITY: {
            const TrimSensitivity sensitivity = unpackTrimSensitivity(record);
            return formatText("METADATA_TRIM_CONTROL_SENSITIVITY for %s: hand turns * 100: %d",
                              trimName(sensitivity.trimId).c_str(), sensitivity.handTurns100);
        }
        case METADATA_ELEVATOR_TAKEOFF_RANGE: {
            const TakeoffRange range = unpackTakeoffRange(record);
            return formatText("METADATA_ELEVATOR_TAKEOFF_RANGE: T/O min: %d, T/O max: %d", range.min, range.max);
        }
        case METADATA_DEVICE_SELECTOR: return formatText("METADATA_DEVICE_SELECTOR: Device selector: %d", byte2);
        // The name is read with a fixed length because it need not be terminated: 17 letters may
        // fill bytes 2-18 right up to the text index in byte 19.
        case METADATA_VENDOR_NAME:
            return formatText("METADATA_VENDOR_NAME: Vendor name: %s; text index %u",
                              recordText(record.bytes, kVendorNameOffset, kVendorNameLength).c_str(),
                              record.bytes[kVendorTextIndexOffset]);
        // Byte 2 is shown in hexadecimal and byte 3 in decimal, so 1B and C8 print as "1b (200)".
        // The text is bounded by its field length, as the vendor name is.
        case METADATA_LAYOUT_SELECTION:
            return formatText("METADATA_LAYOUT_SELECTION: %02x (%u) %s", byte2, record.bytes[3],
                              recordText(record.bytes, kLayoutTextOffset, kLayoutTextLength).c_str());
        // Sub-codes without a table text and without a case arrive here, such as 0 and those from
        // 37 up.
        default: return formatText("*** UNDECODED METADATA  (%d) ***", record.subCode());
    }
}

// ---------------------------------------------------------------------------
// Supported reports and actions

enum class ActionKind : std::uint8_t { Unknown, Fixed, Trim, Blank, Test };

// One row of the action table. The kind tells supportedActionText whether the text is the whole
// line, a beginning to be completed, or not used.
struct ActionLine {
    // The default makes an empty row mean an action without a text, which gets the general line
    // with its numbers.
    ActionKind kind = ActionKind::Unknown;
    // Null for the Blank and Test kinds, whose lines are built whole by blankDeviceText and
    // testDeviceText.
    const char* text = nullptr;  // the line, or the text before the trim name
};

constexpr ActionLine fixedAction(const char* text) { return {ActionKind::Fixed, text}; }
// The text must end in a blank, since the trim name is joined on directly.
constexpr ActionLine trimAction(const char* text) { return {ActionKind::Trim, text}; }

// Indexed by the announced action, which uses the same numbers as the metadata sub-codes. It is a
// separate table because fewer of them have a line as an action: sub-code 2 has a metadata text
// but an empty row here.
constexpr std::array<ActionLine, 37> kActionLines = {{
    {}, {}, {},                                                              // 0-2
    trimAction("Supported Action: Trim Preset for "),                        // METADATA_TRIM_CONTROL_PRESET
    {}, {}, {},                                                              // 4-6
    {ActionKind::Blank, nullptr},                                            // METADATA_BLANK_DEVICE
    {}, {}, {}, {},                                                          // 8-11
    {ActionKind::Test, nullptr},                                             // METADATA_TEST_DEVICE
    {}, {}, {},                                                              // 13-15
    fixedAction("Supported Action: PING"),                                   // METADATA_PING
    trimAction("Supported Action: Trim Travel Time for "),                   // METADATA_TRIM_CONTROL_TIME
    trimAction("Supported Action: Trim Sensitivity for "),                   // METADATA_TRIM_CONTROL_SENSITIVITY
    fixedAction("Supported Action: Elevator Trim Takeoff Range"),            // METADATA_ELEVATOR_TAKEOFF_RANGE
    {},                                                                      // 20
    fixedAction("Supported Action: METADATA_MONITOR_TOGGLE_ONOFF"),          // 21
    fixedAction("Supported Action: METADATA_MONITOR_TOGGLE_SOURCE_SELECT"),  // 22
    fixedAction("Supported Action: METADATA_MONITOR_MENU_SELECT"),           // 23
    fixedAction("Supported Action: METADATA_MONITOR_UP_OR_LT"),              // 24
    fixedAction("Supported Action: METADATA_MONITOR_DN_OR_RT"),              // 25
    {}, {},                                                                  // 26-27
    fixedAction("Supported Action: METADATA_MONITOR_UP"),                    // 28
    fixedAction("Supported Action: METADATA_MONITOR_DN"),                    // 29
    fixedAction("Supported Action: METADATA_MONITOR_LT"),                    // 30
    fixedAction("Supported Action: METADATA_MONITOR_RT"),                    // 31
    fixedAction("Supported Action: METADATA_LAMP_TEST"),                     // 32
    fixedAction("Supported Action: METADATA_MONITOR_EXIT"),                  // 33
    fixedAction("Supported Action: LAYOUT_SELECTION"),                       // 34
    fixedAction("Supported Action: MONITOR_AUTO"),                           // 35
    fixedAction("Supported Action: DEBUG_MESSAGES"),                         // 36
}};
// Guards the size against the same constant as the metadata table, so a new highest sub-code calls
// for a row in both.
static_assert(kActionLines.size() == METADATA_DEBUG_MESSAGES + 1);

// For an announced action the item id field holds the action number, and the parameter names the
// trim or device it applies to: action 3 with parameter 1 reads "Trim Preset for Rudder Trim".
std::string supportedActionText(const SupportedReport& report) {
    const std::uint16_t action = report.itemId;
    // The action is 16 bits wide and comes from the device, so it is compared at full width before
    // it indexes. Action 0x100 takes the empty row; cut to a byte it would become 0.
    const ActionLine row = action < kActionLines.size() ? kActionLines[action] : ActionLine{};
    switch (row.kind) {
        case ActionKind::Fixed: return row.text;
        case ActionKind::Trim: return row.text + trimName(report.actionParameter);
        case ActionKind::Blank: return blankDeviceText(report);
        case ActionKind::Test: return testDeviceText(report);
        // Leaves the switch for the general line below, which shows the numbers in hexadecimal:
        // action 20 of device 6 at selector 3 ends with "device 0x6, selector 0x3, and action
        // 0x14".
        case ActionKind::Unknown: break;
    }
    return formatText("*** Supported Action  for device 0x%x, selector 0x%x, and action 0x%x",
                      report.actionParameter, report.selector, action);
}

std::string reportedName(std::uint8_t itemClass, const SupportedReport& report) {
    return itemName(itemClass, report.itemId);
}

// Annunciators and indicators: the position fields only when any is set.
std::string placedItemText(std::uint8_t itemClass, const SupportedReport& report) {
    const std::string name = reportedName(itemClass, report);
    // The selector counts as a position here, so selector 1 with row 0 and column 0 still gives
    // the long form. The cluster is printed there but takes no part in the choice.
    if (report.row == 0 && report.column == 0 && report.selector == 0)
        return formatText("Supported Report: %s: selector: %d", name.c_str(), 0);
    return formatText("Supported Report: %s: selector: %d: row: %d: col: %d: cluster: %d", name.c_str(),
                      report.selector, report.row, report.column, report.cluster);
}

// For classes whose announcement has no position to show: bytes that hold a row or column
// elsewhere are left out of the line.
std::string plainItemText(std::uint8_t itemClass, const SupportedReport& report) {
    return formatText("Supported Report: %s: selector: %d", reportedName(itemClass, report).c_str(),
                      report.selector);
}

std::string prefixedReport(const std::string& line) { return "Supported Report: " + line; }

// An announced item's record fields, for the short forms of the input classes.
template <typename Record>
Record announced(const SupportedReport& report) {
    // Fields not set here keep the record type's defaults. The tests expect these to print as
    // value 0 and flags 00, and with such flags the text functions choose the form without row and
    // column.
    Record record;
    record.selector = report.selector;
    record.item = report.itemId;
    return record;
}

// The item filter of an announced class passes the announced item.
bool announcedItemPasses(const SupportedReport& report, const TextFilters& filters) {
    // A class without an item filter gives null and passes. That is how an announced action gets
    // through while a digital control filter is set.
    const TextFilter* filter = filters.itemFilter(report.announcedClass);
    return filter == nullptr || filter->isOK(report.itemId);
}

// The id filter of the record's class passes its item.
bool itemRecordPasses(const InputRecord& record, const TextFilters& filters) {
    // Works on the record's own class, while announcedItemPasses works on the class named inside a
    // supported report.
    const TextFilter* filter = filters.itemFilter(record.itemClass());
    return filter == nullptr || filter->isOK(record.itemId());
}

// The decoded line, unless a filter of the record's kind rejects it (false).
bool decodedLine(const InputRecord& record, const TextFilters& filters, std::string& line) {
    // Filters are settled in this first switch and the text is made in the second. line is not
    // touched before a rejection, so the caller's placeholder survives it.
    switch (record.itemClass()) {
        case CLASS_ANALOG_CONTROL:
        case CLASS_DIGITAL_CONTROL:
        case CLASS_ENCODER:
        case CLASS_CIRCUIT_BREAKER:
            if (!itemRecordPasses(record, filters)) return false;
            break;
        case CLASS_CALIBRATE:
            // The item id of a calibration record is its kind, so a filter set to 5 rejects the
            // bytes 254, 0, 2, 0.
            if (!filters.calibration.isOK(record.itemId())) return false;
            break;
        case CLASS_METADATA:
            // A supported report has to pass twice: by its sub-code here, then by the item it
            // announces. The sub-code test below comes before the unpacking, so other metadata is
            // never read as a supported report.
            if (!filters.metadata.isOK(record.subCode())) return false;
            if (record.subCode() == METADATA_SUPPORTED_REPORT &&
                !announcedItemPasses(unpackSupportedReport(record), filters))
                return false;
            break;
        // Remaining classes have no narrower filter. A record of class 6 passes even with an
        // annunciator filter set, because that filter applies to announced items.
        default: break;
    }
    switch (record.itemClass()) {
        case CLASS_ANALOG_CONTROL: line = analogControlText(unpackAnalogControl(record)); break;
        case CLASS_DIGITAL_CONTROL: line = digitalControlText(unpackDigitalControl(record)); break;
        case CLASS_ENCODER: line = encoderText(unpackEncoder(record)); break;
        case CLASS_CIRCUIT_BREAKER: line = circuitBreakerText(unpackCircuitBreaker(record)); break;
        case CLASS_CALIBRATE: line = "Calibration Info: " + calibrationInfoText(record.bytes); break;
        case CLASS_METADATA: line = metadataText(record); break;
        // A class without a decoder still counts as rendered: its line names the class number and
        // differs from the placeholder that a rejection leaves.
        default: line = formatText("*** UNDECODED DEVICE CLASS (%d) ***", record.itemClass()); break;
    }
    return true;
}

}  // namespace

std::string hexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";  // as " %02X" writes them
    std::string text;
    // Three characters a byte is the exact length, so the text grows without a second allocation:
    // 20 bytes need 60.
    text.reserve(bytes.size() * 3);
    for (std::uint8_t byte : bytes) {
        text += ' ';
        // The high half goes first, so 0xAB is written as " AB". Both halves are at most 15 and
        // stay within the digits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The first part ends in a comma and a blank because analogDetail continues the same line.
std::string analogControlText(const AnalogControlRecord& record) {
    return formatText("%s: selector: %d, value: %d, ", itemName(CLASS_ANALOG_CONTROL, record.item).c_str(),
                      record.selector, record.value) +
           analogDetail(record);
}

std::string digitalControlText(const DigitalControlRecord& record) {
    const std::string name = itemName(CLASS_DIGITAL_CONTROL, record.item);
    // The flags decide whether row and column mean anything; the bytes are ignored otherwise. Keep
    // the flags in lower case here and in upper case below: the tests compare both forms exactly,
    // as "aa" and "AC".
    if (record.hasRowColumn())
        return formatText("%s: selector: %d, value: %d, flags: %02x row: %d, col: %d", name.c_str(),
                          record.selector, record.value, record.flags, record.row, record.column);
    return formatText("%s: selector: %d, value: %d, flags: %02X", name.c_str(), record.selector, record.value,
                      record.flags);
}

// The count is signed, so a step back sent as 0xFF reads -1 and 0x80 reads -128. Flags come before
// the value here, the reverse of the switch and breaker lines.
std::string encoderText(const EncoderRecord& record) {
    const std::string name = itemName(CLASS_ENCODER, record.item);
    if (record.hasRowColumn())
        return formatText("%s: Selector: %d, flags: %02X, value: %d row: %d, col: %d", name.c_str(),
                          record.selector, record.flags, record.count, record.row, record.column);
    return formatText("%s: Selector: %d, flags: %02X, value: %d", name.c_str(), record.selector, record.flags,
                      record.count);
}

std::string circuitBreakerText(const CircuitBreakerRecord& record) {
    const std::string name = itemName(CLASS_CIRCUIT_BREAKER, record.item);
    // The long form adds row and column after a blank, without a comma, and the encoder line does
    // the same. Programs that split these lines at commas would notice a change.
    if (record.hasRowColumn())
        return formatText("%s: Selector: %d, value: %d, flags: %02X row: %d, col: %d", name.c_str(),
                          record.selector, record.state, record.flags, record.row, record.column);
    return formatText("%s: Selector: %d, value: %d, flags: %02X", name.c_str(), record.selector, record.state,
                      record.flags);
}

// These wrappers fix the class, which selects the name table and the filter-free layout: with
// positions for the first two, without for the rest.
std::string annunciatorText(const SupportedReport& report) { return placedItemText(CLASS_ANNUNCIATOR, report); }
std::string indicatorText(const SupportedReport& report) { return placedItemText(CLASS_INDICATOR, report); }
std::string illuminatorText(const SupportedReport& report) { return plainItemText(CLASS_ILLUMINATOR, report); }
std::string actuatorText(const SupportedReport& report) { return plainItemText(CLASS_ACTUATOR, report); }
std::string digitalDisplayText(const SupportedReport& report) {
    return plainItemText(CLASS_DIGITAL_DISPLAY, report);
}

// The limits are signed 32-bit values, low byte first: 00 FC FF FF is -1024. The casts make the
// arguments match %ld whatever integer type the fields have.
std::string analogDisplayText(const SupportedReport& report) {
    return formatText("Supported Report: %s: selector: %d, min: %ld, max: %ld",
                      reportedName(CLASS_ANALOG_DISPLAY, report).c_str(), report.selector,
                      static_cast<long>(report.rawMin), static_cast<long>(report.rawMax));
}

// The device is named by the action parameter, and through a list of names separate from the one
// for tests, so the same number is looked up differently in the two functions.
std::string blankDeviceText(const SupportedReport& report) {
    return formatText("Supported Action: %s selector %d supports BLANK_DEVICE.",
                      blankTargetName(report.actionParameter).c_str(), report.selector);
}

std::string testDeviceText(const SupportedReport& report) {
    return formatText("Supported Action: %s selector %d supports TEST_DEVICE.",
                      testTargetName(report.actionParameter).c_str(), report.selector);
}

// Chooses by the class the report announces. Switches, encoders and breakers borrow the text of a
// real record, output classes have lines of their own, and metadata stands for a supported action.
std::string supportedReportText(const SupportedReport& report) {
    switch (report.announcedClass) {
        case CLASS_DIGITAL_CONTROL: return prefixedReport(digitalControlText(announced<DigitalControlRecord>(report)));
        case CLASS_ENCODER: return prefixedReport(encoderText(announced<EncoderRecord>(report)));
        case CLASS_ANNUNCIATOR: return annunciatorText(report);
        case CLASS_INDICATOR: return indicatorText(report);
        case CLASS_ILLUMINATOR: return illuminatorText(report);
        case CLASS_ACTUATOR: return actuatorText(report);
        case CLASS_CIRCUIT_BREAKER: {
            auto breaker = announced<CircuitBreakerRecord>(report);
            // A breaker report carries its state in the byte that other classes use as the row.
            // Without this copy the line would show the default state.
            breaker.state = report.row;  // byte 6
            return prefixedReport(circuitBreakerText(breaker));
        }
        case CLASS_ANALOG_DISPLAY: return analogDisplayText(report);
        case CLASS_DIGITAL_DISPLAY: return digitalDisplayText(report);
        case CLASS_METADATA: return supportedActionText(report);
        default:
            // Analog controls come here too, as no case takes them: class 1, selector 2, item 7
            // prints "class 0x1, selector 0x2, and type 0x7".
            return formatText("*** Supported Report for class 0x%x, selector 0x%x, and type 0x%x",
                              report.announcedClass, report.selector, report.itemId);
    }
}

std::string metadataText(const InputRecord& record) {
    const std::uint8_t subCode = record.subCode();
    // The range test must stay first, since a sub-code can be as high as 255 and the table ends at
    // 36.
    if (subCode < kMetadataLines.size() && kMetadataLines[subCode].text != nullptr)
        return tableLine(kMetadataLines[subCode], record.bytes[2]);
    return decodedMetadataText(record);
}

RecordTextResult renderRecord(const InputRecord& record, const TextFilters& filters, std::string& hex,
                              std::string& line) {
    // Byte 1 is tested as a selector in every class, the metadata sub-code included.
    if (!filters.classes.isOK(record.itemClass()) || !filters.selectors.isOK(record.selector()))
        return RecordTextResult::Skipped;
    hex = hexText(record.bytes);
    // Set before decoding because decodedLine leaves line alone when a filter rejects the record;
    // otherwise the caller would keep the text of an earlier record.
    line = kUndecodedRecordLine;
    return decodedLine(record, filters, line) ? RecordTextResult::Rendered : RecordTextResult::Rejected;
}

// ---------------------------------------------------------------------------
// Joystick text

namespace {

// Bytes one axis value takes: sizes 1 and 4 as they are, any other as 2.
constexpr std::size_t axisStep(int axisSize) { return axisSize == 1 || axisSize == 4 ? axisSize : 2; }

// The caller makes sure the whole value lies inside the record. The widths pad short values so
// that columns line up; they are minimums, and a longer value such as -1000000000 simply takes
// more room.
std::string axisValueText(const JoystickRecord& record, std::size_t at, int axisSize) {
    switch (axisSize) {
        case 1: return formatText("%-3d", record.bytes[at]);
        case 4: return formatText("%-10ld", static_cast<long>(le::getI32(record.bytes, at)));
        default: return formatText("%-5d", le::getU16(record.bytes, at));
    }
}

void appendAxes(std::string& text, const JoystickRecord& record, int axisCount, int axisSize) {
    const std::size_t step = axisStep(axisSize);
    std::size_t at = 0;
    // A whole value must fit, so an axis is never read in part: with 4-byte axes the tenth ends at
    // byte 40 and the eleventh is dropped. A count of zero or less skips the loop.
    for (long axis = 1; axis <= axisCount && at + step <= record.bytes.size(); ++axis, at += step) {
        // Three blanks open each group of four, before axes 1, 5, 9 and so on.
        text += formatText((axis - 1) % 4 == 0 ? "   Axis %2ld: " : " Axis %2ld: ", axis);
        text += axisValueText(record, at, axisSize);
    }
}

void appendButtons(std::string& text, const JoystickRecord& record, std::size_t at, int buttonCount) {
    std::uint8_t bits = 0;
    for (long button = 1; button <= buttonCount; ++button) {
        const bool groupStart = (button - 1) % 8 == 0;
        if (groupStart) {
            // Checked once a byte, since eight buttons share it. When the record runs out, the
            // remaining buttons are dropped and those already written stay.
            if (at >= record.bytes.size()) return;
            bits = record.bytes[at++];
        }
        text += formatText(groupStart ? "   B%03ld: " : " B%03ld: ", button);
        // The lowest bit is the first button of its byte: 0x05 sets B001 and B003, and the shift
        // below brings the next button into place.
        text += formatText("%d", bits & 1);
        bits = static_cast<std::uint8_t>(bits >> 1);
    }
}

}  // namespace

std::string joystickText(const JoystickRecord& record, int axisCount, int axisSize, int buttonCount) {
    std::string text;
    appendAxes(text, record, axisCount, axisSize);
    // Buttons start after the axes as the layout counts them; a layout larger
    // than the record leaves no room for any.
    const long long buttonsAt = static_cast<long long>(std::max(axisCount, 0)) * std::max(axisSize, 0);
    // The offset uses the axis size as given, not the step used for reading: two axes of size 3
    // are read from bytes 0-3 while the buttons start at byte 6. Counts below zero are taken as 0,
    // since -3 times -1 would otherwise give 3, and the product is formed in long long because two
    // large ints could overflow.
    if (buttonsAt < static_cast<long long>(record.bytes.size()))
        appendButtons(text, record, static_cast<std::size_t>(buttonsAt), buttonCount);
    return text;
}

}  // namespace axo
