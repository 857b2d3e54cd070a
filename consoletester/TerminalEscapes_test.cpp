#include "consoletester/TerminalEscapes.h"

#include <gtest/gtest.h>

namespace axo {
namespace {

// What a terminal sends for keys without a character, and what is left of the line.
TEST(TerminalEscapes, KeysWithoutACharacterLeaveNothingOfTheirSequence) {
    const struct {
        std::string_view line;
        std::string_view left;
    } cases[] = {
        {"\x1B[A", ""},                      // Up
        {"\x1B[A\x1B[B\x1B[C\x1B[D", ""},    // the four arrows
        {"l 0\x1B[A", "l 0"},                // a command, then Up
        {"\x1B[1;5Cf 1", "f 1"},             // Ctrl+Right: parameters before the final byte
        {"\x1B[3~e", "e"},                   // Delete
        {"\x1BOPh", "h"},                    // F1 as a single shift
        {"\x1B" "d 2", " 2"},                // Alt+d
        {"q\x1B", "q"},                      // an escape that ends the line
        {"c 3\x1B[", "c 3"},                 // a sequence cut short by the line's end
        {"cmd 0 8 0 1 0 128", "cmd 0 8 0 1 0 128"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(withoutTerminalEscapes(c.line), c.left) << c.left;
}

}  // namespace
}  // namespace axo
