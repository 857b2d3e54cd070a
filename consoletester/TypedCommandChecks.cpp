/*
 * Judges a tokenized command line before it runs and words the answers to it. An empty string or
 * nullptr from a check means no objection. argumentRefusal picks its check by the first token's
 * kind and takes a raw command's verdict from parseHidCommand, which also yields the bytes to
 * send. The device index is judged apart, through indexToken and unusableIndex. Nothing is kept
 * between calls.
 */
#include "consoletester/TypedCommandChecks.h"

#include <algorithm>
#include <cctype>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/DeviceModelNames.h"
#include "hidcore/names/ItemClass.h"

namespace axo {

namespace {

constexpr long kByteMax = 0xFF;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A sign or "0x" alone is spelt as a number but holds none.
bool hasDigits(const CommandToken& token) {
    if (token.kind == TOKEN_HEXADECIMAL) return token.text.size() > 2;
    return std::any_of(token.text.begin(), token.text.end(), isDigit);
}

// Decimal digits, also beyond 32 bits: what a device index is written in.
bool spelledDecimal(const CommandToken& token) {
    // An overflowed token is told by its prefix alone: 4294967296 counts as decimal, 0X1FFFFFFFF
    // does not.
    if (token.overflowed) return !token.text.starts_with("0X");
    return token.kind == TOKEN_DECIMAL && hasDigits(token);
}

std::string outOfRange(const char* what, const std::string& number, long high) {
    return formatText("%s %s is out of range (0 - %ld).", what, number.c_str(), high);
}

// A filter's argument: the number as typed, or the value of a token that is no number.
long argumentOf(const CommandToken& token) { return typedNumber(token).value_or(token.value); }

// "What N is out of range (0 - high).", or empty for a value inside; a
// number beyond 32 bits is named as typed.
std::string rangeRefusal(const char* what, const CommandToken& token, long high) {
    // Comes first: the value of an overflowed token is not the number typed, so only its text can
    // be shown.
    if (token.overflowed) return outOfRange(what, token.text, high);
    const long value = argumentOf(token);
    if (value >= 0 && value <= high) return {};
    return outOfRange(what, std::to_string(value), high);
}

std::string filterRefusal(std::span<const CommandToken> tokens, const char* what, long high) {
    // A filter typed without an argument passes, and tokens after the second are not looked at.
    return tokens.size() > 1 ? rangeRefusal(what, tokens[1], high) : std::string();
}

std::string byteRefusal(const CommandToken& token) {
    // Words must stop here, since rangeRefusal would fall back to their token value. An overflowed
    // token goes on, to be named as out of range.
    if (!token.overflowed && !typedNumber(token))
        return formatText("Byte %s is not a number (0 - %ld).", token.text.c_str(), kByteMax);
    return rangeRefusal("Byte", token, kByteMax);
}

std::string bytesText(const TypedHidCommand& command) {
    // typedBytes must not exceed the array size, which parseHidCommand ensures. After a bare "cmd
    // 0" it is 0, and the whole array of zeros is shown.
    const std::size_t shown = command.typedBytes == 0 ? command.bytes.size() : command.typedBytes;
    std::string text;
    for (std::size_t byte = 0; byte < shown; ++byte) {
        if (byte > 0) text += ' ';
        text += std::to_string(command.bytes[byte]);
    }
    return text;
}

}  // namespace

// The view must span the whole line as read; one built from a C string would end before the NUL
// and pass.
std::string lineRefusal(std::string_view line) {
    return line.find('\0') == std::string_view::npos ? std::string() : "Line refused: it holds a NUL character.";
}

std::string longLineRefusal(std::size_t limit) {
    return "Line refused: it is longer than " + std::to_string(limit) + " characters.";
}

const CommandToken* indexToken(std::span<const CommandToken> tokens) {
    if (tokens.size() < 2) return nullptr;
    switch (tokens.front().kind) {
        case COMMAND_DISABLE_REPORTS:
        case COMMAND_ENABLE_REPORTS:
        case COMMAND_FULL_REPORT:
        case COMMAND_LIST: return &tokens[1];
        // The same test as in parseHidCommand, so both agree on the index: 8 in "cmd 8 0", none in
        // "cmd 0X08 0".
        case COMMAND_HID_COMMAND: return spelledDecimal(tokens[1]) ? &tokens[1] : nullptr;
        default: return nullptr;
    }
}

const CommandToken* unusableIndex(std::span<const CommandToken> tokens) {
    const CommandToken* index = indexToken(tokens);
    if (!index) return nullptr;
    const bool number = index->kind == TOKEN_DECIMAL || index->kind == TOKEN_HEXADECIMAL;
    return index->overflowed || !number ? index : nullptr;
}

// A number is padded to two places, as the device list's indices are; a
// word typed as the index is named as it stands.
std::string indexRangeText(std::string_view index, int lastIndex) {
    const bool number = !index.empty() && (std::isdigit(static_cast<unsigned char>(index[0])) || index[0] == '-');
    const std::string named = number && index.size() < 2 ? " " + std::string(index) : std::string(index);
    if (lastIndex < 0) return formatText("Index %s is out of range: no device is open.", named.c_str());
    return formatText("Index %s is out of range (0 - %d).", named.c_str(), lastIndex);
}

std::string deviceIndexRange(int lastIndex) {
    return lastIndex < 0 ? "(no device is open)" : formatText("(0 - %d)", lastIndex);
}

// Also matches a raw byte or an index, so asking this before the checks for those would hide their
// range messages.
const CommandToken* overflowedToken(std::span<const CommandToken> tokens) {
    const auto found = std::find_if(tokens.begin(), tokens.end(), [](const CommandToken& t) { return t.overflowed; });
    return found == tokens.end() ? nullptr : &*found;
}

std::string invalidCommandText(const CommandToken& token) { return " Invalid Command: " + token.text; }

std::optional<long> typedNumber(const CommandToken& token) {
    if (!hasDigits(token)) return std::nullopt;
    if (token.kind == TOKEN_DECIMAL) return token.value;
    // The tokenizer keeps a hexadecimal number's 32 bits in a signed value.
    if (token.kind == TOKEN_HEXADECIMAL) return static_cast<long>(static_cast<std::uint32_t>(token.value));
    return std::nullopt;
}

std::string argumentRefusal(std::span<const CommandToken> tokens) {
    if (tokens.empty()) return {};
    switch (tokens.front().kind) {
        case COMMAND_CLASS_FILTER: return filterRefusal(tokens, "Class", kByteMax);
        case COMMAND_SELECTOR_FILTER: return filterRefusal(tokens, "Selector", kSelectorCount - 1);
        case COMMAND_HID_COMMAND: return parseHidCommand(tokens).refusal;
        default: return {};
    }
}

TypedHidCommand parseHidCommand(std::span<const CommandToken> tokens) {
    TypedHidCommand command;
    std::size_t next = 1;
    // A leading decimal is the slot, not a byte: "cmd 0 8 0 1" gives slot 0 and bytes 8 0 1. An
    // overflowed one is taken too, so unusableIndex has to be asked before the slot is used.
    if (next < tokens.size() && spelledDecimal(tokens[next])) command.slot = tokens[next++].value;
    // With no tokens, next is past the size and the unsigned subtraction would wrap to a huge
    // count.
    const std::size_t typed = tokens.size() > next ? tokens.size() - next : 0;
    if (typed > command.bytes.size()) {
        command.refusal = formatText("Too many bytes (%zu): a command has at most %zu.", typed, command.bytes.size());
        return command;
    }
    for (std::size_t byte = 0; byte < typed; ++byte) {
        const CommandToken& token = tokens[next + byte];
        command.refusal = byteRefusal(token);
        if (!command.refusal.empty()) return command;
        // byteRefusal was empty, so typedNumber holds a value and the cast loses nothing.
        command.bytes[byte] = static_cast<std::uint8_t>(*typedNumber(token));
    }
    // Set last: a refused command may have some bytes filled, but its typedBytes stays 0.
    command.typedBytes = typed;
    return command;
}

std::string sentToDeviceText(const TypedHidCommand& command, int slot, bool taken) {
    return formatText(taken ? "Sent %s to device %d" : "Could not send %s to device %d", bytesText(command).c_str(),
                      slot);
}

std::string sentToEveryDeviceText(const TypedHidCommand& command, int taken, int devices) {
    const std::string bytes = bytesText(command);
    // Comes before the comparison below, which 0 of 0 would also meet.
    if (devices == 0) return "No device to send " + bytes + " to";
    if (taken == devices) return formatText("Sent %s to %d device%s", bytes.c_str(), devices, devices == 1 ? "" : "s");
    return formatText("Sent %s to %d of %d devices", bytes.c_str(), taken, devices);
}

// The cast keeps the low 16 bits, so an id above 0xFFFF would be named as another one.
std::string deviceNameWithId(int productId) { return deviceModelNameWithId(static_cast<std::uint16_t>(productId)); }

}  // namespace axo
