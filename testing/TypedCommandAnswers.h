#pragma once
// Typed command lines that the console tester and the test GUI's protocol
// console answer alike, with a device at index 0: the one line each answers
// and what goes to that device. The tests of both programs read this table.

#include <cstdint>
#include <string>
#include <vector>

namespace axo::testing {

struct TypedCommandAnswer {
    std::string line;
    std::string answer;
    std::vector<std::uint8_t> sent;  // the command that device 0 gets; empty: nothing is sent
};

inline const std::vector<TypedCommandAnswer>& typedCommandAnswers() {
    static const std::vector<TypedCommandAnswer> table = {
        // A number outside 0-255 is refused as typed, never cut to its low bits.
        {"cmd 2 0xFFFFFF0A 0 17 0 1", "Byte 4294967050 is out of range (0 - 255).", {}},
        {"cmd 2 0x10A 0 17 0 1", "Byte 266 is out of range (0 - 255).", {}},
        {"cmd 0 -300", "Byte -300 is out of range (0 - 255).", {}},
        {"cmd 0 -1", "Byte -1 is out of range (0 - 255).", {}},
        {"hidcmd 0x100", "Byte 256 is out of range (0 - 255).", {}},
        {"cmd 0 1 2 3 4 5 6 7 8 9 10 11 12", "Too many bytes (12): a command has at most 10.", {}},
        {"c 300", "Class 300 is out of range (0 - 255).", {}},
        {"class -1", "Class -1 is out of range (0 - 255).", {}},
        {"c x", "Class -3 is out of range (0 - 255).", {}},
        {"s 999999", "Selector 999999 is out of range (0 - 19).", {}},
        {"selector 20", "Selector 20 is out of range (0 - 19).", {}},
        {"s 0xFFFFFFFF", "Selector 4294967295 is out of range (0 - 19).", {}},
        // A mistyped byte sends nothing, to one device or to every device;
        // so does a line that a NUL would cut.
        {"cmd 0 8 0 1 0 128 junk", "Byte JUNK is not a number (0 - 255).", {}},
        {"cmd x 8", "Byte X is not a number (0 - 255).", {}},
        {std::string("cmd 0 1 2 3\0 4", 14), "Line refused: it holds a NUL character.", {}},
        // A command that went out says so.
        {"cmd 0 8 0 1 0 128", "Sent 8 0 1 0 128 to device 0", {8, 0, 1, 0, 128, 0, 0, 0, 0, 0}},
        {"cmd 0 7 +255 0x0", "Sent 7 255 0 to device 0", {7, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cmd 0 1 2 3 4 5 6 7 8 9 10", "Sent 1 2 3 4 5 6 7 8 9 10 to device 0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"cmd 0", "Sent 0 0 0 0 0 0 0 0 0 0 to device 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    return table;
}

}  // namespace axo::testing
