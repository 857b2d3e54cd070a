#pragma once
// The checks and messages of typed commands that the console tester and the
// test GUI's protocol console share, so that both answer a line alike: a
// number too large for 32 bits makes a command invalid; a raw command byte,
// a class or a selector outside its range refuses the command, judged by the
// number as typed (never by its low bits); a raw command that went out says
// so; a device is named with its product id once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "consoletester/CommandTokenizer.h"
#include "hidcore/device/HidRecords.h"

namespace axo {

// The first token spelt as a number too large for 32 bits, or nullptr.
const CommandToken* overflowedToken(std::span<const CommandToken> tokens);

// " Invalid Command: " and the token's upper-cased text.
std::string invalidCommandText(const CommandToken& token);

// The number as typed for a decimal or hexadecimal token (0xFFFFFF0A is
// 4294967050, not -246); none for any other token.
std::optional<long> typedNumber(const CommandToken& token);

// Why the command cannot run with its arguments as typed ("Byte -1 is out
// of range (0 - 255).", "Class 300 is out of range (0 - 255).", "Selector
// 999999 is out of range (0 - 19)."); empty when its arguments are fine. The
// device index is each program's own to check.
std::string argumentRefusal(std::span<const CommandToken> tokens);

// A raw HID command typed as cmd [slot] [byte0] ... [byte9].
struct TypedHidCommand {
    std::optional<int> slot;  // a decimal second token; none: every device
    std::array<std::uint8_t, kHidCommandSize> bytes{};
    std::size_t typedBytes = 0;  // how many bytes the line gave
    std::string refusal;  // non-empty: nothing is to be sent
};

// A number token gives its value, refused outside 0-255; a token that is no
// number gives the low 8 bits of its value (-3 for an identifier, -2 for
// anything else). More than ten bytes refuse the command.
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
