#pragma once
// A terminal sends keys that have no character (the arrows, Home, F1, Alt
// with a key) as escape sequences; typed into a command line they are no
// part of the command.

#include <string>
#include <string_view>

namespace axo {

// The line without its escape sequences: a control sequence (ESC "[" with
// its parameter and intermediate bytes up to the final byte), a single
// shift (ESC "O" and one character) and ESC with one other character; an
// ESC that ends the line goes too.
std::string withoutTerminalEscapes(std::string_view line);

}  // namespace axo
