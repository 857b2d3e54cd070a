/*
 * Runs parseReportDescriptor on hand-written HID descriptors and checks the capabilities or the
 * error that comes back. Well-formed descriptors are paired with the exact byte lengths and
 * capability lists they must yield, malformed ones with a piece of the expected message, while
 * cuts and random bytes only have to end in exactly one of the two outcomes. The equality
 * operators and printers at the top serve gmock when it compares the lists and reports a mismatch,
 * and small builders keep the expected entries short.
 */
#include "platform/hid/ReportDescriptor.h"

#include "platform/hid/EmulatedBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace axo::hid {

// Stands outside the unnamed namespace so that gmock's templates find it through the argument
// types. The single usage and the range bounds are both compared whatever isRange says, so the
// fields a capability does not use must match as well.
bool operator==(const ValueCap& a, const ValueCap& b) {
    return a.reportId == b.reportId && a.usagePage == b.usagePage && a.isRange == b.isRange &&
           a.usage == b.usage && a.usageMin == b.usageMin && a.usageMax == b.usageMax &&
           a.bitSize == b.bitSize && a.reportCount == b.reportCount;
}
bool operator==(const ButtonCap& a, const ButtonCap& b) {
    return a.reportId == b.reportId && a.usagePage == b.usagePage && a.isRange == b.isRange &&
           a.usage == b.usage && a.usageMin == b.usageMin && a.usageMax == b.usageMax;
}
// The id is cast to int because a one-byte integer would be streamed as a character. The number
// after the dash is usageMax even for a single usage: value(1, 1, 0x30, 16) prints as "value{id 1
// page 1 usage 48-0 bits 16 x1}".
void PrintTo(const ValueCap& c, std::ostream* os) {
    *os << "value{id " << int(c.reportId) << " page " << c.usagePage << (c.isRange ? " range " : " usage ")
        << (c.isRange ? c.usageMin : c.usage) << "-" << c.usageMax << " bits " << c.bitSize << " x"
        << c.reportCount << "}";
}
void PrintTo(const ButtonCap& c, std::ostream* os) {
    *os << "button{id " << int(c.reportId) << " page " << c.usagePage << (c.isRange ? " range " : " usage ")
        << (c.isRange ? c.usageMin : c.usage) << "-" << c.usageMax << "}";
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expects a single usage with both range bounds 0; since == compares them too, the parser has to
// leave them 0. A count above 1 stands for several fields that share the usage, as the 20 bytes of
// the vendor report do.
ValueCap value(std::uint8_t id, std::uint16_t page, std::uint16_t usage, std::uint16_t bits,
               std::uint16_t count = 1) {
    return {id, page, false, usage, 0, 0, bits, count};
}
// The mirror case of value(): the bounds are set and the single usage must be 0. The bit size is
// that of one field, so X to Z in 16 bits each is 16 bits with a count of 3, not 48.
ValueCap valueRange(std::uint8_t id, std::uint16_t page, std::uint16_t min, std::uint16_t max,
                    std::uint16_t bits, std::uint16_t count) {
    return {id, page, true, 0, min, max, bits, count};
}
// Buttons are expected in range form, with the bounds inclusive: 1 to 12 means twelve buttons.
ButtonCap buttons(std::uint8_t id, std::uint16_t page, std::uint16_t min, std::uint16_t max) {
    return {id, page, true, 0, min, max};
}

// Joystick report 1: X, Y, Z of 16 bits, 12 buttons and 4 bits of padding.
const Bytes kJoystick16 = {
    0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01,  //
    0x09, 0x30, 0x09, 0x31, 0x09, 0x32,              // X, Y, Z
    0x16, 0x00, 0x80, 0x26, 0xFF, 0x7F,              // logical -32768 to 32767
    0x75, 0x10, 0x95, 0x03, 0x81, 0x02,              // 3 x 16 bits
    0x05, 0x09, 0x19, 0x01, 0x29, 0x0C,              // buttons 1 to 12
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x0C, 0x81, 0x02,
    0x75, 0x04, 0x95, 0x01, 0x81, 0x03,  // padding
    0xC0,
};

// Joystick report 1 with 8-bit axes inside a physical collection, a hat
// switch and buttons whose usage range is wider than their fields.
const Bytes kJoystick8Hat = {
    0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01,  //
    0x09, 0x01, 0xA1, 0x00,                          // Pointer, physical collection
    0x09, 0x30, 0x09, 0x31, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02,
    0xC0,                                      //
    0x09, 0x39, 0x15, 0x00, 0x25, 0x07,        // hat switch 0 to 7
    0x75, 0x04, 0x95, 0x01, 0x81, 0x42,        // 4 bits, null state
    0x75, 0x04, 0x95, 0x01, 0x81, 0x01,        // padding
    0x05, 0x09, 0x19, 0x01, 0x29, 0x20,        // buttons 1 to 32 declared...
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  // ...8 present
    0xC0,
};

// Vendor report 2 of 20 input bytes and report 3 of 10 output bytes.
const Bytes kVendor = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,                    //
    0x85, 0x02, 0x09, 0x02, 0x75, 0x08, 0x95, 0x14, 0x81, 0x02,  //
    0x85, 0x03, 0x09, 0x03, 0x95, 0x0A, 0x91, 0x02,              //
    0xC0,
};

// No report ids: X and Y of 8 bits and 8 buttons; one output byte.
const Bytes kNoIds = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,                          //
    0x09, 0x30, 0x09, 0x31, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02,  //
    0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,
    0x05, 0x08, 0x09, 0x01, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02,  // LED output
    0xC0,
};

// A value usage range, an extended (32-bit) usage, push and pop, and fewer
// usages than fields (the last usage repeats).
const Bytes kRangesAndExtended = {
    0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01,  //
    0x19, 0x30, 0x29, 0x32, 0x75, 0x10, 0x95, 0x03, 0x81, 0x02,  // X..Z as one range
    0xA4,                                                        // Push
    0x06, 0x00, 0xFF, 0x75, 0x20,                                // vendor page, 32 bits
    0x0B, 0x36, 0x00, 0x01, 0x00,                                // Usage (Generic Desktop: Slider)
    0x95, 0x01, 0x81, 0x02,                                      //
    0xB4,                                                        // Pop: page 1, 16 bits again
    0x09, 0x37, 0x09, 0x38, 0x95, 0x03, 0x81, 0x02,              // Dial, Wheel, Wheel
    0x05, 0x09, 0x19, 0x01, 0x29, 0x0C, 0x75, 0x08, 0x95, 0x01, 0x81, 0x00,  // button array
    0xC0,
};

// One descriptor with all that its parse must give. The descriptor is only pointed to, so it has
// to outlive the loop that parses it; both lengths include the report id byte.
struct GoodCase {
    const char* name;
    const Bytes* descriptor;
    std::uint16_t inputLength;
    std::uint16_t outputLength;
    std::vector<ValueCap> values;
    std::vector<ButtonCap> buttons;
    // Last and with a default, so that only the case without report ids has to spell it out.
    bool usesReportIds = true;
};

TEST(ReportDescriptor, ParsesDescriptorsOfRealShapes) {
    // An owned copy, to which the tails below can be appended. Its begin and end come from two
    // calls, which must therefore refer to the same bytes.
    const Bytes family(familyReportDescriptor().begin(), familyReportDescriptor().end());
    // Lengths are the field bits in bytes plus one: the 16-bit joystick has 48 + 12 + 4 = 64 bits,
    // so 8 + 1 = 9, and the ranges case has 6 + 4 + 6 + 1 = 17 bytes, so 18. Eight one-bit fields
    // cut the declared buttons 1 to 32 down to 1 to 8, whereas the single array field keeps 1 to
    // 12, because it reports which button is pressed instead of one bit for each. The family shape
    // must stay last, as the loop below copies the last entry.
    std::vector<GoodCase> cases = {
        {"joystick 16-bit axes", &kJoystick16, 9, 0,
         {value(1, 1, 0x30, 16), value(1, 1, 0x31, 16), value(1, 1, 0x32, 16)},
         {buttons(1, 9, 1, 12)}},
        {"joystick 8-bit axes and hat", &kJoystick8Hat, 5, 0,
         {value(1, 1, 0x30, 8), value(1, 1, 0x31, 8), value(1, 1, 0x39, 4)},
         {buttons(1, 9, 1, 8)}},
        {"vendor reports", &kVendor, 21, 11, {value(2, 0xFF00, 2, 8, 20)}, {}},
        {"no report ids", &kNoIds, 4, 2, {value(0, 1, 0x30, 8), value(0, 1, 0x31, 8)}, {buttons(0, 9, 1, 8)},
         false},
        {"ranges, extended usage, push and pop", &kRangesAndExtended, 18, 0,
         {valueRange(1, 1, 0x30, 0x32, 16, 3), value(1, 1, 0x36, 32), value(1, 1, 0x37, 16),
          value(1, 1, 0x38, 16, 2)},
         {buttons(1, 9, 1, 12)}},
        {"family shape", &family, 41, 11,
         {value(1, 1, 0x30, 16), value(1, 1, 0x31, 16), value(1, 1, 0x32, 16), value(1, 1, 0x33, 16),
          value(1, 1, 0x34, 16), value(1, 1, 0x35, 16), value(1, 1, 0x36, 16), value(1, 1, 0x37, 16),
          value(2, 0xFF00, 2, 8, 20)},
         {buttons(1, 9, 1, 32)}},
    };
    // Items the kernel skips leave the rest as it is: a 0x00 after the end
    // (an unknown main item), a reserved item, an unknown main tag.
    const auto withTail = [&](const Bytes& tail) {
        Bytes bytes = family;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // Named variables, because the cases keep pointers to them until the last loop ends. The 0x07
    // is the one data byte of 0xF1: a parser that skipped only the prefix would take 0x07 for an
    // item with four data bytes and report it as truncated.
    const Bytes padded = withTail({0x00}), reserved = withTail({0x0C}), unknownMain = withTail({0xF1, 0x07});
    for (const auto* skipped : {&padded, &reserved, &unknownMain}) {
        // Copies the last case, at first the family shape and then the copy added before, and
        // replaces only the name and the descriptor, so the expected capabilities stay those of
        // the family shape.
        GoodCase same = cases.back();
        same.name = "family shape with an item the kernel skips";
        same.descriptor = skipped;
        cases.push_back(same);
    }
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DescriptorParse parse = parseReportDescriptor(*c.descriptor);
        // Has to be an ASSERT: the lines below dereference the optional, which is empty after an
        // error. A failure here also ends the test, so the later cases do not run.
        ASSERT_TRUE(parse.capabilities) << parse.error;
        EXPECT_EQ(parse.usesReportIds, c.usesReportIds);
        EXPECT_EQ(parse.capabilities->inputReportByteLength, c.inputLength);
        EXPECT_EQ(parse.capabilities->outputReportByteLength, c.outputLength);
        // The match depends on order: capabilities are expected in the order in which the
        // descriptor declares them.
        EXPECT_THAT(parse.capabilities->inputValueCaps, ::testing::ElementsAreArray(c.values));
        EXPECT_THAT(parse.capabilities->inputButtonCaps, ::testing::ElementsAreArray(c.buttons));
    }
}

TEST(ReportDescriptor, RejectsMalformedDescriptorsClearly) {
    // The error is a substring of the message, with the byte offset where the position matters.
    // Offsets name the prefix byte of the item at fault: 0x27 at byte 2 wants four data bytes and
    // finds two. In the last case 65535 bits times 65535 fields is 4294836225 bits, more than a
    // signed 32-bit integer holds, and the error is placed at the Input item at byte 12, where
    // size and count are first put to use.
    struct BadCase {
        const char* name;
        Bytes descriptor;
        const char* error;
    } cases[] = {
        {"empty", {}, "empty"},
        {"truncated 1-byte item", {0x05, 0x01, 0x75}, "truncated item at byte 2"},
        {"truncated 4-byte item", {0x05, 0x01, 0x27, 0xFF, 0xFF}, "truncated item at byte 2"},
        {"long item", {0x05, 0x01, 0xFE, 0x02, 0x10, 0x00, 0x00}, "long item (not supported) at byte 2"},
        {"end collection without collection", {0x05, 0x01, 0xC0}, "End Collection without an open collection"},
        {"unclosed collection", {0x05, 0x01, 0xA1, 0x01, 0xA1, 0x00, 0xC0}, "1 collection(s) not closed"},
        {"pop without push", {0xB4}, "Pop without a Push at byte 0"},
        {"report id 0", {0x85, 0x00}, "report id out of range"},
        {"report id after items without one",
         {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01}, "report id after report items without one at byte 6"},
        {"usage minimum above maximum", {0x19, 0x05, 0x29, 0x01}, "usage minimum above usage maximum"},
        {"report too long", {0x85, 0x01, 0x77, 0xFF, 0xFF, 0x00, 0x00, 0x97, 0xFF, 0xFF, 0x00, 0x00, 0x81, 0x02},
         "report longer than 65534 bytes at byte 12"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DescriptorParse parse = parseReportDescriptor(c.descriptor);
        EXPECT_FALSE(parse.capabilities);
        EXPECT_THAT(parse.error, ::testing::HasSubstr(c.error));
    }
}

// Every cut of a valid descriptor, and random bytes, parse or fail cleanly;
// the sanitizer build checks that nothing is read past the end.
TEST(ReportDescriptor, NeverReadsPastTheBuffer) {
    // Chosen because its items carry zero, one, two and four data bytes, so the cuts fall between
    // items as well as inside them.
    const Bytes& full = kRangesAndExtended;
    for (std::size_t n = 0; n < full.size(); ++n) {
        // Each cut gets a vector of its own, so that its memory ends where the descriptor does. A
        // shorter span over the full array would let the sanitizer miss a read beyond the cut.
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        const DescriptorParse parse = parseReportDescriptor(cut);
        // True when exactly one of the two is present: capabilities without an error, or an error
        // without capabilities. Some cuts may well parse, so neither outcome is demanded.
        EXPECT_TRUE(parse.capabilities.has_value() != !parse.error.empty()) << "cut at " << n;
    }
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 63, so empty input turns up here too.
        Bytes bytes(random() % 64);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const DescriptorParse parse = parseReportDescriptor(bytes);
        EXPECT_TRUE(parse.capabilities.has_value() != !parse.error.empty());
    }
}

}  // namespace
}  // namespace axo::hid
