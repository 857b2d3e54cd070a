/*
 * Runs both formatters over tables of format codes and compares the whole text, unknown codes
 * included. The other record values stay fixed, so a differing line points to the format code or
 * the text field.
 */
#include "testgui/shell/main/FirmwareText.h"

#include <gtest/gtest.h>

namespace axo::testgui {
namespace {

TEST(FirmwareText, VersionByFormat) {
    struct Case {
        std::uint8_t format;
        std::string_view text;
        const char* expected;
    };
    const Case cases[] = {
        {0, "", "Device 0xD001: Version 1.02"},
        {1, "", "Device 0xD001: Version 1"},
        {2, "", "Device 0xD001: Version .02"},
        {3, "BETA", "Device 0xD001: Version 1.02b \"BETA\""},
        {3, "TWELVECHARSX", "Device 0xD001: Version 1.02b \"TWELVECHARSX\""},  // unterminated field
        {9, "", "Device 0xD001:, <UNKNOWN VERSION>"},
    };
    // TWELVECHARSX fills all 12 characters of the field, so its row fails if the formatter relies
    // on a terminator.
    for (const Case& c : cases) {
        const auto record = FirmwareVersionRecord::make(0xD001, c.format, 1, 2, 'b', c.text);
        // The int cast makes a failure print the code as a number rather than a character.
        EXPECT_EQ(formatFirmwareVersion(record), c.expected) << int(c.format);
    }
}

TEST(FirmwareText, DateByFormat) {
    struct Case {
        std::uint8_t format;
        const char* expected;
    };
    const Case cases[] = {
        {0, "03/18/2024"}, {1, "Y=2024"}, {2, "M=3"}, {3, "D=18"}, {7, "<UNK DATE>:F:07, Y:07E8, M:03, D:12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFirmwareDate(FirmwareDateRecord::make(0xD001, c.format, 2024, 3, 18)), c.expected)
            << int(c.format);
    }
}

}  // namespace
}  // namespace axo::testgui
