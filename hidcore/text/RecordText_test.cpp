/*
 * Checks the exact lines made from literal record bytes, then what the filters let through, and
 * last the joystick text. Most line tests are lists of cases that expectLines sends through
 * renderRecord, so the dispatch by class is tested along with each text. Other tests compare the
 * longest and many pseudo-random lines with the buffer sizes callers use, and check that joystick
 * fields past the record's end are dropped. Bytes a case does not list are expected to read as
 * zero.
 */
#include "hidcore/text/RecordText.h"

#include <gtest/gtest.h>

#include "testing/RecordBytes.h"

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

namespace axo {
namespace {


// A record with text copied in at an offset (no terminator is sent).
InputRecord withText(InputRecord r, std::size_t offset, const char* text) {
    // The length is cut to the room left, so a text that is too long fills the record and stops:
    // 17 letters at offset 4 of a 20-byte record lose the last one. The offset must not be larger
    // than the record, because the unsigned subtraction would wrap.
    std::memcpy(r.bytes.data() + offset, text, std::min(std::strlen(text), r.bytes.size() - offset));
    // The record came in by value, so the caller's bytes are unchanged and calls can be nested
    // inside a case list.
    return r;
}

// One input and its whole expected line. The comparison is exact, so blanks, letter case and
// punctuation are all part of what a case fixes.
struct LineCase {
    // Shown when a case fails; it has no part in the test itself.
    const char* what;
    InputRecord bytes;
    const char* line;
};

// Runs with filters in their default state, which must let all these records through. A class or
// sub-code without a decoder also has to return Rendered, since its "UNDECODED" line is a text of
// its own and not a rejection.
void expectLines(std::initializer_list<LineCase> cases) {
    const TextFilters all;
    for (const LineCase& c : cases) {
        // Adds the case name to each failure inside this pass of the loop; the line number alone
        // would be the same for all cases.
        SCOPED_TRACE(c.what);
        // New strings for each case, so a line left over from the case before cannot satisfy the
        // comparison.
        std::string hex, line;
        EXPECT_EQ(renderRecord(c.bytes, all, hex, line), RecordTextResult::Rendered);
        EXPECT_EQ(line, c.line);
    }
}

// Uses bytes with a leading zero, with letters and with the highest value, to fix two upper-case
// digits a byte. Class 4 has no decoder, so the record also shows that the hexadecimal text does
// not depend on decoding.
TEST(RecordText, HexTextIsEachByteAfterABlank) {
    std::string hex, line;
    const auto r = testing::recordOfBytes({4, 0x1F, 0xAB, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x7E});
    EXPECT_EQ(renderRecord(r, TextFilters(), hex, line), RecordTextResult::Rendered);
    EXPECT_EQ(hex, " 04 1F AB 00 FF 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 7E");
    // Twenty bytes at three characters each, the blank before the first one included.
    EXPECT_EQ(hex.size(), 60u);
    EXPECT_EQ(line, "*** UNDECODED DEVICE CLASS (4) ***");
}

// The format in byte 9 chooses the words after the value. For trims 0x21 gives curve parameters,
// 0x20 a single limit, 0x00 the default curve, and 0x2A an unknown type that reads NO CAL. The
// formats 0x41 to 0x46 give the calibration types, and 0x43 on a trim item shows that a
// calibration wins over the curve. Words are sent low byte first: 10 02 is 528 and E8 03 is 1000.
// The value is unsigned, so FF FF reads 65535.
TEST(RecordText, AnalogControlLines) {
    // class, selector, item (2), value (2), 3 unused, format, a, b, c, d (2 each)
    expectLines({
        {"trim curve parameters", testing::recordOfBytes({1, 0, 3, 0, 0x10, 0x02, 0, 0, 0, 0x21, 0x00, 0x04, 3, 0, 36, 0}),
         "CONTROLS_RUDDER_TRIM: selector: 0, value: 528, CURVE PARAMETERS adc_bits: 21 limit: 1024, "
         "exponent: 3, nullzone: 36"},
        {"trim single limit", testing::recordOfBytes({1, 0, 3, 0, 5, 0, 0, 0, 0, 0x20, 0xFF, 0x03}),
         "CONTROLS_RUDDER_TRIM: selector: 0, value: 5, SINGLE LIMIT adc_bits: 20 limit: 1023"},
        {"trim default curve", testing::recordOfBytes({1, 1, 2, 0, 7, 0, 0, 0, 0, 0x00}),
         "CONTROLS_AILERON_TRIM: selector: 1, value: 7, DEFAULT CURVE adc_bits: 00"},
        {"trim curve of another type", testing::recordOfBytes({1, 0, 2, 0, 0, 0, 0, 0, 0, 0x2A}),
         "CONTROLS_AILERON_TRIM: selector: 0, value: 0, NO CAL adc_bits: 2A"},
        {"no calibration", testing::recordOfBytes({1, 0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0x00}),
         "CONTROLS_ELEVATOR_TRIM: selector: 0, value: 65535, NO CAL adc_bits: 00"},
        {"resolution only", testing::recordOfBytes({1, 0, 13, 0, 0, 4, 0, 0, 0, 0x0C}),
         "CONTROLS_THROTTLES: selector: 0, value: 1024, NO CAL adc_bits: 0C"},
        {"single limit", testing::recordOfBytes({1, 2, 7, 0, 1, 0, 0, 0, 0, 0x41, 0xE8, 0x03}),
         "CONTROLS_FLAPS: selector: 2, value: 1, SINGLE LIMIT adc_bits: 41 limit: 1000"},
        {"min max", testing::recordOfBytes({1, 0, 7, 0, 1, 0, 0, 0, 0, 0x42, 10, 0, 20, 0}),
         "CONTROLS_FLAPS: selector: 0, value: 1, MIN MAX adc_bits: 42 min: 10, max: 20"},
        {"min max centre of a trim item", testing::recordOfBytes({1, 0, 3, 0, 0, 0, 0, 0, 0, 0x43, 100, 0, 0x84, 3, 0xF4, 1}),
         "CONTROLS_RUDDER_TRIM: selector: 0, value: 0, MIN MAX CENTER adc_bits: 43 min: 100, max: 900, "
         "center: 500"},
        {"turbo throttle", testing::recordOfBytes({1, 0, 13, 0, 0, 0, 0, 0, 0, 0x44, 1, 0, 2, 0, 3, 0, 4, 0}),
         "CONTROLS_THROTTLES: selector: 0, value: 0, TURBO THROTTLE adc_bits: 44 min: 1, max: 2, "
         "reverse: 3, low idle: 4"},
        {"null zone", testing::recordOfBytes({1, 0, 11, 0, 0, 0, 0, 0, 0, 0x45, 1, 0, 2, 0, 3, 0, 4, 0}),
         "CONTROLS_RUDDER: selector: 0, value: 0, MIN MAX CENTER NULL adc_bits: 45 min: 1, max: 2, "
         "lo center: 3, hi center: 4"},
        {"three-point turbo", testing::recordOfBytes({1, 0, 13, 0, 0, 0, 0, 0, 0, 0x46, 1, 0, 2, 0, 3, 0}),
         "CONTROLS_THROTTLES: selector: 0, value: 0, 3-POINT TURBO adc_bits: 46 min: 1, max: 2, "
         "transition: 3"},
        {"calibration without a type", testing::recordOfBytes({1, 0, 7, 0, 0, 0, 0, 0, 0, 0x40}),
         "CONTROLS_FLAPS: selector: 0, value: 0, NO CAL adc_bits: 40"},
        {"unknown item", testing::recordOfBytes({1, 0, 200, 0, 0, 0, 0, 0, 0, 0x00}),
         "<UNKNOWN ANALOG CONTROL: C8 (200)>: selector: 0, value: 0, NO CAL adc_bits: 00"},
    });
}

// Which flags bring row and column differs by class: 0x01 does so for a switch, while an encoder
// or a breaker with 0x01 keeps the short form and needs 0x03 or 0x02 in these cases. Where the
// short form is expected, bytes 10 and 11 are often filled, to show that they are ignored. The
// values 0xAA and 0xAC fix the letter case of the switch flags, lower in the long form and upper
// in the short one. Encoder byte 4 is signed, so 0xFF is -1 and 0x80 is -128.
TEST(RecordText, SwitchingItemLines) {
    // class, selector, item (2), value, extra, 3 unused, flags, row, column
    expectLines({
        {"switch with row and column", testing::recordOfBytes({2, 1, 10, 0, 1, 0, 0, 0, 0, 0x01, 4, 7}),
         "SWITCH_ENGINE_MASTER: selector: 1, value: 1, flags: 01 row: 4, col: 7"},
        {"switch row form is lower-case", testing::recordOfBytes({2, 1, 10, 0, 1, 0, 0, 0, 0, 0xAA, 4, 7}),
         "SWITCH_ENGINE_MASTER: selector: 1, value: 1, flags: aa row: 4, col: 7"},
        {"switch short form", testing::recordOfBytes({2, 1, 10, 0, 1, 0, 0, 0, 0, 0x04, 4, 7}),
         "SWITCH_ENGINE_MASTER: selector: 1, value: 1, flags: 04"},
        {"switch short form is upper-case", testing::recordOfBytes({2, 0, 11, 0, 0xFF, 0, 0, 0, 0, 0xAC}),
         "SWITCH_FLAPS: selector: 0, value: 255, flags: AC"},
        {"unknown switch", testing::recordOfBytes({2, 0, 0xF4, 0x01, 0}),
         "<UNKNOWN DIGITAL CONTROL: 1F4 (500)>: selector: 0, value: 0, flags: 00"},
        {"encoder step back", testing::recordOfBytes({3, 0, 4, 0, 0xFF}), "ENCODER_HDG: Selector: 0, flags: 00, value: -1"},
        {"encoder with row and column", testing::recordOfBytes({3, 2, 4, 0, 5, 0, 0, 0, 0, 0x03, 1, 2}),
         "ENCODER_HDG: Selector: 2, flags: 03, value: 5 row: 1, col: 2"},
        {"encoder second counter", testing::recordOfBytes({3, 2, 4, 0, 0x80, 0, 0, 0, 0, 0x01, 1, 2}),
         "ENCODER_HDG: Selector: 2, flags: 01, value: -128"},
        {"breaker with row and column", testing::recordOfBytes({10, 0, 1, 0, 1, 0, 0, 0, 0, 0x02, 3, 4}),
         "CB_EBUS1: Selector: 0, value: 1, flags: 02 row: 3, col: 4"},
        {"breaker short form", testing::recordOfBytes({10, 3, 1, 0, 0, 0, 0, 0, 0, 0x01, 3, 4}),
         "CB_EBUS1: Selector: 3, value: 0, flags: 01"},
    });
}

// Calibration texts get their prefix from decodedLine, which is why they are tested through
// renderRecord. Class 6 is decoded when a supported report announces it, but as the class of a
// record it has no decoder and prints its number, as classes 0 and 253 do.
TEST(RecordText, OtherClassLines) {
    expectLines({
        {"calibration", testing::recordOfBytes({254, 0, 0, 0}), "Calibration Info: CALIBRATE_NONE"},
        {"calibration mode", testing::recordOfBytes({254, 0, 2, 0, 1}), "Calibration Info: CALIBRATE_MODE is ON"},
        {"class 0", testing::recordOfBytes({0, 0}), "*** UNDECODED DEVICE CLASS (0) ***"},
        {"output class", testing::recordOfBytes({6, 0, 1, 0}), "*** UNDECODED DEVICE CLASS (6) ***"},
        {"class 253", testing::recordOfBytes({253}), "*** UNDECODED DEVICE CLASS (253) ***"},
    });
}

// Covers the sub-codes 1 to 36 except 13, which has its own test, and then 0, 37 and 255: an empty
// row, the first number past the table and the highest a byte can hold. Button cases use 0, 1 and
// 9 to show that any non-zero byte reads as pressed. A 17-letter vendor name touches the index
// byte 200 behind it and must not run into it. A version whose letter is zero ends after a blank,
// and its text "rc1" does not appear.
TEST(RecordText, MetadataLines) {
    expectLines({
        {"format version", testing::recordOfBytes({255, 1, 0x34, 0x12}), "Device data format version: 4660"},
        {"full report", testing::recordOfBytes({255, 2}), "Full report completed."},
        {"trim preset", testing::recordOfBytes({255, 3}), "METADATA_TRIM_CONTROL_PRESET"},
        {"trim limits", testing::recordOfBytes({255, 4, 1, 0, 0xE8, 0x03, 10, 0, 20, 0, 2}),
         "METADATA_TRIM_CONTROL_LIMITS for Aileron Trim: min: 1, max: 1000, T/O min: 10, T/O max: 20"},
        {"trim limits of an unknown trim", testing::recordOfBytes({255, 4, 0, 0, 0, 0, 0, 0, 0, 0, 9}),
         "METADATA_TRIM_CONTROL_LIMITS for <UNKNOWN TRIM>: min: 0, max: 0, T/O min: 0, T/O max: 0"},
        {"flow stop", testing::recordOfBytes({255, 5, 1}), "METADATA_FLOW_CONTROL: Shut up!!"},
        {"flow go", testing::recordOfBytes({255, 5, 2}), "METADATA_FLOW_CONTROL: Keep talking."},
        {"debug", testing::recordOfBytes({255, 6}), "METADATA_DEBUG"},
        {"blank", testing::recordOfBytes({255, 7}), "METADATA_BLANK_DEVICE"},
        {"re-initialize", testing::recordOfBytes({255, 8}), "METADATA_RE_INITIALIZE"},
        {"firmware date", testing::recordOfBytes({255, 9, 0x01, 0xD0, 2, 0xE8, 0x07, 12, 31}),
         "===> Turbo Master Panel 0xD001 firmware date: Format 2, 12/31/2024"},
        {"firmware version", testing::recordOfBytes({255, 10, 0x01, 0xD0, 2, 1, 5, 'B'}),
         "***> Turbo Master Panel 0xd001 firmware version: Format 2, 1.05"},
        {"firmware version with text",
         withText(testing::recordOfBytes({255, 10, 0x00, 0xEE, 3, 2, 17, 'C'}), 8, "Build 123456"),
         "***> <UNKNOWN DEVICE> 0xee00 firmware version: Format 3, 2.17 C (43) \"Build 123456\""},
        {"firmware version with short text", withText(testing::recordOfBytes({255, 10, 0x01, 0xD0, 3, 1, 0, 'a'}), 8, "rc1"),
         "***> Turbo Master Panel 0xd001 firmware version: Format 3, 1.00 a (61) \"rc1\""},
        {"firmware version with no letter", withText(testing::recordOfBytes({255, 10, 0x01, 0xD0, 3, 1, 0, 0}), 8, "rc1"),
         "***> Turbo Master Panel 0xd001 firmware version: Format 3, 1.00 "},
        {"unknown command", testing::recordOfBytes({255, 11}), "METADATA_UNKNOWN_COMMAND"},
        {"test", testing::recordOfBytes({255, 12}), "METADATA_TEST_DEVICE"},
        {"pedals added", testing::recordOfBytes({255, 14, 0, 1}), "METADATA_EQUIP_ADDED_REMOVED: Rudder Pedals (0) Added (1)"},
        {"pedals removed", testing::recordOfBytes({255, 14, 0, 0}),
         "METADATA_EQUIP_ADDED_REMOVED: Rudder Pedals (0) Removed (0)"},
        {"unknown equipment", testing::recordOfBytes({255, 14, 3, 7}),
         "METADATA_EQUIP_ADDED_REMOVED: Unknown item (3) Unknown (7)"},
        {"bootloader", testing::recordOfBytes({255, 15}), "METADATA_INVOKE_BOOTLOADER"},
        {"ping", testing::recordOfBytes({255, 16}), "METADATA_PING"},
        {"trim time", testing::recordOfBytes({255, 17, 0x10, 0x27, 0xC4, 0x09, 1}),
         "METADATA_TRIM_CONTROL_TIME for Rudder Trim: switch: 10000, AP servo: 2500"},
        {"trim sensitivity", testing::recordOfBytes({255, 18, 0xFA, 0, 0}),
         "METADATA_TRIM_CONTROL_SENSITIVITY for Elevator Trim: hand turns * 100: 250"},
        {"takeoff range", testing::recordOfBytes({255, 19, 100, 0, 200, 0}),
         "METADATA_ELEVATOR_TAKEOFF_RANGE: T/O min: 100, T/O max: 200"},
        {"selector", testing::recordOfBytes({255, 20, 3}), "METADATA_DEVICE_SELECTOR: Device selector: 3"},
        {"power pressed", testing::recordOfBytes({255, 21, 1}), "METADATA_MONITOR_TOGGLE_ONOFF: Monitor soft power button pressed"},
        {"source released", testing::recordOfBytes({255, 22, 0}),
         "METADATA_MONITOR_TOGGLE_SOURCE_SELECT: Monitor source button released"},
        {"menu", testing::recordOfBytes({255, 23, 9}), "METADATA_MONITOR_MENU_SELECT: Monitor menu button pressed"},
        {"up or left", testing::recordOfBytes({255, 24, 0}), "METADATA_MONITOR_UP_OR_LT: Monitor up/left button released"},
        {"down or right", testing::recordOfBytes({255, 25, 1}), "METADATA_MONITOR_DN_OR_RT: Monitor down/right button pressed"},
        {"reflect", testing::recordOfBytes({255, 26}), "METADATA_REFLECT_COMMANDS: not implemented"},
        {"vendor name", withText(testing::recordOfBytes({255, 27}), 2, "AXO Avionics"),
         "METADATA_VENDOR_NAME: Vendor name: AXO Avionics; text index 0"},
        {"vendor name filling its field",
         withText(testing::recordOfBytes({255, 27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}), 2,
                  "ABCDEFGHIJKLMNOPQ"),
         "METADATA_VENDOR_NAME: Vendor name: ABCDEFGHIJKLMNOPQ; text index 200"},
        {"up", testing::recordOfBytes({255, 28, 1}), "METADATA_MONITOR_UP: Monitor up button pressed"},
        {"down", testing::recordOfBytes({255, 29, 0}), "METADATA_MONITOR_DN: Monitor down button released"},
        {"left", testing::recordOfBytes({255, 30, 1}), "METADATA_MONITOR_LT: Monitor left button pressed"},
        {"right", testing::recordOfBytes({255, 31, 0}), "METADATA_MONITOR_RT: Monitor right button released"},
        {"lamp test on", testing::recordOfBytes({255, 32, 2}), "METADATA_LAMP_TEST: Lamp Test on"},
        {"lamp test off", testing::recordOfBytes({255, 32, 0}), "METADATA_LAMP_TEST: Lamp Test off"},
        {"exit", testing::recordOfBytes({255, 33, 1}), "METADATA_MONITOR_EXIT: Monitor exit button pressed"},
        {"layout", withText(testing::recordOfBytes({255, 34, 0x1B, 200}), 4, "G1000 PFD LAYOUTX"),
         "METADATA_LAYOUT_SELECTION: 1b (200) G1000 PFD LAYOUT"},
        {"auto", testing::recordOfBytes({255, 35, 0}), "METADATA_MONITOR_AUTO: Monitor auto button released"},
        {"debug messages", testing::recordOfBytes({255, 36}), "METADATA_DEBUG_MESSAGES: Debug of AXO Messages -- more to be added!"},
        {"sub-code 0", testing::recordOfBytes({255, 0}), "*** UNDECODED METADATA  (0) ***"},
        {"sub-code 37", testing::recordOfBytes({255, 37}), "*** UNDECODED METADATA  (37) ***"},
        {"sub-code 255", testing::recordOfBytes({255, 255}), "*** UNDECODED METADATA  (255) ***"},
    });
}

// Bytes 6 to 8 change meaning with the announced class: row, column and cluster for an
// annunciator, the state for a breaker, the trim or device for an action. For a switch they are
// ignored, so the two 9s leave value 0. An indicator at selector 1 takes the long form although
// row and column are 0. Action 0x100 has a zero low byte and must still be treated as beyond the
// table, which fails if the number is cut to eight bits.
TEST(RecordText, SupportedReportLines) {
    // 255, 13, announced class, selector, item (2), bytes 6-15 by class
    expectLines({
        {"switch", testing::recordOfBytes({255, 13, 2, 3, 10, 0, 9, 9}),
         "Supported Report: SWITCH_ENGINE_MASTER: selector: 3, value: 0, flags: 00"},
        {"encoder", testing::recordOfBytes({255, 13, 3, 1, 4, 0}), "Supported Report: ENCODER_HDG: Selector: 1, flags: 00, value: 0"},
        {"annunciator at no place", testing::recordOfBytes({255, 13, 6, 0, 5, 0}),
         "Supported Report: ANN_CABIN_DOOR_OPEN: selector: 0"},
        {"annunciator at a place", testing::recordOfBytes({255, 13, 6, 0, 5, 0, 2, 3, 4}),
         "Supported Report: ANN_CABIN_DOOR_OPEN: selector: 0: row: 2: col: 3: cluster: 4"},
        {"indicator of a selector", testing::recordOfBytes({255, 13, 7, 1, 2, 0, 0, 0, 6}),
         "Supported Report: INDICATOR_ELEVATOR_TRIM: selector: 1: row: 0: col: 0: cluster: 6"},
        {"illuminator", testing::recordOfBytes({255, 13, 8, 2, 1, 0, 5, 5}), "Supported Report: ILLUMINATOR_BACKLIGHT: selector: 2"},
        {"actuator", testing::recordOfBytes({255, 13, 9, 0, 1, 0}), "Supported Report: ACTUATOR_PITCH_TRIM_CONTROL: selector: 0"},
        {"breaker", testing::recordOfBytes({255, 13, 10, 1, 1, 0, 1}),
         "Supported Report: CB_EBUS1: Selector: 1, value: 1, flags: 00"},
        {"analog display", testing::recordOfBytes({255, 13, 11, 0, 2, 0, 0, 0, 0x00, 0xFC, 0xFF, 0xFF, 0x00, 0x04, 0, 0}),
         "Supported Report: ANALOG_DISPLAY_VSI: selector: 0, min: -1024, max: 1024"},
        {"digital display", testing::recordOfBytes({255, 13, 12, 4, 1, 0}),
         "Supported Report: DIGITAL_DISPLAY_COM1_LEFT: selector: 4"},
        {"analog control", testing::recordOfBytes({255, 13, 1, 2, 7, 0}),
         "*** Supported Report for class 0x1, selector 0x2, and type 0x7"},
        {"class 13", testing::recordOfBytes({255, 13, 13, 0x14, 0x34, 0x12}),
         "*** Supported Report for class 0xd, selector 0x14, and type 0x1234"},
        {"trim preset", testing::recordOfBytes({255, 13, 255, 0, 3, 0, 1}), "Supported Action: Trim Preset for Rudder Trim"},
        {"blank", testing::recordOfBytes({255, 13, 255, 2, 7, 0, 4}), "Supported Action: DME selector 2 supports BLANK_DEVICE."},
        {"blank all", testing::recordOfBytes({255, 13, 255, 0, 7, 0, 14}),
         "Supported Action: BLANK ALL selector 0 supports BLANK_DEVICE."},
        {"test", testing::recordOfBytes({255, 13, 255, 1, 12, 0, 9}),
         "Supported Action: AUDIO PANEL selector 1 supports TEST_DEVICE."},
        {"unknown test target", testing::recordOfBytes({255, 13, 255, 1, 12, 0, 15}),
         "Supported Action: <UNKNOWN Test Device: 0F (15)> selector 1 supports TEST_DEVICE."},
        {"ping", testing::recordOfBytes({255, 13, 255, 0, 16, 0}), "Supported Action: PING"},
        {"trim time", testing::recordOfBytes({255, 13, 255, 0, 17, 0, 0}), "Supported Action: Trim Travel Time for Elevator Trim"},
        {"trim sensitivity", testing::recordOfBytes({255, 13, 255, 0, 18, 0, 2}),
         "Supported Action: Trim Sensitivity for Aileron Trim"},
        {"takeoff range", testing::recordOfBytes({255, 13, 255, 0, 19, 0}), "Supported Action: Elevator Trim Takeoff Range"},
        {"monitor power", testing::recordOfBytes({255, 13, 255, 0, 21, 0}), "Supported Action: METADATA_MONITOR_TOGGLE_ONOFF"},
        {"monitor down or right", testing::recordOfBytes({255, 13, 255, 0, 25, 0}), "Supported Action: METADATA_MONITOR_DN_OR_RT"},
        {"monitor right", testing::recordOfBytes({255, 13, 255, 0, 31, 0}), "Supported Action: METADATA_MONITOR_RT"},
        {"lamp test", testing::recordOfBytes({255, 13, 255, 0, 32, 0}), "Supported Action: METADATA_LAMP_TEST"},
        {"monitor exit", testing::recordOfBytes({255, 13, 255, 0, 33, 0}), "Supported Action: METADATA_MONITOR_EXIT"},
        {"layout", testing::recordOfBytes({255, 13, 255, 0, 34, 0}), "Supported Action: LAYOUT_SELECTION"},
        {"monitor auto", testing::recordOfBytes({255, 13, 255, 0, 35, 0}), "Supported Action: MONITOR_AUTO"},
        {"debug messages", testing::recordOfBytes({255, 13, 255, 0, 36, 0}), "Supported Action: DEBUG_MESSAGES"},
        {"unsupported action", testing::recordOfBytes({255, 13, 255, 3, 20, 0, 6}),
         "*** Supported Action  for device 0x6, selector 0x3, and action 0x14"},
        {"action beyond the table", testing::recordOfBytes({255, 13, 255, 0, 0x00, 0x01, 0}),
         "*** Supported Action  for device 0x0, selector 0x0, and action 0x100"},
    });
}

TEST(RecordText, LinesFitTheirCallerBuffers) {
    const TextFilters all;
    std::string hex, line;
    // Renders into the two shared strings and returns the length of the line, so the checks after
    // a call can still look at the texts of that same record.
    const auto lengthOf = [&](const InputRecord& r) {
        renderRecord(r, all, hex, line);
        // Strictly less, because the buffer size counts a terminator and size() does not. The line
        // lengths below are compared in the same way.
        EXPECT_LT(hex.size(), kInputHexTextSize);
        return line.size();
    };
    // The longest lines: a calibration descriptor of all 16 items with no
    // known type, and a text firmware version of the longest model name.
    EXPECT_EQ(lengthOf(testing::recordOfBytes({254, 0, 70, 0, 0, 0xFF, 0xFF, 0xE0, 0xFF, 0xFF})) + 1,
              kRecordLineSize);
    // Both version numbers are 255 and the text fills the last 12 bytes of the record, which makes
    // each variable part as long as it can be for this format.
    EXPECT_LT(lengthOf(withText(testing::recordOfBytes({255, 10, 0x20, 0xD0, 3, 255, 255, 'x'}), 8, "ABCDEFGHIJKL")),
              kRecordLineSize);

    // The fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(20240229);
    for (int n = 0; n < 100000; ++n) {
        InputRecord r;
        for (auto& byte : r.bytes) byte = static_cast<std::uint8_t>(random());
        if (n % 2 == 0) r.bytes[0] = static_cast<std::uint8_t>(250 + n % 6);  // calibration and metadata often
        if (n % 4 == 0) r.bytes[3] = 0;  // ids and kinds in their tables
        // An ASSERT ends the test at the first bad record, where an EXPECT could report thousands.
        // The hexadecimal text in the message is enough to turn that record into a case of its
        // own.
        ASSERT_LT(lengthOf(r), kRecordLineSize) << hex;
        // A std::string can hold a zero in its middle, but a C caller would see the line end
        // there. Raw bytes that reach a line must therefore not bring one in.
        ASSERT_EQ(line.find('\0'), std::string::npos) << hex;
    }
}

// ---------------------------------------------------------------------------
// Filters

struct FilterCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. It changes a filter
    // set that is otherwise in its default state.
    void (*choose)(TextFilters&);
    InputRecord bytes;
    // Also decides which checks on the two strings follow, as each result promises something
    // different about them.
    RecordTextResult result;
};

// The class and selector filters answer Skipped; item, calibration and metadata filters answer
// Rejected. The selector filter looks at byte 1 in metadata too, so selector 2 lets sub-code 2
// pass and skips 3. Supported reports are tested by the item they announce: digital control 10
// passes filter 10 and fails filter 11. An announced action has no such filter, and neither does a
// direct record of class 6.
TEST(RecordText, FiltersDecideWhatIsWritten) {
    const FilterCase cases[] = {
        {"class outside the class filter", [](TextFilters& f) { f.setClassFilter(2); }, testing::recordOfBytes({3, 0, 4, 0}),
         RecordTextResult::Skipped},
        {"class inside the class filter", [](TextFilters& f) { f.setClassFilter(3); }, testing::recordOfBytes({3, 0, 4, 0}),
         RecordTextResult::Rendered},
        {"selector 2 only: sub-code 2 passes", [](TextFilters& f) { f.selectors.set(2); }, testing::recordOfBytes({255, 2}),
         RecordTextResult::Rendered},
        {"selector 2 only: sub-code 3 is skipped", [](TextFilters& f) { f.selectors.set(2); }, testing::recordOfBytes({255, 3}),
         RecordTextResult::Skipped},
        {"selector 20 only passes while all", [](TextFilters& f) { f.selectors.set(1); }, testing::recordOfBytes({2, 20, 1, 0}),
         RecordTextResult::Skipped},
        {"digital control outside its filter", [](TextFilters& f) { f.digitalControls.set(11); },
         testing::recordOfBytes({2, 0, 10, 0}), RecordTextResult::Rejected},
        {"analog control outside its filter", [](TextFilters& f) { f.analogControls.set(4); }, testing::recordOfBytes({1, 0, 3, 0}),
         RecordTextResult::Rejected},
        {"encoder outside its filter", [](TextFilters& f) { f.encoders.set(5); }, testing::recordOfBytes({3, 0, 4, 0}),
         RecordTextResult::Rejected},
        {"breaker outside its filter", [](TextFilters& f) { f.circuitBreakers.set(2); }, testing::recordOfBytes({10, 0, 1, 0}),
         RecordTextResult::Rejected},
        {"calibration kind outside its filter", [](TextFilters& f) { f.calibration.set(5); },
         testing::recordOfBytes({254, 0, 2, 0}), RecordTextResult::Rejected},
        {"metadata 13 only: a full report is rejected", [](TextFilters& f) { f.metadata.set(13); },
         testing::recordOfBytes({255, 2}), RecordTextResult::Rejected},
        {"metadata 13 only: a supported report passes", [](TextFilters& f) { f.metadata.set(13); },
         testing::recordOfBytes({255, 13, 255, 0, 16, 0}), RecordTextResult::Rendered},
        {"announced digital control 10 of filter 10", [](TextFilters& f) { f.digitalControls.set(10); },
         testing::recordOfBytes({255, 13, 2, 3, 10, 0}), RecordTextResult::Rendered},
        {"announced digital control 10 of filter 11", [](TextFilters& f) { f.digitalControls.set(11); },
         testing::recordOfBytes({255, 13, 2, 3, 10, 0}), RecordTextResult::Rejected},
        {"announced annunciator outside its filter", [](TextFilters& f) { f.annunciators.set(6); },
         testing::recordOfBytes({255, 13, 6, 0, 5, 0}), RecordTextResult::Rejected},
        {"announced analog display outside its filter", [](TextFilters& f) { f.analogDisplays.set(1); },
         testing::recordOfBytes({255, 13, 11, 0, 2, 0}), RecordTextResult::Rejected},
        {"supported actions have no item filter", [](TextFilters& f) { f.digitalControls.set(11); },
         testing::recordOfBytes({255, 13, 255, 0, 16, 0}), RecordTextResult::Rendered},
        {"other classes have no item filter", [](TextFilters& f) { f.annunciators.set(6); }, testing::recordOfBytes({6, 0, 5, 0}),
         RecordTextResult::Rendered},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new set for each case, so that filters chosen earlier do not add up.
        TextFilters filters;
        c.choose(filters);
        // The old contents are markers: without them a skipped record that cleared the strings
        // would look the same as one that left them alone.
        std::string hex = "old hex", line = "old line";
        EXPECT_EQ(renderRecord(c.bytes, filters, hex, line), c.result);
        // Switches on the expected result, so when renderRecord answers something else the texts
        // are still held to what the case asked for.
        switch (c.result) {
            case RecordTextResult::Skipped:
                // A caller may keep showing the last record while others are filtered out, which
                // works as long as neither string is written.
                EXPECT_EQ(hex, "old hex");
                EXPECT_EQ(line, "old line");
                break;
            case RecordTextResult::Rejected:
                // The bytes are written even though a filter said no; just the readable line falls
                // back to the placeholder.
                EXPECT_EQ(hex, hexText(c.bytes.bytes));
                EXPECT_EQ(line, kUndecodedRecordLine);
                break;
            case RecordTextResult::Rendered:
                EXPECT_EQ(hex, hexText(c.bytes.bytes));
                // Not equal is enough here, as the exact lines are fixed by the tests above. Class
                // 6 passes too: its line names the class and is not the placeholder.
                EXPECT_NE(line, kUndecodedRecordLine);
                break;
        }
    }
}

// ---------------------------------------------------------------------------
// Joystick text

JoystickRecord joystick(std::initializer_list<int> bytes) {
    // Bytes not listed keep the record's initial value, and the button tests below expect that to
    // be zero.
    JoystickRecord r;
    std::size_t at = 0;
    // at() throws when a list is longer than the record, so a mistake in a case shows at once and
    // does not write past the end.
    for (int byte : bytes) r.bytes.at(at++) = static_cast<std::uint8_t>(byte);
    return r;
}

// Beside the bytes a case gives the layout, since the record itself does not say how many axes and
// buttons it holds or how wide an axis is.
struct JoystickCase {
    const char* what;
    JoystickRecord bytes;
    int axisCount, axisSize, buttonCount;
    std::string text;
};

// Fixes the value widths of 3, 5 and 10 characters, the groups of four axes and eight buttons, and
// the place where the buttons begin. Three 16-bit axes end at byte 6, where 0x05 sets B001 and
// B003, and 0x09 in the next byte sets B009 and B012. Four-byte axes are signed, so FB FF FF FF is
// -5. With size 3 the values are read from bytes 0-1 and 2-3, but the button comes from byte 6,
// which is 2 times 3.
TEST(RecordText, JoystickLines) {
    const JoystickCase cases[] = {
        {"three 16-bit axes and twelve buttons", joystick({0x23, 0x01, 0xFF, 0xFF, 0, 0, 0x05, 0x09}), 3, 2, 12,
         "   Axis  1: 291  "
         " Axis  2: 65535"
         " Axis  3: 0    "
         "   B001: 1 B002: 0 B003: 1 B004: 0 B005: 0 B006: 0 B007: 0 B008: 0"
         "   B009: 1 B010: 0 B011: 0 B012: 1"},
        {"five byte axes start a second group of four", joystick({1, 2, 3, 4, 255}), 5, 1, 0,
         "   Axis  1: 1  "
         " Axis  2: 2  "
         " Axis  3: 3  "
         " Axis  4: 4  "
         "   Axis  5: 255"},
        {"signed 32-bit axes", joystick({0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0xCA, 0x9A, 0x3B, 0x01}), 2, 4, 1,
         "   Axis  1: -5        "
         " Axis  2: 1000000000"
         "   B001: 1"},
        {"another axis size reads 16 bits and advances 2", joystick({0x34, 0x12, 0x78, 0x56, 0, 0, 0x01}), 2, 3, 1,
         "   Axis  1: 4660 "
         " Axis  2: 22136"
         "   B001: 1"},
        {"neither axes nor buttons", joystick({1, 2, 3}), 0, 2, 0, ""},
    };
    for (const JoystickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Trailing blanks are part of the comparison, because the padding of the last axis is kept
        // when no buttons follow.
        EXPECT_EQ(joystickText(c.bytes, c.axisCount, c.axisSize, c.buttonCount), c.text);
    }
}

TEST(RecordText, JoystickFieldsBeyondTheRecordAreLeftOut) {
    // Just the first byte is set, so B001 reads 1 while a button far into the record reads 0.
    const JoystickRecord r = joystick({0xFF});

    // The record has 40 bytes, room for ten of the twelve axes. The buttons would begin at byte 48
    // by the layout and so none are written.
    const std::string axes = joystickText(r, 12, 4, 8);  // 48 bytes of axes
    EXPECT_NE(axes.find("Axis 10: "), std::string::npos);
    EXPECT_EQ(axes.find("Axis 11"), std::string::npos);
    // The axis text has no capital B, so finding none proves that no button was written.
    EXPECT_EQ(axes.find('B'), std::string::npos);

    // With no axes the buttons start at byte 0, and the count of 400 is cut by the record's length
    // alone.
    const std::string buttons = joystickText(r, 0, 2, 400);  // 40 bytes hold 320 buttons
    EXPECT_EQ(buttons.substr(0, 10), "   B001: 1");
    // The leading blank is a single one here, as B320 is the last of its group of eight and not
    // the first.
    EXPECT_NE(buttons.find(" B320: 0"), std::string::npos);
    EXPECT_EQ(buttons.find("B321"), std::string::npos);

    // The layout leaves byte 39 free. Asking for 16 buttons gives the same text as 8, so the
    // output stops between bytes and does not repeat or invent bits.
    EXPECT_EQ(joystickText(r, 39, 1, 16), joystickText(r, 39, 1, 8));  // one byte left: eight buttons
    // Negative numbers behave like 0. The product of -3 and -1 must not turn into a button offset
    // of 3, and the negative button count writes nothing.
    EXPECT_EQ(joystickText(r, -3, -1, -5), "");
    EXPECT_EQ(hexText(r.bytes).size() + 1, kJoystickHexTextSize);
}

// Goes through axis counts from 0 to 40 at each width read in its own way, so the record is split
// between axes and buttons at many places. With no axes, each byte gives one button of 10
// characters and seven of 8, which is 66, and 40 bytes make 2640.
TEST(RecordText, JoystickLinesFitTheirCallerBuffer) {
    JoystickRecord r;
    // All bits set gives the longest 1-byte and 2-byte values, 255 and 65535. A 4-byte axis reads
    // -1 and is padded to 10 characters.
    r.bytes.fill(0xFF);
    for (int axisSize : {1, 2, 4}) {
        for (int axisCount = 0; axisCount <= 40; ++axisCount) {
            SCOPED_TRACE(std::to_string(axisCount) + " axes of " + std::to_string(axisSize));
            // The 1000 buttons asked for are more than the 320 the record can hold, so the
            // record's end and not the count limits the text. Strictly less again leaves room for
            // the terminator.
            EXPECT_LT(joystickText(r, axisCount, axisSize, 1000).size(), kJoystickLineSize);
        }
    }
}

}  // namespace
}  // namespace axo
