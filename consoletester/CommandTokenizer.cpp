#include "consoletester/CommandTokenizer.h"

#include <algorithm>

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

// Digits accumulate modulo 2^32, as the 32-bit scan of the typed number does.
std::int32_t hexadecimalValue(std::string_view word) {
    std::uint32_t value = 0;
    for (char c : word.substr(2)) {
        value = value * 16u + static_cast<std::uint32_t>(hexDigitValue(c));
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t decimalValue(std::string_view word) {
    const bool negative = word.front() == '-';
    if (word.front() == '+' || word.front() == '-') {
        word.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : word) {
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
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
    switch (spellingOf(word)) {
        case Spelling::Hexadecimal:
            token.kind = TOKEN_HEXADECIMAL;
            token.value = hexadecimalValue(word);
            return token;
        case Spelling::Decimal:
            token.kind = TOKEN_DECIMAL;
            token.value = decimalValue(word);
            return token;
        case Spelling::Identifier:
            token.kind = keywordKind(token.text, TOKEN_IDENTIFIER);
            token.value = -3;
            return token;
        case Spelling::Other:
            break;
    }
    // Every non-number is looked up, so a keyword need not be an identifier ("?").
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
