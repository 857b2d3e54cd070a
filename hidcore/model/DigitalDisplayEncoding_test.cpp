/*
 * Compares the control byte and digit bytes of built commands with listed values. Each digit byte
 * holds two positions, the left one in its high nibble, with F for a blank and E for a minus.
 */
#include "hidcore/model/DigitalDisplayEncoding.h"

#include <gtest/gtest.h>
#include <vector>

namespace axo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes 4 to 9: the control byte and the five digit bytes.
Bytes displayBytes(const HidCommand& command) { return Bytes(command.bytes.begin() + 4, command.bytes.end()); }

TEST(DigitalDisplayEncodingTest, Numbers) {
    struct Case {
        int number, digits, decimal;
        bool flag;
        Bytes expected;
    };
    // Control byte 0x17 is 16 for decimal position 1, plus 4 for the flag, plus 3 for the
    // overflow. Position -1 adds nothing, so 123456 shows its overflow digit 1 alone.
    const Case cases[] = {
        {12345, 5, -1, false, {0x00, 0xFF, 0xFF, 0xF1, 0x23, 0x45}},
        {123456, 5, -1, false, {0x01, 0xFF, 0xFF, 0xF2, 0x34, 0x56}},  // overflow digit 1
        {7, 3, -1, false, {0x00, 0xFF, 0xFF, 0xFF, 0xF0, 0x07}},
        {-42, 2, -1, false, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},     // no minus sign
        {987654321, 4, 1, true, {0x17, 0xFF, 0xFF, 0xFF, 0x43, 0x21}}, // overflow held to 3
        {5, 12, -1, false, {0x00, 0x00, 0x00, 0x00, 0x00, 0x05}},     // at most ten positions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const HidCommand command = digitalDisplayNumberCommand(2, 7, c.number, c.digits, c.decimal, c.flag);
        EXPECT_EQ(command.itemClass(), CLASS_DIGITAL_DISPLAY);
        EXPECT_EQ(command.selector(), 2);
        EXPECT_EQ(command.itemId(), 7);
        EXPECT_EQ(displayBytes(command), c.expected);
    }
}

TEST(DigitalDisplayEncodingTest, Texts) {
    struct Case {
        const char* text;
        Bytes expected;
    };
    // The space in "1 2" takes a position of its own, which gives F1 and F2; the empty text leaves
    // all ten positions blank.
    const Case cases[] = {
        {"", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"12-4", {0x00, 0xFF, 0xFF, 0xFF, 0x12, 0xE4}},
        {"1 2", {0x00, 0xFF, 0xFF, 0xFF, 0xF1, 0xF2}},
        {"0123456789AB", {0x00, 0x01, 0x23, 0x45, 0x67, 0x89}},  // the first ten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(displayBytes(digitalDisplayTextCommand(0, 1, c.text, -1, false)), c.expected);
    }
    // (2 + 1) * 8 is 24, and the flag's 4 makes 28, or 0x1C; a text sets no overflow bits.
    EXPECT_EQ(digitalDisplayTextCommand(0, 1, "5", 2, true).bytes[4], 0x1C);
}

}  // namespace
}  // namespace axo
