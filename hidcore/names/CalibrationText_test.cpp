/*
 * Checks the calibration texts by building 20-byte records in memory and comparing the result with
 * literal lines. The record helper starts from zeros and sets chosen bytes, and withText lays
 * characters over the text area; most cases then go through calibrationInfoText, so the choice of
 * formatter is tested along with the wording. The remaining tests call the name, bit and override
 * functions directly at the edges of their ranges. Each test builds its own data, so their order
 * does not matter.
 */
#include "hidcore/names/CalibrationText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace axo {
namespace {

using CalibrationBytes = std::array<std::uint8_t, 20>;

// A class-254 record of one kind with the given bytes set.
CalibrationBytes record(std::uint16_t kind, std::initializer_list<std::pair<int, int>> bytes = {}) {
    // Zeros matter here: byte 19 stays 0 unless a case sets it, so a record is not taken for a
    // text override by accident.
    CalibrationBytes r{};
    r[0] = 254;
    r[2] = static_cast<std::uint8_t>(kind);
    // The high byte is needed for kinds above 255: 261 is stored as 5, 1 and would look like kind
    // 5 if only the low byte were written.
    r[3] = static_cast<std::uint8_t>(kind >> 8);
    // Applied last, so a pair may also replace the bytes set above. Values are cut to one byte.
    for (auto [offset, value] : bytes) r[offset] = static_cast<std::uint8_t>(value);
    return r;
}

// Works on its own copy of the record. At most 14 characters are copied, which leaves bytes 18 and
// 19 as the case set them; no ending zero is copied, so a shorter text relies on the zeros already
// in the record.
CalibrationBytes withText(CalibrationBytes r, const char* text) {
    std::memcpy(r.data() + 4, text, std::min<std::size_t>(std::strlen(text), 14));
    return r;
}

// One row: a label for the failure message, the input record and the whole expected line.
struct TextCase {
    const char* what;
    CalibrationBytes bytes;
    const char* text;
};

// Walks through the kinds on both sides of each boundary in the dispatch: 19 and 20, 49 and 50,
// 72's neighbour 73, and the excluded 53.
TEST(CalibrationText, RecordLines) {
    // Some rows pin an order of tests. Mode with byte 19 at 0xFF must still print ON, and kind 49
    // with byte 19 set must stay undecoded. Others pin arithmetic: flash byte 250 is looked up as
    // 250 + 16 = 266, shown as 10A in hex, and the backlight bytes 0x02, 0x01 make 2 + 256 = 258.
    // The blank list of the empty-mask row leaves two spaces in a row, which are part of the
    // expected text.
    const TextCase cases[] = {
        {"none", record(0), "CALIBRATE_NONE"},
        {"report list ignores byte 19", record(1, {{19, 3}}), "CALIBRATE_REPORT_LIST"},
        {"mode off", record(2, {{4, 0}}), "CALIBRATE_MODE is OFF"},
        {"mode on", record(2, {{4, 9}, {19, 0xFF}}), "CALIBRATE_MODE is ON"},
        {"bad checksums", record(3, {{4, 0x34}, {5, 0x12}, {6, 0xCD}, {7, 0xAB}}),
         "CALIBRATE_BAD: ROM checksum: 1234, Calculated Checksum: ABCD"},
        {"response success", record(4, {{4, 1}, {5, 4}}), "CALIBRATE_RESPONSE: Success"},
        {"response error", record(4, {{4, 0}, {5, 4}, {6, 3}}),
         "CALIBRATE_RESPONSE: Error 4 (CALIBRATE_FAIL_POINT_OUT_OF_RANGE), Flash Error: 3 "
         "(CALIBRATE_FLASH_FAIL_ERASE_WRERR)"},
        {"response unknown codes", record(4, {{4, 2}, {5, 200}, {6, 250}}),
         "CALIBRATE_RESPONSE: Error 200 (<UNKNOWN CALIBRATION ERROR: C8 (200)>), Flash Error: 250 "
         "(<UNKNOWN CALIBRATION ERROR: 10A (266)>)"},
        {"option value", record(5, {{4, 2}}), "CALIBRATE_EQUIPMENT_PRESENT: Auto-Detect"},
        {"unrecognized option", record(5, {{4, 7}}),
         "CALIBRATE_EQUIPMENT_PRESENT: <UNRECOGNIZED VALUE: 7>"},
        {"carb heat", record(9, {{4, 1}}), "CALIBRATE_LEGACY_NON_CARB_HEAT: No Carb Heat"},
        {"mfd options", record(10, {{4, 3}}), "CALIBRATE_MFD_OPTIONS: MFD_MODE_CONSOLE_ONLY"},
        {"fuel switch", record(15, {{4, 0}}), "CALIBRATE_FUEL_SWITCH_4WAY: FUEL_SWITCH_IS_3WAY_WITH_CUTOFF"},
        {"yoke", record(17, {{4, 2}}), "CALIBRATE_YOKE_DISABLED: <UNRECOGNIZED VALUE: 2>"},
        {"display backup", record(19, {{4, 2}}),
         "CALIBRATE_DISPLAY_BACKUP_MODE: G1000_DISPLAY_BACKUP_MOMENTARY"},
        {"set selector", record(16, {{4, 2}, {7, 5}}), "CALIBRATE_SET_SELECTOR: Current: 2, Max: 5"},
        {"factory defaults", record(18), "CALIBRATE_FACTORY_DEFAULTS"},
        {"override header", record(5, {{19, 3}}),
         "CALIBRATE_EQUIPMENT_PRESENT: Text Override Item count: 3"},
        {"override point", withText(record(5, {{19, 0xC2}, {18, 1}}), "ABCDEFGHIJKLMN"),
         "CALIBRATE_EQUIPMENT_PRESENT: Point 2 Part 1 Text: \"ABCDEFGHIJKLMN\""},
        {"override option", withText(record(7, {{19, 0x83}}), "Pedals"),
         "CALIBRATE_AILERON_TRIM_PRESENT: Option 3 Part 0 Text: \"Pedals\""},
        {"override of set selector", record(16, {{19, 1}}),
         "CALIBRATE_SET_SELECTOR: Text Override Item count: 1"},
        {"item text part", withText(record(61, {{19, 0xFF}, {18, 2}}), "Throttle"),
         "CALIBRATE_THROTTLE: Item Text Part 2: \"Throttle\""},
        {"item override header", record(61, {{19, 4}}), "CALIBRATE_THROTTLE: Text Override Item count: 4"},
        {"item count", record(61, {{4, 2}, {5, 3}, {6, 5}, {7, 0x2C}}),
         "CALIBRATE_THROTTLE: Item Count: 2 Type: CALIBRATE_TYPE_LIMITS_PLUS_CENTER, Point Count 5, "
         "Adc Bits: 2c (Bit 5 is 1, Size = 12 bits)"},
        {"item mask", record(50, {{5, 9}, {6, 2}, {7, 0xC0}, {8, 0x05}}),
         "CALIBRATE_ELEV_TRIM: for Item(s) 1, 3 Type: <UNKNOWN CALIBRATION TYPE: 09 (9)>, Point Count 2, "
         "Adc Bits: c0 (Signed, Cal Val, No bit 5, Size = 10 bits)"},
        {"item empty mask", record(65),
         "CALIBRATE_AILERONS: for Item(s)  Type: CALIBRATE_TYPE_LIMITS, Point Count 0, "
         "Adc Bits: 00 (No bit 5, Size = 10 bits)"},
        {"backlight item", record(67, {{4, 3}, {10, 0x02}, {11, 0x01}}),
         "CALIBRATE_BACKLIGHT_SCALING: Item #: 3, Current Value: 258"},
        {"backlight mask", record(67, {{8, 0x01}, {9, 0x80}, {10, 7}}),
         "CALIBRATE_BACKLIGHT_SCALING for Item(s) 1, 16: Current Value: 7"},
        {"backlight override", record(67, {{19, 2}}),
         "CALIBRATE_BACKLIGHT_SCALING: Text Override Item count: 2"},
        {"breakers", record(53, {{19, 3}}), "******** UNDECODED CALIBRATION DATA ***********"},
        {"kind 20", record(20), "******** UNDECODED CALIBRATION DATA ***********"},
        {"kind 49", record(49, {{19, 1}}), "******** UNDECODED CALIBRATION DATA ***********"},
        {"kind 73", record(73), "******** UNDECODED CALIBRATION DATA ***********"},
        {"kind 261 is not kind 5", record(261, {{4, 1}}), "******** UNDECODED CALIBRATION DATA ***********"},
    };
    for (const TextCase& c : cases) {
        // Adds the row's label to a failure, since all rows share one EXPECT line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calibrationInfoText(c.bytes), c.text);
    }
}

// The text renderer's callers size their line buffers for 237 characters.
TEST(CalibrationText, LongestDescriptorFitsTheLineBuffer) {
    // Each part is chosen for length: kind 70 has the longest item name, type 255 gives a fallback
    // longer than any type name, and 0xFF adds both flag words and a two-digit size. Byte 4 stays
    // 0 so that the mask is printed; with all 16 bits set the list alone takes 53 characters.
    const CalibrationBytes worst = record(70, {{5, 255}, {6, 255}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}});
    // An upper bound, not the exact length, so wording may change as long as the line still fits.
    EXPECT_LE(calibrationInfoText(worst).size(), 237u);
}

TEST(CalibrationText, TextPartEndsAtZeroOrAfterFourteenCharacters) {
    // The text ends early here, at the zero that follows "AB" in the record.
    CalibrationBytes r = withText(record(6, {{19, 0xFF}}), "AB");
    EXPECT_EQ(textOverrideText("L", r), "L: Item Text Part 0: \"AB\"");
    // Leaves no zero in the whole record, so only the limit of 14 can end the text. Bytes 18 and
    // 19 have to be set after the fill, which overwrites them as well.
    r.fill('x');
    // Bit 7 set and bit 6 clear make it an option, and the low four bits give number 5.
    r[19] = 0x85;
    r[18] = 4;
    EXPECT_EQ(textOverrideText("L", r), "L: Option 5 Part 4 Text: \"xxxxxxxxxxxxxx\"");
    EXPECT_EQ(textOverrideText("", record(6, {{19, 1}})), "<UNKNOWN>: Text Override Item count: 1");
}

TEST(CalibrationText, VocabularyNames) {
    // Takes codes at the ends of the three runs, 0-8, 16-21 and 48-52, and the first code after
    // each. The -1 case shows a negative code as eight hex digits beside its signed value.
    const std::pair<std::int32_t, const char*> results[] = {
        {0, "CALIBRATE_SUCCESS"},
        {8, "CALIBRATE_FAIL_MODE"},
        {9, "<UNKNOWN CALIBRATION ERROR: 09 (9)>"},
        {16, "CALIBRATE_FLASH_SUCCEEDED"},
        {21, "CALIBRATE_FLASH_FAIL_VERIFY"},
        {22, "<UNKNOWN CALIBRATION ERROR: 16 (22)>"},
        {48, "SOFTWARE_FAIL_FW_TIMEOUT"},
        {52, "SOFTWARE_FAIL_ITEM_ALREADY_SET"},
        {53, "<UNKNOWN CALIBRATION ERROR: 35 (53)>"},
        {-1, "<UNKNOWN CALIBRATION ERROR: FFFFFFFF (-1)>"},
    };
    for (auto [code, name] : results) {
        SCOPED_TRACE(code);
        EXPECT_EQ(calibrateResultName(code), name);
    }
    // Kinds 49 and 73 lie just outside the name table and 50 and 72 are its first and last
    // entries. 53 has a name here although its record prints as undecoded.
    EXPECT_EQ(calibrateItemName(49), "<UNKNOWN CALIBRATION ITEM: 31 (49)>");
    EXPECT_EQ(calibrateItemName(50), "CALIBRATE_ELEV_TRIM");
    EXPECT_EQ(calibrateItemName(53), "CALIBRATE_BREAKERS");
    EXPECT_EQ(calibrateItemName(72), "CALIBRATE_MISC_PARAMETERS");
    EXPECT_EQ(calibrateItemName(73), "<UNKNOWN CALIBRATION ITEM: 49 (73)>");
    EXPECT_EQ(calibrateTypeName(4), "CALIBRATE_TYPE_LIMITS_JOYSTICK");
    EXPECT_EQ(calibrateTypeName(5), "<UNKNOWN CALIBRATION TYPE: 05 (5)>");
}

TEST(CalibrationText, ConverterBitsAndBitLists) {
    // 0x20 has a size field of 0, which is read as 16. 0x1F has all five size bits set but bit 5
    // clear, so the field is ignored and 10 is printed.
    const std::pair<std::uint8_t, const char*> flags[] = {
        {0xC0, "c0 (Signed, Cal Val, No bit 5, Size = 10 bits)"},
        {0x2C, "2c (Bit 5 is 1, Size = 12 bits)"},
        {0x20, "20 (Bit 5 is 1, Size = 16 bits)"},
        {0xA0, "a0 (Signed, Bit 5 is 1, Size = 16 bits)"},
        {0x1F, "1f (No bit 5, Size = 10 bits)"},
    };
    for (auto [bits, text] : flags) EXPECT_EQ(formatFlagsText(bits), text);

    // An empty mask gives an empty string. 0x8001 sets the lowest and highest bits, showing that
    // counting starts at 1 and ends at 16.
    EXPECT_EQ(bitListText(0), "");
    EXPECT_EQ(bitListText(0x0005), "1, 3");
    EXPECT_EQ(bitListText(0x8001), "1, 16");
    EXPECT_EQ(bitListText(0xFFFF), "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16");
}

}  // namespace
}  // namespace axo
