/*
 * Checks the byte layout of the HID records and commands against literal byte lists: what the
 * pack, make and command functions write, and what the unpack and fromReport functions read.
 * Numbers wider than a byte stand low byte first, so 300 appears as 0x2C, 0x01. Expected records
 * come from helpers that fill the unlisted tail with zeros, so comparing whole arrays also pins
 * the unused bytes to 0. Where one rule has several cases, a table of them runs in a loop under a
 * trace that marks the failing row. The joystick tests use a record of their own, whose field
 * positions follow from the axis count and size.
 */
#include "hidcore/device/HidRecords.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace axo {
namespace {

// A record of N bytes: the listed ones first, the rest 0.
template <std::size_t N>
std::array<std::uint8_t, N> bytes(std::initializer_list<int> listed) {
    // The braces zero the whole array; the bytes a test does not list depend on it.
    std::array<std::uint8_t, N> out{};
    std::size_t i = 0;
    // A list longer than N makes at() throw, which fails the test instead of writing past the
    // array. Taking ints lets a list mix characters, constants and values such as 0xFF without
    // narrowing errors.
    for (int b : listed) out.at(i++) = static_cast<std::uint8_t>(b);
    return out;
}

InputRecord record(std::initializer_list<int> listed) { return {bytes<kInputRecordSize>(listed)}; }

TEST(HidRecords, AnalogControlRecordRoundTrips) {
    // The selector is byte 1, the item bytes 2-3, the value starts at byte 4, the format is byte
    // 9, and a to d are four 16-bit numbers from byte 10 on. Each field has a different value, so
    // two swapped fields would show.
    const InputRecord wire = record({1, 3, 0x05, 0x00, 0x34, 0x12, 0, 0, 0, 0x43,
                                     0x10, 0x00, 0x20, 0x01, 0x30, 0x00, 0xFF, 0xFF});
    const AnalogControlRecord f = unpackAnalogControl(wire);
    EXPECT_EQ(f.selector, 3);
    EXPECT_EQ(f.item, 5);
    EXPECT_EQ(f.value, 0x1234);
    EXPECT_EQ(f.format, 0x43);
    EXPECT_EQ(f.a, 0x10);
    EXPECT_EQ(f.b, 0x120);
    EXPECT_EQ(f.c, 0x30);
    // 0xFFFF must come back as 65535, not as -1: the field is read without a sign.
    EXPECT_EQ(f.d, 0xFFFF);
    EXPECT_EQ(pack(f).bytes, wire.bytes);
}

TEST(HidRecords, FormatByteTellsCalibrationCurveAndResolution) {
    // The low five bits are the type, bit 6 announces calibration and bit 5 the trim curve. 0x43
    // is 0x40 + 3, so calibration with type 3; 0x21 is 0x20 + 1, so a curve with type 1. The type
    // doubles as the resolution while it lies in 1 to 16; outside that range the resolution is 16
    // bits.
    struct Case { std::uint8_t format; bool calibration, curve; int type, bits; } cases[] = {
        {0x00, false, false, 0, 16},  // no resolution given: 16 bits
        {0x0C, false, false, 12, 12},
        {0x10, false, false, 16, 16},
        {0x11, false, false, 17, 16},  // above 16: 16 bits
        {0x8A, false, false, 10, 10},  // bit 7 is not read
        {0x43, true, false, 3, 3},
        {0x21, false, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(carriesCalibration(c.format), c.calibration);
        EXPECT_EQ(carriesTrimCurve(c.format), c.curve);
        EXPECT_EQ(formatType(c.format), c.type);
        EXPECT_EQ(converterResolutionBits(c.format), c.bits);
    }
}

TEST(HidRecords, SwitchingRecordsRoundTrip) {
    // digital control: value 1, extra 7, flags bit 0: row and column valid
    const InputRecord digital = record({2, 1, 0x2C, 0x01, 1, 7, 0, 0, 0, 0x01, 4, 9});
    // The item is 0x2C + 0x01 * 256 = 300. The flags are at byte 9, followed by the row and the
    // column, and the encoder and breaker records below have them at the same places.
    DigitalControlRecord d = unpackDigitalControl(digital);
    EXPECT_EQ(d.item, 300);
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(d.extra, 7);
    EXPECT_TRUE(d.hasRowColumn());
    EXPECT_EQ(d.row, 4);
    EXPECT_EQ(d.column, 9);
    EXPECT_EQ(pack(d).bytes, digital.bytes);

    // encoder: count -1, flags bit 1: second counter, row and column valid
    const InputRecord encoder = record({3, 0, 12, 0, 0xFF, 0, 0, 0, 0, 0x02, 2, 3});
    EncoderRecord e = unpackEncoder(encoder);
    // The count is the single signed byte 4. Byte 5 is 0, so a 16-bit reading would give 255
    // instead of -1.
    EXPECT_EQ(e.count, -1);
    EXPECT_TRUE(e.secondCounter());
    EXPECT_TRUE(e.hasRowColumn());
    EXPECT_EQ(pack(e).bytes, encoder.bytes);

    // breaker: state 2, flags bit 0 only: row and column not valid
    const InputRecord breaker = record({10, 19, 233, 0, 2, 0, 0, 0, 0, 0x01, 5, 6});
    CircuitBreakerRecord b = unpackCircuitBreaker(breaker);
    EXPECT_EQ(b.selector, 19);
    EXPECT_EQ(b.item, 233);
    EXPECT_EQ(b.state, 2);
    EXPECT_FALSE(b.hasRowColumn());
    // The row and column bytes 5 and 6 must survive the round trip even though the flags call them
    // not valid: packing does not clear them.
    EXPECT_EQ(pack(b).bytes, breaker.bytes);
}

TEST(HidRecords, RowColumnFlagsPerClass) {
    // The same flag bits mean different things per class. A digital control has its row and column
    // with bit 0 or bit 1, an encoder and a breaker with bit 1 only, while each of the three bits
    // tried here marks an encoder's second counter.
    struct Case { std::uint8_t flags; bool digital, encoderRowCol, encoderSecond, breaker; } cases[] = {
        {0x00, false, false, false, false},
        {0x01, true, false, true, false},
        {0x02, true, true, true, true},
        {0x04, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(DigitalControlRecord{.flags = c.flags}.hasRowColumn(), c.digital);
        EXPECT_EQ(EncoderRecord{.flags = c.flags}.hasRowColumn(), c.encoderRowCol);
        EXPECT_EQ(EncoderRecord{.flags = c.flags}.secondCounter(), c.encoderSecond);
        EXPECT_EQ(CircuitBreakerRecord{.flags = c.flags}.hasRowColumn(), c.breaker);
    }
}

TEST(HidRecords, OneFieldMetadataRecords) {
    // A metadata record starts with 255 and its code, here 20; its own data begins at byte 2.
    EXPECT_EQ(metadataRecord(METADATA_DEVICE_SELECTOR, 3).bytes, record({255, 20, 3}).bytes);
    EXPECT_EQ(metadataByte(record({255, METADATA_FLOW_CONTROL, 1})), 1);
    // The word is 0x02 + 0x01 * 256 = 0x0102; the two bytes differ so that a wrong byte order
    // would show.
    EXPECT_EQ(metadataWord(record({255, METADATA_DATA_FORMAT_VERSION, 0x02, 0x01})), 0x0102);
    const EquipmentChange change = unpackEquipmentChange(record({255, 14, 0, 1}));
    EXPECT_EQ(change.index, kEquipmentRudderPedals);
    EXPECT_EQ(change.status, kEquipmentAdded);
}

TEST(HidRecords, TextFieldsEndAtZeroOrAtTheirLength) {
    InputRecord vendor = metadataRecord(METADATA_VENDOR_NAME);
    // Byte i gets the letter 'A' + i, so byte 2 holds 'C' and byte 19 holds 'T'. The expected text
    // stops at 'S', byte 18: with no zero in the field, only its length of 17 ends it.
    for (std::size_t i = 2; i < 20; ++i) vendor.bytes[i] = 'A' + static_cast<int>(i);
    EXPECT_EQ(recordText(vendor.bytes, kVendorNameOffset, kVendorNameLength), "CDEFGHIJKLMNOPQRS");
    // The text begins at byte 4 here, and the 'x' behind the zero must not appear in it.
    const InputRecord layout = record({255, 34, 1, 2, 'T', 'Q', 0, 'x'});
    EXPECT_EQ(recordText(layout.bytes, kLayoutTextOffset, kLayoutTextLength), "TQ");
}

TEST(HidRecords, TrimLimitsKeepTheFirstElevenBytesOfTheReport) {
    // The last two bytes, 0x77 and 0x55, lie beyond the eleven kept and must be dropped. The four
    // limits follow the header as 16-bit numbers, for example 0x84, 0x03 is 0x0384 = 900, and byte
    // 10 is the trim id.
    InputRecord wire = record({255, 4, 0x64, 0, 0x84, 0x03, 0xF4, 0x01, 0x26, 0x02, 2, 0x77, 0x55});
    const TrimLimits limits = TrimLimits::fromReport(wire);
    EXPECT_EQ(limits.bytes, (bytes<kTrimLimitsSize>({255, 4, 0x64, 0, 0x84, 0x03, 0xF4, 0x01, 0x26, 0x02, 2})));
    EXPECT_EQ(limits.min(), 100);
    EXPECT_EQ(limits.max(), 900);
    EXPECT_EQ(limits.takeoffMin(), 500);
    EXPECT_EQ(limits.takeoffMax(), 550);
    EXPECT_EQ(limits.trimId(), kAileronTrimId);
    // The report is a full input record again, so the bytes after the eleventh must be 0.
    EXPECT_EQ(TrimLimits::make(100, 900, 500, 550, 2).report().bytes,
              record({255, 4, 0x64, 0, 0x84, 0x03, 0xF4, 0x01, 0x26, 0x02, 2}).bytes);
    // the state before any report: min 0, max 1023, everything else 0
    EXPECT_EQ(TrimLimits::make(0, 1023, 0, 0, 0).bytes, (bytes<kTrimLimitsSize>({0, 0, 0, 0, 0xFF, 0x03})));
}

TEST(HidRecords, FirmwareDateRecord) {
    // Nine bytes are kept, so the 0x99 in byte 9 must be cut off. The unit id is 0x05, 0xD0 =
    // 0xD005 and the year 0xE8, 0x07 = 0x07E8 = 2024.
    const InputRecord wire = record({255, 9, 0x05, 0xD0, 1, 0xE8, 0x07, 12, 31, 0x99});
    const FirmwareDateRecord date = FirmwareDateRecord::fromReport(wire);
    EXPECT_EQ(date.bytes, (bytes<kFirmwareDateRecordSize>({255, 9, 0x05, 0xD0, 1, 0xE8, 0x07, 12, 31})));
    EXPECT_EQ(date.unitId(), 0xD005);
    EXPECT_EQ(date.format(), 1);
    EXPECT_EQ(date.year(), 2024);
    EXPECT_EQ(date.month(), 12);
    EXPECT_EQ(date.day(), 31);
    EXPECT_EQ(FirmwareDateRecord::make(0xD005, 1, 2024, 12, 31).report().bytes,
              record({255, 9, 0x05, 0xD0, 1, 0xE8, 0x07, 12, 31}).bytes);
}

TEST(HidRecords, FirmwareVersionTextHasNoTerminatorOnTheWire) {
    // Bytes 2-3 are the unit id, byte 4 the format, 5 and 6 the major and minor number, and 7 the
    // letter.
    InputRecord wire = record({255, 10, 0x03, 0x00, 3, 2, 7, 'b'});
    const char* text = "ABCDEFGHIJKL";  // twelve characters fill bytes 8-19
    for (int i = 0; i < 12; ++i) wire.bytes[8 + i] = static_cast<std::uint8_t>(text[i]);
    const FirmwareVersionRecord version = FirmwareVersionRecord::fromReport(wire);
    EXPECT_EQ(version.bytes, wire.bytes);
    EXPECT_EQ(version.unitId(), 3);
    EXPECT_EQ(version.major(), 2);
    EXPECT_EQ(version.minor(), 7);
    EXPECT_EQ(version.letter(), 'b');
    // Byte 19 is the last character, so the reader has to stop by length; looking for a zero would
    // run out of the record.
    EXPECT_EQ(version.text(), "ABCDEFGHIJKL");
    // Sixteen characters are given and only the first twelve fit: the record must equal the one
    // above, with "MNOP" cut off.
    EXPECT_EQ(FirmwareVersionRecord::make(3, 3, 2, 7, 'b', "ABCDEFGHIJKLMNOP").report().bytes, wire.bytes);
    EXPECT_EQ(FirmwareVersionRecord::make(3, 2, 2, 7, 'b').text(), "");  // only format 3 has text
}

TEST(HidRecords, SupportedReportsPerAnnouncedClass) {
    // Bytes 2-5 hold the announced class, the selector and the item for each kind; what follows
    // depends on the class. Class 6 has row, column and cluster in bytes 6-8, class 255 one
    // parameter byte, class 8 a 16-bit control number from byte 6, and class 11 two signed 32-bit
    // limits at bytes 8 and 12.
    struct Case { const char* kind; SupportedReport fields; InputRecord wire; } cases[] = {
        {"digital control", {.announcedClass = 2, .selector = 1, .itemId = 300},
         record({255, 13, 2, 1, 0x2C, 0x01})},
        {"annunciator lamp", {.announcedClass = 6, .selector = 0, .itemId = 17, .row = 3, .column = 4, .cluster = 5},
         record({255, 13, 6, 0, 17, 0, 3, 4, 5})},
        {"blank action", {.announcedClass = 255, .selector = 2, .itemId = 7, .actionParameter = 4},
         record({255, 13, 255, 2, 7, 0, 4})},
        {"digital control operated", {.announcedClass = 8, .selector = 0, .itemId = 9, .operatedControl = 0x1A2},
         record({255, 13, 8, 0, 9, 0, 0xA2, 0x01})},
        {"gauge", {.announcedClass = 11, .selector = 0, .itemId = 4, .rawMin = -100, .rawMax = 300},
         record({255, 13, 11, 0, 4, 0, 0, 0, 0x9C, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(pack(c.fields).bytes, c.wire.bytes);
        // Only the fields that all kinds share are compared in the loop.
        const SupportedReport got = unpackSupportedReport(c.wire);
        EXPECT_EQ(got.announcedClass, c.fields.announcedClass);
        EXPECT_EQ(got.selector, c.fields.selector);
        EXPECT_EQ(got.itemId, c.fields.itemId);
    }
    // The class-specific fields are read back by table position, so a row added to or moved within
    // the table shifts these indexes. The raw minimum 0x9C, 0xFF, 0xFF, 0xFF is 0xFFFFFF9C, which
    // is -100 as a signed number.
    const SupportedReport gauge = unpackSupportedReport(cases[4].wire);
    EXPECT_EQ(gauge.rawMin, -100);
    EXPECT_EQ(gauge.rawMax, 300);
    EXPECT_EQ(unpackSupportedReport(cases[1].wire).cluster, 5);
    EXPECT_EQ(unpackSupportedReport(cases[2].wire).actionParameter, 4);
    EXPECT_EQ(unpackSupportedReport(cases[3].wire).operatedControl, 0x1A2);
}

TEST(HidRecords, CommandsAreByteExact) {
    // Ten digits pack two to a byte, the first in the high half. The seven 15s and the minus give
    // 0xFF, 0xFF, 0xFF, 0xFE, so kDigitMinus is 14, and the digits 1 and 2 give 0x12.
    const DigitNibbles minusOneTwo = {15, 15, 15, 15, 15, 15, 15, kDigitMinus, 1, 2};
    // Device commands carry class, selector and a 16-bit item, then the value from byte 4;
    // metadata commands carry 255, the code and their data from byte 2. Class 8 serves two
    // commands: the illuminator puts its level in byte 4, and the operated control puts its number
    // in bytes 6-7 as well. The analog display value is a signed 32-bit number, so -2 becomes
    // 0xFE, 0xFF, 0xFF, 0xFF.
    struct Case { const char* kind; HidCommand command; std::array<std::uint8_t, 10> wire; } cases[] = {
        {"annunciator on", annunciatorCommand(1, 300, true), bytes<10>({6, 1, 0x2C, 0x01, 1})},
        {"annunciator off", annunciatorCommand(0, 5, false), bytes<10>({6, 0, 5, 0, 0})},
        {"indicator on", indicatorCommand(0, 1, 1), bytes<10>({7, 0, 1, 0, 1})},
        {"indicator 200", indicatorCommand(0, 1, 200), bytes<10>({7, 0, 1, 0, 0xC8, 0})},
        {"indicator 300", indicatorCommand(0, 1, 300), bytes<10>({7, 0, 1, 0, 0x2C, 0x01})},
        {"illuminator", illuminatorCommand(2, 3, 0x80), bytes<10>({8, 2, 3, 0, 0x80})},
        {"digital control operated", digitalControlOperatedCommand(0, 9, 1, 0x123),
         bytes<10>({8, 0, 9, 0, 1, 0, 0x23, 0x01})},
        {"actuator", actuatorCommand(0, 2, 0xBEEF), bytes<10>({9, 0, 2, 0, 0xEF, 0xBE})},
        {"breaker trip", circuitBreakerCommand(0, 183, kBreakerTrip), bytes<10>({10, 0, 183, 0, 1})},
        {"breaker reset", circuitBreakerCommand(0, 183, kBreakerReset), bytes<10>({10, 0, 183, 0, 2})},
        {"breaker clear", circuitBreakerCommand(0, 183, kBreakerClear), bytes<10>({10, 0, 183, 0, 0})},
        {"analog display", analogDisplayCommand(0, 4, -2), bytes<10>({11, 0, 4, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
        {"digital display", digitalDisplayCommand(0, 6, digitalDisplayControl(-1, false, 0), minusOneTwo),
         bytes<10>({12, 0, 6, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0x12})},
        {"full report", metadataCommand(METADATA_FULL_REPORT), bytes<10>({255, 2})},
        {"ping", metadataCommand(METADATA_PING), bytes<10>({255, 16})},
        {"blank", metadataCommand(METADATA_BLANK_DEVICE, 3), bytes<10>({255, 7, 3})},
        {"test", metadataCommand(METADATA_TEST_DEVICE, 16), bytes<10>({255, 12, 16})},
        {"lamp test", metadataCommand(METADATA_LAMP_TEST, 1), bytes<10>({255, 32, 1})},
        {"trim preset", trimPresetCommand(0x0200, kAileronTrimId), bytes<10>({255, 3, 0, 2, 2})},
        {"trim limits", trimLimitsCommand(100, 900), bytes<10>({255, 4, 0x64, 0, 0x84, 0x03})},
        {"trim time", pack(TrimTravelTime{2000, 2000, kRudderTrimId}),
         bytes<10>({255, 17, 0xD0, 0x07, 0xD0, 0x07, 1})},
        {"trim hand turns", pack(TrimSensitivity{350, kAileronTrimId}), bytes<10>({255, 18, 0x5E, 0x01, 2})},
        {"takeoff range", pack(TakeoffRange{511, 562}), bytes<10>({255, 19, 0xFF, 0x01, 0x32, 0x02})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.command.bytes, c.wire);
    }
}

TEST(HidRecords, TrimMetadataReadsBackFromDeviceRecords) {
    // The two times differ, 0x07D0 = 2000 and 0x03E8 = 1000, so reading them in the wrong order
    // would show.
    const TrimTravelTime time = unpackTrimTravelTime(record({255, 17, 0xD0, 0x07, 0xE8, 0x03, 1}));
    EXPECT_EQ(time.switchTime, 2000);
    EXPECT_EQ(time.servoTime, 1000);
    EXPECT_EQ(time.trimId, 1);
    const TrimSensitivity turns = unpackTrimSensitivity(record({255, 18, 0xF4, 0x01, 0}));
    EXPECT_EQ(turns.handTurns100, 500);
    const TakeoffRange range = unpackTakeoffRange(record({255, 19, 0xFF, 0x01, 0x32, 0x02}));
    EXPECT_EQ(range.min, 511);
    EXPECT_EQ(range.max, 562);
}

TEST(HidRecords, DigitalDisplayControlAndNibbles) {
    // The byte is (decimal + 1) * 8, plus 4 for the flag, plus the overflow. For decimal 2 with
    // the flag and overflow 1 that is 24 + 4 + 1 = 29 = 0x1D; decimal -1 means no point and adds
    // nothing.
    struct Case { int decimal; bool flag; int overflow; std::uint8_t control; } cases[] = {
        {-1, false, 0, 0x00}, {0, false, 0, 0x08}, {2, true, 1, 0x1D}, {-1, true, 3, 0x07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(digitalDisplayControl(c.decimal, c.flag, c.overflow), c.control);
    }
    const DigitNibbles digits = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const HidCommand command = digitalDisplayCommand(0, 1, 0, digits);
    EXPECT_EQ(command.bytes[5], 0x01);
    EXPECT_EQ(command.bytes[9], 0x89);
    // Unpacking must undo the packing digit by digit; ten different digits reveal any swapped
    // halves or bytes.
    EXPECT_EQ(digitNibbles(command), digits);
}

TEST(HidRecords, JoystickAxesAndButtons) {
    // Sizes 1 and 2 are read unsigned and size 4 signed. Size 3 is no axis size: setting writes
    // nothing that can be read back, and reading gives 0.
    struct Case { int axisSize; std::int32_t value; std::int32_t readBack; } cases[] = {
        {1, 0xAB, 0xAB}, {2, 0xBEEF, 0xBEEF}, {4, -5, -5}, {3, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisSize);
        JoystickRecord joystick;
        setJoystickAxis(joystick, 1, c.axisSize, c.value);
        EXPECT_EQ(joystickAxis(joystick, 1, c.axisSize), c.readBack);
        // Setting axis 1 must leave its neighbour, axis 0, untouched.
        EXPECT_EQ(joystickAxis(joystick, 0, c.axisSize), 0);
    }
    JoystickRecord joystick;
    // Two 16-bit axes take bytes 0-3, so the buttons start at byte 4, lowest bit first. Bits 0 and
    // 2 of byte 4 are buttons 0 and 2; bit 7 of byte 5 is button 8 + 7 = 15.
    joystick.bytes = bytes<kJoystickRecordSize>({0x34, 0x12, 0xFF, 0xFF, 0b0000'0101, 0b1000'0000});
    EXPECT_EQ(joystickAxis(joystick, 0, 2), 0x1234);
    EXPECT_EQ(joystickAxis(joystick, 1, 2), 0xFFFF);  // size 2 is unsigned
    const std::vector<bool> expected = {true, false, true, false, false, false, false, false,
                                        false, false, false, false, false, false, false, true};
    for (int button = 0; button < 16; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(joystickButton(joystick, 2, 2, button), expected[static_cast<std::size_t>(button)]);
    }
    // The arguments are axis count, axis size and button: clearing button 2 turns 0b101 into 0b001
    // and must keep button 0.
    setJoystickButton(joystick, 2, 2, 2, false);
    EXPECT_EQ(joystick.bytes[4], 0b0000'0001);
}

TEST(HidRecords, JoystickFieldsOutsideTheRecordAreIgnored) {
    JoystickRecord joystick;
    // With all bits set, a read that did reach the record would give something other than 0 or
    // false.
    joystick.bytes.fill(0xFF);
    EXPECT_EQ(joystickAxis(joystick, 10, 4), 0);  // bytes 40-43
    EXPECT_EQ(joystickAxis(joystick, -1, 2), 0);
    // The byte offset would be 2^30 * 4 = 2^32, which wraps to 0 in 32 bits; a range check on the
    // wrapped value would accept it and read axis 0.
    EXPECT_EQ(joystickAxis(joystick, 1 << 30, 4), 0);
    EXPECT_FALSE(joystickButton(joystick, 10, 4, 0));
    EXPECT_FALSE(joystickButton(joystick, 1 << 30, 4, 0));
    EXPECT_TRUE(joystickButton(joystick, 9, 4, 7));  // byte 39
    const JoystickRecord before = joystick;
    // Both writes aim at byte 40, as 20 * 2 and as 320 / 8. They write zeros into a record full of
    // ones, so a write that landed inside would change it.
    setJoystickAxis(joystick, 20, 2, 0);
    setJoystickButton(joystick, 0, 0, 320, false);
    EXPECT_EQ(joystick.bytes, before.bytes);
}

}  // namespace
}  // namespace axo
