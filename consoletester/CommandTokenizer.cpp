#include "consoletester/CommandTokenizer.h"

#include <algorithm>
#include <optional>

namespace axo {

namespace {

enum class Spelling { Hexadecimal, Decimal, Identifier, Other };

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isIdentifierChar(char c) { return isDigit(c) || isLetter(c) || c == '_'; }

bool allFrom(std::string_view word, std::size_t first, bool (*test)(char)) {
    return std::all_of(word.begin() + static_cast<std::ptrdiff_t>(std::min(first, word.size())),
                       word.end(), test);
}

// The first characters choose the spelling; every later character must fit it.
Spelling spellingOf(std::string_view word) {
    if (word.empty()) {
        return Spelling::Other;
    }
    const char first = word.front();
    if (word.size() >= 2 && first == '0' && (word[1] == 'x' || word[1] == 'X')) {
        return allFrom(word, 2, isHexDigit) ? Spelling::Hexadecimal : Spelling::Other;
    }
    if (first == '+' || first == '-' || isDigit(first)) {
        return allFrom(word, 1, isDigit) ? Spelling::Decimal : Spelling::Other;
    }
    if (isLetter(first) || first == '_') {
        return allFrom(word, 1, isIdentifierChar) ? Spelling::Identifier : Spelling::Other;
    }
    return Spelling::Other;
}

// Every character from 'a' (97) up, taken as a signed character, moves down
// by 32; so '{' '|' '}' '~' become '[' '\' ']' '^', and bytes above 127 stay.
std::string upperCased(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        const auto code = static_cast<signed char>(c);
        if (code >= 97) {
            c = static_cast<char>(code - 32);
        }
    }
    return text;
}

int hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The digits' value; empty once it passes the limit (the accumulator never
// overflows: it stops at the first digit beyond the limit).
std::optional<std::uint64_t> digitsValue(std::string_view digits, std::uint64_t base, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * base + static_cast<std::uint64_t>(hexDigitValue(c));
        if (value > limit) return std::nullopt;
    }
    return value;
}

// Any 32 bits, as the 32-bit scan reads them (0xFFFFFFFF is -1); empty
// beyond 32 bits.
std::optional<std::int32_t> hexadecimalValue(std::string_view word) {
    const auto value = digitsValue(word.substr(2), 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

// A signed 32-bit number; empty outside its range.
std::optional<std::int32_t> decimalValue(std::string_view word) {
    const bool negative = word.front() == '-';
    if (word.front() == '+' || word.front() == '-') {
        word.remove_prefix(1);
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const auto value = digitsValue(word, 10, limit);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value));
}

}  // namespace

CommandTokenizer::CommandTokenizer(std::string_view separators,
                                   std::span<const CommandKeyword> keywords)
    : separators_(separators), keywords_(keywords) {}

std::vector<CommandToken> CommandTokenizer::tokenize(std::string_view line) const {
    line = line.substr(0, line.find('\0'));
    std::vector<CommandToken> tokens;
    std::size_t start = line.find_first_not_of(separators_);
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(separators_, start), line.size());
        tokens.push_back(classify(line.substr(start, end - start)));
        start = line.find_first_not_of(separators_, end);
    }
    return tokens;
}

CommandToken CommandTokenizer::classify(std::string_view word) const {
    CommandToken token;
    token.text = upperCased(word);
    const Spelling spelling = spellingOf(word);
    if (spelling == Spelling::Hexadecimal || spelling == Spelling::Decimal) {
        const bool hexadecimal = spelling == Spelling::Hexadecimal;
        const std::optional<std::int32_t> value = hexadecimal ? hexadecimalValue(word) : decimalValue(word);
        // Too large for 32 bits: no number at all, rather than a wrapped one.
        token.overflowed = !value;
        token.kind = !value ? TOKEN_OTHER : hexadecimal ? TOKEN_HEXADECIMAL : TOKEN_DECIMAL;
        token.value = value.value_or(-2);
        return token;
    }
    if (spelling == Spelling::Identifier) {
        token.kind = keywordKind(token.text, TOKEN_IDENTIFIER);
        token.value = -3;
        return token;
    }
    // Every other non-number is looked up, so a keyword need not be an identifier ("?").
    token.kind = keywordKind(token.text, TOKEN_OTHER);
    token.value = -2;
    return token;
}

CommandKind CommandTokenizer::keywordKind(std::string_view upperText, CommandKind otherwise) const {
    for (const CommandKeyword& row : keywords_) {
        if (row.id == KEYWORD_END) {
            break;
        }
        if (row.keyword == upperText) {
            return row.id;
        }
    }
    return otherwise;
}

}  // namespace axo
