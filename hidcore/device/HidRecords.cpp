/*
 * Translates between typed fields and the fixed-layout byte records exchanged with the devices:
 * input reports, metadata reports, joystick records and outgoing commands. Each item record or
 * command opens with a class byte, a selector and a 16-bit item id, while metadata uses byte 1 as
 * a sub-code and starts its own fields at byte 2. The unpackers do not check the class or
 * sub-code, so a caller has to pick the matching one first. Packers write the head themselves and
 * then only the bytes their fields cover. The joystick functions carry no head and compute offsets
 * from an axis count and axis size given by the caller.
 */
#include "hidcore/device/HidRecords.h"

#include <algorithm>
#include <limits>

#include "hidcore/base/LittleEndian.h"

namespace axo {

namespace {

// Offsets shared by the item records.
constexpr std::size_t kClassAt = 0, kSelectorAt = 1, kItemAt = 2, kValueAt = 4;
// Format and flags are the same byte 9, read as format in analog records and as flags in the
// switching ones. Extra is byte 5, which in an analog record is the second byte of the 16-bit
// value.
constexpr std::size_t kExtraAt = 5, kFormatAt = 9, kFlagsAt = 9, kRowAt = 10, kColumnAt = 11;
constexpr std::size_t kFieldAt = 2;  // first field of a metadata record or command

// Bytes beyond the four head bytes keep what the record's default construction gives them, so each
// caller has to write every payload byte that matters.
template <typename Record>
Record withHead(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    Record record;
    record.bytes[kClassAt] = itemClass;
    record.bytes[kSelectorAt] = selector;
    le::putU16(record.bytes, kItemAt, item);
    return record;
}

// Digital controls, encoders and breakers share value, flags, row, column.
template <typename Fields>
Fields unpackSwitching(const InputRecord& record) {
    // The value at byte 4 is left to the caller, because the three record types name and interpret
    // it differently: value, signed count or state.
    Fields fields;
    fields.selector = record.selector();
    fields.item = record.itemId();
    fields.flags = record.bytes[kFlagsAt];
    fields.row = record.bytes[kRowAt];
    fields.column = record.bytes[kColumnAt];
    return fields;
}

// Counterpart of unpackSwitching. The value comes in separately as a raw byte, and bytes 5 to 8
// are not written here, so a type that uses one of them must add it afterwards.
template <typename Fields>
InputRecord packSwitching(std::uint8_t itemClass, const Fields& fields, std::uint8_t value) {
    auto record = withHead<InputRecord>(itemClass, fields.selector, fields.item);
    record.bytes[kValueAt] = value;
    record.bytes[kFlagsAt] = fields.flags;
    record.bytes[kRowAt] = fields.row;
    record.bytes[kColumnAt] = fields.column;
    return record;
}

// Copies as many leading bytes as the shorter type holds, so Prefix must not be larger than
// InputRecord. The head bytes are copied too, whatever they contain.
template <typename Prefix>
Prefix prefixOf(const InputRecord& report) {
    Prefix prefix;
    std::copy_n(report.bytes.begin(), prefix.bytes.size(), prefix.bytes.begin());
    return prefix;
}

template <typename Prefix>
InputRecord reportOf(const Prefix& prefix, std::uint8_t subCode) {
    InputRecord report;
    std::copy(prefix.bytes.begin(), prefix.bytes.end(), report.bytes.begin());
    // The head is written after the copy on purpose: the prefix may carry other values in bytes 0
    // and 1, as one built by TrimLimits::make does, and copying later would overwrite the class
    // and sub-code.
    report.bytes[kClassAt] = CLASS_METADATA;
    report.bytes[kSelectorAt] = subCode;
    return report;
}

// Signed copy of the size, so the range checks below compare int with int and negative arguments
// are caught instead of turning into huge unsigned values.
constexpr int kJoystickBytes = static_cast<int>(kJoystickRecordSize);

// Byte offset of an axis, or -1 when the size is not 1, 2 or 4 or the axis
// lies outside the record.
int axisOffset(int axis, int axisSize) {
    if (axisSize != 1 && axisSize != 2 && axisSize != 4) return -1;
    // The division comes after the size check, so it never divides by zero, and it rounds down so
    // that an axis must fit completely. For 2-byte axes, axis 3 starts at byte 6.
    if (axis < 0 || axis >= kJoystickBytes / axisSize) return -1;
    return axis * axisSize;
}

// Byte offset of a button's byte, or -1 when it lies outside the record.
int buttonByte(int axisCount, int axisSize, int button) {
    // Limiting count and size first keeps the product below small enough not to overflow. A size
    // of 0 is accepted and puts the buttons at the start of the record.
    if (axisCount < 0 || axisCount > kJoystickBytes || axisSize < 0 || axisSize > 4) return -1;
    if (button < 0 || button >= 8 * kJoystickBytes) return -1;
    // Buttons are packed eight to a byte directly after the axes. With 6 axes of 2 bytes, button
    // 10 lands in byte 12 + 1 = 13.
    const int offset = axisCount * axisSize + button / 8;
    return offset < kJoystickBytes ? offset : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Item records

std::uint16_t InputRecord::itemId() const { return le::getU16(bytes, kItemAt); }

// The value takes bytes 4 and 5, and four more 16-bit words follow the format byte from byte 10 to
// 17. Bytes 6 to 8 are not carried into the fields.
AnalogControlRecord unpackAnalogControl(const InputRecord& record) {
    AnalogControlRecord fields;
    fields.selector = record.selector();
    fields.item = record.itemId();
    fields.value = le::getU16(record.bytes, kValueAt);
    fields.format = record.bytes[kFormatAt];
    fields.a = le::getU16(record.bytes, 10);
    fields.b = le::getU16(record.bytes, 12);
    fields.c = le::getU16(record.bytes, 14);
    fields.d = le::getU16(record.bytes, 16);
    return fields;
}

// Uses the same offsets as unpackAnalogControl, so the two must change together. Unpacking a
// record and packing it again does not preserve bytes 6 to 8, and the class is always set to
// analog control.
InputRecord pack(const AnalogControlRecord& fields) {
    auto record = withHead<InputRecord>(CLASS_ANALOG_CONTROL, fields.selector, fields.item);
    le::putU16(record.bytes, kValueAt, fields.value);
    record.bytes[kFormatAt] = fields.format;
    le::putU16(record.bytes, 10, fields.a);
    le::putU16(record.bytes, 12, fields.b);
    le::putU16(record.bytes, 14, fields.c);
    le::putU16(record.bytes, 16, fields.d);
    return record;
}

DigitalControlRecord unpackDigitalControl(const InputRecord& record) {
    auto fields = unpackSwitching<DigitalControlRecord>(record);
    fields.value = record.bytes[kValueAt];
    fields.extra = record.bytes[kExtraAt];
    return fields;
}

InputRecord pack(const DigitalControlRecord& fields) {
    auto record = packSwitching(CLASS_DIGITAL_CONTROL, fields, fields.value);
    // Byte 5 exists only in digital control records, so it is added on top of the shared layout.
    record.bytes[kExtraAt] = fields.extra;
    return record;
}

EncoderRecord unpackEncoder(const InputRecord& record) {
    auto fields = unpackSwitching<EncoderRecord>(record);
    // The count is a signed step in one byte: 0xFF reads as -1 and 0x02 as 2. Without the cast, a
    // backward step would arrive as a large positive number.
    fields.count = static_cast<std::int8_t>(record.bytes[kValueAt]);
    return fields;
}

InputRecord pack(const EncoderRecord& fields) {
    return packSwitching(CLASS_ENCODER, fields, static_cast<std::uint8_t>(fields.count));
}

CircuitBreakerRecord unpackCircuitBreaker(const InputRecord& record) {
    auto fields = unpackSwitching<CircuitBreakerRecord>(record);
    fields.state = record.bytes[kValueAt];
    return fields;
}

InputRecord pack(const CircuitBreakerRecord& fields) {
    return packSwitching(CLASS_CIRCUIT_BREAKER, fields, fields.state);
}

// ---------------------------------------------------------------------------
// Metadata records

std::uint8_t metadataByte(const InputRecord& record) { return record.bytes[kFieldAt]; }
// Starts at the same byte as metadataByte, so the sub-code decides which of the two readings
// applies.
std::uint16_t metadataWord(const InputRecord& record) { return le::getU16(record.bytes, kFieldAt); }

InputRecord metadataRecord(std::uint8_t subCode, std::uint8_t value) {
    InputRecord record;
    record.bytes[kClassAt] = CLASS_METADATA;
    record.bytes[kSelectorAt] = subCode;
    record.bytes[kFieldAt] = value;
    return record;
}

// Stops at the first zero byte, after maxLength characters or at the end of the bytes, whichever
// comes first. The text therefore needs no terminator when it fills its field, and an offset past
// the end gives an empty string.
std::string recordText(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t maxLength) {
    std::string text;
    for (std::size_t i = offset; i < bytes.size() && i < offset + maxLength && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}

EquipmentChange unpackEquipmentChange(const InputRecord& record) {
    return {record.bytes[2], record.bytes[3]};
}

// Bytes from 6 on mean different things for different announced classes, so this fills every
// reading at once from overlapping bytes. Row, actionParameter and operatedControl all draw on
// byte 6, and cluster shares byte 8 with rawMin. Only the fields that belong to announcedClass are
// meaningful; pack below shows which those are.
SupportedReport unpackSupportedReport(const InputRecord& record) {
    SupportedReport fields;
    fields.announcedClass = record.bytes[2];
    fields.selector = record.bytes[3];
    fields.itemId = le::getU16(record.bytes, 4);
    fields.row = fields.actionParameter = record.bytes[6];
    fields.column = record.bytes[7];
    fields.cluster = record.bytes[8];
    fields.operatedControl = le::getU16(record.bytes, 6);
    fields.rawMin = le::getI32(record.bytes, 8);
    fields.rawMax = le::getI32(record.bytes, 12);
    return fields;
}

InputRecord pack(const SupportedReport& fields) {
    InputRecord record = metadataRecord(METADATA_SUPPORTED_REPORT, fields.announcedClass);
    record.bytes[3] = fields.selector;
    le::putU16(record.bytes, 4, fields.itemId);
    // Writes only the fields of the announced class. Because the layouts overlap, writing all of
    // them would let rawMin overwrite cluster, or operatedControl overwrite row and column.
    switch (fields.announcedClass) {
        case CLASS_ANNUNCIATOR:
        case CLASS_INDICATOR:
            record.bytes[6] = fields.row;
            record.bytes[7] = fields.column;
            record.bytes[8] = fields.cluster;
            break;
        case CLASS_METADATA: record.bytes[6] = fields.actionParameter; break;
        case CLASS_ILLUMINATOR:
            // An illuminator has a payload here only for this one item id, where bytes 6 and 7
            // name the operated digital control. For other ids the field is ignored.
            if (fields.itemId == MODE_DIGITAL_CONTROL_OPERATED)
                le::putU16(record.bytes, 6, fields.operatedControl);
            break;
        case CLASS_ANALOG_DISPLAY:
            le::putI32(record.bytes, 8, fields.rawMin);
            le::putI32(record.bytes, 12, fields.rawMax);
            break;
        default: break;
    }
    return record;
}

TrimTravelTime unpackTrimTravelTime(const InputRecord& record) {
    return {le::getU16(record.bytes, 2), le::getU16(record.bytes, 4), record.bytes[6]};
}

TrimSensitivity unpackTrimSensitivity(const InputRecord& record) {
    return {le::getU16(record.bytes, 2), record.bytes[4]};
}

TakeoffRange unpackTakeoffRange(const InputRecord& record) {
    return {le::getU16(record.bytes, 2), le::getU16(record.bytes, 4)};
}

// Leaves the class and sub-code bytes unset; report() supplies them when the limits become a full
// input record.
TrimLimits TrimLimits::make(std::uint16_t min, std::uint16_t max, std::uint16_t takeoffMin,
                            std::uint16_t takeoffMax, std::uint8_t trimId) {
    TrimLimits limits;
    le::putU16(limits.bytes, 2, min);
    le::putU16(limits.bytes, 4, max);
    le::putU16(limits.bytes, 6, takeoffMin);
    le::putU16(limits.bytes, 8, takeoffMax);
    limits.bytes[10] = trimId;
    return limits;
}

TrimLimits TrimLimits::fromReport(const InputRecord& report) {
    auto limits = prefixOf<TrimLimits>(report);
    limits.bytes[11] = 0;  // not part of the report
    return limits;
}

InputRecord TrimLimits::report() const {
    InputRecord record = reportOf(*this, METADATA_TRIM_CONTROL_LIMITS);
    // Byte 11 lies inside the copied prefix but outside the report, so it is cleared in this
    // direction as well as in fromReport.
    record.bytes[11] = 0;
    return record;
}

std::uint16_t TrimLimits::min() const { return le::getU16(bytes, 2); }
std::uint16_t TrimLimits::max() const { return le::getU16(bytes, 4); }
std::uint16_t TrimLimits::takeoffMin() const { return le::getU16(bytes, 6); }
std::uint16_t TrimLimits::takeoffMax() const { return le::getU16(bytes, 8); }

FirmwareDateRecord FirmwareDateRecord::make(std::uint16_t unitId, std::uint8_t format, std::uint16_t year,
                                            std::uint8_t month, std::uint8_t day) {
    FirmwareDateRecord date;
    date.bytes[kClassAt] = CLASS_METADATA;
    date.bytes[kSelectorAt] = METADATA_FIRMWARE_DATE;
    le::putU16(date.bytes, 2, unitId);
    date.bytes[4] = format;
    // The year begins at the odd offset 5, right after the one-byte format, and runs through byte
    // 6. Month and day follow without padding.
    le::putU16(date.bytes, 5, year);
    date.bytes[7] = month;
    date.bytes[8] = day;
    return date;
}

FirmwareDateRecord FirmwareDateRecord::fromReport(const InputRecord& report) {
    return prefixOf<FirmwareDateRecord>(report);
}

InputRecord FirmwareDateRecord::report() const { return reportOf(*this, METADATA_FIRMWARE_DATE); }
std::uint16_t FirmwareDateRecord::unitId() const { return le::getU16(bytes, 2); }
std::uint16_t FirmwareDateRecord::year() const { return le::getU16(bytes, 5); }

FirmwareVersionRecord FirmwareVersionRecord::make(std::uint16_t unitId, std::uint8_t format,
                                                  std::uint8_t major, std::uint8_t minor,
                                                  std::uint8_t letter, std::string_view text) {
    FirmwareVersionRecord version;
    version.bytes[kClassAt] = CLASS_METADATA;
    version.bytes[kSelectorAt] = METADATA_FIRMWARE_VERSION;
    le::putU16(version.bytes, 2, unitId);
    version.bytes[4] = format;
    version.bytes[5] = major;
    version.bytes[6] = minor;
    version.bytes[7] = letter;
    // Text longer than the field is cut to kTextLength with no terminator. Shorter text leaves the
    // remaining bytes as constructed, and text() stops at the first zero among them.
    std::copy_n(text.begin(), std::min(text.size(), kTextLength), version.bytes.begin() + kTextOffset);
    return version;
}

FirmwareVersionRecord FirmwareVersionRecord::fromReport(const InputRecord& report) {
    return prefixOf<FirmwareVersionRecord>(report);
}

InputRecord FirmwareVersionRecord::report() const { return reportOf(*this, METADATA_FIRMWARE_VERSION); }
std::uint16_t FirmwareVersionRecord::unitId() const { return le::getU16(bytes, 2); }

// The text area counts only when the format byte says the version is textual; for other formats
// the result is empty, even if those bytes hold something.
std::string FirmwareVersionRecord::text() const {
    return format() == kTextFormat ? recordText(bytes, kTextOffset, kTextLength) : std::string();
}

// ---------------------------------------------------------------------------
// Joystick record

std::int32_t joystickAxis(const JoystickRecord& record, int axis, int axisSize) {
    // An axis that does not fit reads as 0, which a caller cannot tell from a real 0. One-byte and
    // two-byte axes are unsigned, so 0xFFFF reads as 65535, while four-byte axes are signed.
    const int offset = axisOffset(axis, axisSize);
    if (offset < 0) return 0;
    const auto at = static_cast<std::size_t>(offset);
    switch (axisSize) {
        case 1: return record.bytes[at];
        case 2: return le::getU16(record.bytes, at);
        default: return le::getI32(record.bytes, at);
    }
}

void setJoystickAxis(JoystickRecord& record, int axis, int axisSize, std::int32_t value) {
    const int offset = axisOffset(axis, axisSize);
    if (offset < 0) return;
    const auto at = static_cast<std::size_t>(offset);
    switch (axisSize) {
        // Narrow axes keep only the low bits and do not clamp: 300 written to a one-byte axis is
        // stored as 44. Callers have to scale the value first.
        case 1: record.bytes[at] = static_cast<std::uint8_t>(value); break;
        case 2: le::putU16(record.bytes, at, static_cast<std::uint16_t>(value)); break;
        default: le::putI32(record.bytes, at, value); break;
    }
}

bool joystickButton(const JoystickRecord& record, int axisCount, int axisSize, int button) {
    const int at = buttonByte(axisCount, axisSize, button);
    // The test on the offset must come first: it stops both the array access and the shift for a
    // button that buttonByte rejected, including a negative one. Button 10 tests bit 2 of its
    // byte.
    return at >= 0 && (record.bytes[static_cast<std::size_t>(at)] >> (button % 8) & 1) != 0;
}

void setJoystickButton(JoystickRecord& record, int axisCount, int axisSize, int button, bool pressed) {
    const int at = buttonByte(axisCount, axisSize, button);
    if (at < 0) return;
    auto& byte = record.bytes[static_cast<std::size_t>(at)];
    const auto bit = static_cast<std::uint8_t>(1u << (button % 8));
    // Changes one bit and keeps the other seven, since up to eight buttons share the byte.
    byte = pressed ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

// ---------------------------------------------------------------------------
// Commands

std::uint16_t HidCommand::itemId() const { return le::getU16(bytes, kItemAt); }

HidCommand annunciatorCommand(std::uint8_t selector, std::uint16_t item, bool on) {
    auto command = withHead<HidCommand>(CLASS_ANNUNCIATOR, selector, item);
    command.bytes[kValueAt] = on ? 1 : 0;
    return command;
}

HidCommand indicatorCommand(std::uint8_t selector, std::uint16_t item, std::uint16_t value) {
    auto command = withHead<HidCommand>(CLASS_INDICATOR, selector, item);
    le::putU16(command.bytes, kValueAt, value);  // byte 5 stays 0 up to 255
    return command;
}

HidCommand illuminatorCommand(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    auto command = withHead<HidCommand>(CLASS_ILLUMINATOR, selector, item);
    command.bytes[kValueAt] = value;
    return command;
}

// Addressed as an illuminator command, with the illuminator item in the head and the digital
// control it stands for in bytes 6 and 7. Byte 5 is not written.
HidCommand digitalControlOperatedCommand(std::uint8_t selector, std::uint16_t illuminatorItem,
                                         std::uint8_t position, std::uint16_t digitalItem) {
    auto command = withHead<HidCommand>(CLASS_ILLUMINATOR, selector, illuminatorItem);
    command.bytes[kValueAt] = position;
    le::putU16(command.bytes, 6, digitalItem);
    return command;
}

HidCommand actuatorCommand(std::uint8_t selector, std::uint16_t item, std::uint16_t value) {
    auto command = withHead<HidCommand>(CLASS_ACTUATOR, selector, item);
    le::putU16(command.bytes, kValueAt, value);
    return command;
}

HidCommand circuitBreakerCommand(std::uint8_t selector, std::uint16_t item, BreakerAction action) {
    auto command = withHead<HidCommand>(CLASS_CIRCUIT_BREAKER, selector, item);
    command.bytes[kValueAt] = action;
    return command;
}

HidCommand analogDisplayCommand(std::uint8_t selector, std::uint16_t item, std::int32_t raw) {
    auto command = withHead<HidCommand>(CLASS_ANALOG_DISPLAY, selector, item);
    // The raw value is a full signed 32-bit number in bytes 4 to 7, unlike the 16-bit value of
    // indicators and actuators.
    le::putI32(command.bytes, kValueAt, raw);
    return command;
}

// In 64 bits so that no device-supplied range can overflow it.
std::int32_t gaugeRaw(std::int32_t min, std::int32_t max, int perMille) {
    // Linear interpolation in thousandths: min -100, max 100 and 250 per mille give -100 + 200 *
    // 250 / 1000 = -50. The division truncates toward zero. Values outside 0 to 1000 extrapolate
    // past the range, and the clamp then keeps the result within 32 bits. A max below min works
    // too and gives a falling scale.
    const std::int64_t raw =
        min + (static_cast<std::int64_t>(max) - min) * static_cast<std::int64_t>(perMille) / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

namespace {
// Digits follow the control byte at offset 4. Both the packing and the unpacking function use this
// offset.
constexpr std::size_t kDigitsAt = 5;
}

HidCommand digitalDisplayCommand(std::uint8_t selector, std::uint16_t item, std::uint8_t control,
                                 const DigitNibbles& digits) {
    auto command = withHead<HidCommand>(CLASS_DIGITAL_DISPLAY, selector, item);
    command.bytes[kValueAt] = control;
    // Two digits share a byte, the even position in the high half: digits 1 and 2 become 0x12. The
    // mask drops anything above four bits, so an oversized digit cannot spill into its neighbour.
    for (std::size_t k = 0; k < kDigitPositions / 2; ++k)
        command.bytes[kDigitsAt + k] =
            static_cast<std::uint8_t>((digits[2 * k] & 0x0F) << 4 | (digits[2 * k + 1] & 0x0F));
    return command;
}

// Inverse of the packing above, so 0x12 gives back 1 and 2. The control byte is not part of the
// result.
DigitNibbles digitNibbles(const HidCommand& command) {
    DigitNibbles digits{};
    for (std::size_t k = 0; k < kDigitPositions / 2; ++k) {
        digits[2 * k] = command.bytes[kDigitsAt + k] >> 4;
        digits[2 * k + 1] = command.bytes[kDigitsAt + k] & 0x0F;
    }
    return digits;
}

// Base for the trim and takeoff commands below. They call it without a value and then overwrite
// byte 2 with their first 16-bit field, so their own writes have to come after this call.
HidCommand metadataCommand(std::uint8_t subCode, std::uint8_t value) {
    HidCommand command;
    command.bytes[kClassAt] = CLASS_METADATA;
    command.bytes[kSelectorAt] = subCode;
    command.bytes[kFieldAt] = value;
    return command;
}

HidCommand trimPresetCommand(std::uint16_t preset, std::uint8_t trimId) {
    HidCommand command = metadataCommand(METADATA_TRIM_CONTROL_PRESET);
    le::putU16(command.bytes, 2, preset);
    command.bytes[4] = trimId;
    return command;
}

HidCommand trimLimitsCommand(std::uint16_t min, std::uint16_t max) {
    HidCommand command = metadataCommand(METADATA_TRIM_CONTROL_LIMITS);
    le::putU16(command.bytes, 2, min);
    le::putU16(command.bytes, 4, max);
    return command;
}

// Uses the offsets that unpackTrimTravelTime reads from a report, so the two layouts have to stay
// in step. The same pairing holds for the sensitivity and takeoff range overloads below.
HidCommand pack(const TrimTravelTime& fields) {
    HidCommand command = metadataCommand(METADATA_TRIM_CONTROL_TIME);
    le::putU16(command.bytes, 2, fields.switchTime);
    le::putU16(command.bytes, 4, fields.servoTime);
    command.bytes[6] = fields.trimId;
    return command;
}

HidCommand pack(const TrimSensitivity& fields) {
    HidCommand command = metadataCommand(METADATA_TRIM_CONTROL_SENSITIVITY);
    le::putU16(command.bytes, 2, fields.handTurns100);
    command.bytes[4] = fields.trimId;
    return command;
}

HidCommand pack(const TakeoffRange& fields) {
    HidCommand command = metadataCommand(METADATA_ELEVATOR_TAKEOFF_RANGE);
    le::putU16(command.bytes, 2, fields.min);
    le::putU16(command.bytes, 4, fields.max);
    return command;
}

}  // namespace axo
