#pragma once
// The checks and messages of typed commands that the console tester and the
// test GUI's protocol console share: a number too large for 32 bits makes a
// command invalid, a raw command byte above 255 is refused, and a device is
// named with its product id once.

#include <array>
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

// A raw HID command typed as cmd [slot] [byte0] ... [byte9].
struct TypedHidCommand {
    std::optional<int> slot;  // a decimal second token; none: every device
    std::array<std::uint8_t, kHidCommandSize> bytes{};
    std::string refusal;  // non-empty: a byte out of range, nothing is to be sent
};

// Tokens beyond the tenth byte are ignored; a byte's value is its token's
// low 8 bits (identifiers and negative numbers included), except that a
// value above 255 refuses the command.
TypedHidCommand parseHidCommand(std::span<const CommandToken> tokens);

// "Name (0xD014)": the model name showing the product id once.
std::string deviceNameWithId(int productId);

}  // namespace axo
