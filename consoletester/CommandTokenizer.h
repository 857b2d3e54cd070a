#pragma once
// Splits a typed command line into classified tokens. Used by the console
// tester and by the test GUI's protocol console, so it does no I/O.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "consoletester/CommandKeyword.h"

namespace axo {

struct CommandToken {
    CommandKind kind = TOKEN_OTHER;  // a spelling kind or a keyword id
    std::string text;                // the token as typed, upper-cased
    // The number of a decimal token (a signed 32-bit number) or hexadecimal
    // token (any 32 bits; 0xFFFFFFFF is -1); 0 for a sign or "0x" without
    // digits; -3 for identifiers and keywords spelt as identifiers; -2 for any
    // other token.
    std::int32_t value = -2;
    // Spelt as a number but too large for 32 bits: it is no number (kind
    // TOKEN_OTHER, value -2), and a command that holds it is invalid.
    bool overflowed = false;

    bool operator==(const CommandToken&) const = default;
};

// Blank, tab, carriage return, line feed: what both programs split on.
inline constexpr std::string_view kCommandSeparators = " \t\r\n";

class CommandTokenizer {
public:
    explicit CommandTokenizer(std::string_view separators = kCommandSeparators,
                              std::span<const CommandKeyword> keywords = kCommandKeywords);

    // The line's tokens in order; consecutive separators count as one, and a
    // line ends at its first NUL character. None for a line without tokens.
    std::vector<CommandToken> tokenize(std::string_view line) const;

private:
    CommandToken classify(std::string_view word) const;
    CommandKind keywordKind(std::string_view upperText, CommandKind otherwise) const;

    std::string separators_;
    std::span<const CommandKeyword> keywords_;
};

}  // namespace axo
