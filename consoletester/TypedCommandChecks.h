#pragma once
// The checks and messages of typed commands that the console tester and the
// test GUI's protocol console share, so that both answer a line alike: a
// line holding a NUL character is refused whole; a device index too large
// for 32 bits is out of range; a raw command byte, a class or a selector
// outside its range, and a byte that is no number, refuse the command,
// judged by the token as typed (never by its low bits); any other number too
// large for 32 bits makes a command invalid; a raw command that went out
// says so; a device is named with its product id once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "consoletester/CommandTokenizer.h"
#include "hidcore/device/HidRecords.h"

namespace axo {

// "Line refused: it holds a NUL character." for a line that would run only
// up to its NUL; empty for any other line.
std::string lineRefusal(std::string_view line);
// "Line refused: it is longer than 201 characters." for a line longer than
// the reader takes (`limit` characters), which is refused whole.
std::string longLineRefusal(std::size_t limit);

// The token that names a device index: the second token of d, e, f and l,
// and of cmd when it is a decimal number; nullptr for any other command.
const CommandToken* indexToken(std::span<const CommandToken> tokens);
// That token when it is no number (a word, or spelt as a number too large
// for 32 bits), or nullptr: no index has it.
const CommandToken* unusableIndex(std::span<const CommandToken> tokens);

// "Index  3 is out of range (0 - 13)." with the highest index in use now;
// "Index  3 is out of range: no device is open." when none is (`lastIndex` -1).
std::string indexRangeText(std::string_view index, int lastIndex);
// The protocol console's form: "(0 - 13)", or "(no device is open)".
std::string deviceIndexRange(int lastIndex);

// The first token spelt as a number too large for 32 bits, or nullptr.
const CommandToken* overflowedToken(std::span<const CommandToken> tokens);

// " Invalid Command: " and the token's upper-cased text.
std::string invalidCommandText(const CommandToken& token);

// The number as typed for a decimal or hexadecimal token with digits
// (0xFFFFFF0A is 4294967050, not -246); none for any other token, a sign or
// "0x" alone included.
std::optional<long> typedNumber(const CommandToken& token);

// Why the command cannot run with its arguments as typed ("Byte -1 is out
// of range (0 - 255).", "Byte 12O is not a number (0 - 255).", "Class 300 is
// out of range (0 - 255).", "Selector 999999 is out of range (0 - 19).");
// empty when its arguments are fine. The device index is each program's own
// to check.
std::string argumentRefusal(std::span<const CommandToken> tokens);

// A raw HID command typed as cmd [slot] [byte0] ... [byte9].
struct TypedHidCommand {
    std::optional<int> slot;  // a decimal second token; none: every device
    std::array<std::uint8_t, kHidCommandSize> bytes{};
    std::size_t typedBytes = 0;  // how many bytes the line gave
    std::string refusal;  // non-empty: nothing is to be sent
};

// Each byte must be a number in 0-255, so that a mistyped one never sends
// another value. More than ten bytes refuse the command.
TypedHidCommand parseHidCommand(std::span<const CommandToken> tokens);

// The one line that tells where a raw command went: "Sent 8 0 1 0 128 to
// device 0", or why it did not. The bytes shown are those typed (all ten
// when none was).
std::string sentToDeviceText(const TypedHidCommand& command, int slot, bool taken);
// The same for a command to every device: how many of them took it.
std::string sentToEveryDeviceText(const TypedHidCommand& command, int taken, int devices);

// "Name (0xD014)": the model name showing the product id once.
std::string deviceNameWithId(int productId);

}  // namespace axo
