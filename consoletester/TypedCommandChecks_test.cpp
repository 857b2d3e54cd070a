#include "consoletester/TypedCommandChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace axo {
namespace {

std::vector<CommandToken> tokensOf(std::string_view line) { return CommandTokenizer().tokenize(line); }

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const TypedHidCommand& command) { return Bytes(command.bytes.begin(), command.bytes.end()); }

// A mistyped byte is refused, naming the token, instead of being sent as the
// low bits of the value the tokenizer gives a non-number; a hexadecimal first
// argument still starts a command for every device, and cmd alone still
// sends ten zero bytes to every device.
TEST(TypedCommandChecks, ARawCommandSendsOnlyBytesThatAreNumbersInRange) {
    struct Case {
        std::string line;
        std::string refusal;     // empty: the command is to be sent
        std::optional<int> slot;  // none: every device
        Bytes bytes;
    } cases[] = {
        {"cmd x 8", "Byte X is not a number (0 - 255).", {}, {}},
        {"cmd 0 8 0 1 0 12O", "Byte 12O is not a number (0 - 255).", 0, {}},
        {"cmd 0 8 0 1 0 1.5", "Byte 1.5 is not a number (0 - 255).", 0, {}},
        {"cmd 0 8 0 1 0 128 junk", "Byte JUNK is not a number (0 - 255).", 0, {}},
        {"cmd 0 8 0 1 0 -", "Byte - is not a number (0 - 255).", 0, {}},
        {"cmd 0 8 0 1 0 0x", "Byte 0X is not a number (0 - 255).", 0, {}},
        {"cmd + 8", "Byte + is not a number (0 - 255).", {}, {}},
        {"cmd 0 1 0x100000000", "Byte 0X100000000 is out of range (0 - 255).", 0, {}},
        {"cmd 0xff 0x10", "", {}, {0xFF, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cmd 2 0xff 0x10", "", 2, {0xFF, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cmd 99 8 0 1 0 128", "", 99, {8, 0, 1, 0, 128, 0, 0, 0, 0, 0}},
        {"cmd 0 +255 0x0 007", "", 0, {255, 0, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"cmd", "", {}, Bytes(10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<CommandToken> tokens = tokensOf(c.line);
        const TypedHidCommand command = parseHidCommand(tokens);
        EXPECT_EQ(command.refusal, c.refusal);
        EXPECT_EQ(argumentRefusal(tokens), c.refusal);
        EXPECT_EQ(command.slot, c.slot);
        if (c.refusal.empty()) {
            EXPECT_EQ(bytesOf(command), c.bytes);
        }
    }
}

// The index of every command that takes one, and whether it is no number:
// beyond 32 bits or a word (out of range, never a wrapped number, an
// invalid command or the word's token value).
TEST(TypedCommandChecks, IndicesThatAreNoNumberAreFoundWhereverAnIndexStands) {
    struct Case {
        std::string line;
        const char* index;  // the index token's text; null: the command names none
        bool unusable;
    } cases[] = {
        {"l 4294967297", "4294967297", true},
        {"f 99999999999999999999", "99999999999999999999", true},
        {"d 18446744073709551617", "18446744073709551617", true},
        {"e -2147483649", "-2147483649", true},
        {"cmd 4294967297 8", "4294967297", true},
        {"e x", "X", true},
        {"l abc", "ABC", true},
        {"d ?", "?", true},
        {"e 13", "13", false},
        {"e +", "+", false},  // a sign alone is 0
        {"l 0x0d", "0X0D", false},
        {"cmd 99 8", "99", false},
        {"cmd 0xff 0x10", nullptr, false},  // a hexadecimal first argument is a byte
        {"cmd x 8", nullptr, false},
        {"c 4294967297", nullptr, false},
        {"l", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<CommandToken> tokens = tokensOf(c.line);
        const CommandToken* index = indexToken(tokens);
        ASSERT_EQ(index != nullptr, c.index != nullptr);
        if (index) {
            EXPECT_EQ(index->text, c.index);
        }
        EXPECT_EQ(unusableIndex(tokens) != nullptr, c.unusable);
    }
    EXPECT_EQ(argumentRefusal(tokensOf("c 4294967297")), "Class 4294967297 is out of range (0 - 255).");
    EXPECT_EQ(argumentRefusal(tokensOf("s 99999999999")), "Selector 99999999999 is out of range (0 - 19).");
}

TEST(TypedCommandChecks, AnIndexOutOfRangeNamesTheRangeInUseNow) {
    EXPECT_EQ(indexRangeText("99", 13), "Index 99 is out of range (0 - 13).");
    EXPECT_EQ(indexRangeText("3", 0), "Index  3 is out of range (0 - 0).");
    EXPECT_EQ(indexRangeText("3", -1), "Index  3 is out of range: no device is open.");
    EXPECT_EQ(indexRangeText("X", 13), "Index X is out of range (0 - 13).");  // a word as typed
    EXPECT_EQ(deviceIndexRange(13), "(0 - 13)");
    EXPECT_EQ(deviceIndexRange(-1), "(no device is open)");
}

// A NUL would cut the line there and run what stands before it.
TEST(TypedCommandChecks, ALineHoldingANulIsRefusedWhole) {
    EXPECT_EQ(lineRefusal(std::string("cmd 0 1 2 3\0 4", 14)), "Line refused: it holds a NUL character.");
    EXPECT_EQ(lineRefusal(std::string("\0", 1)), "Line refused: it holds a NUL character.");
    EXPECT_EQ(lineRefusal("cmd 0 1 2 3 4"), "");
}

}  // namespace
}  // namespace axo
