/*
 * Runs CommandTokenizer over a table of typed lines with the tokens expected from each, then over
 * cases that fit a table badly: the whole keyword list in two spellings, the end row, very long
 * tokens and a different separator. Tokens are compared whole through operator==, so kind, text,
 * value and the overflowed flag all have to match. A table row that leaves the flag out expects
 * false, its default.
 */
#include "consoletester/CommandTokenizer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

namespace axo {

// Found by argument lookup, so a failing comparison shows the tokens.
void PrintTo(const CommandToken& token, std::ostream* os) {
    *os << "{kind " << token.kind << ", \"" << token.text << "\", " << token.value << "}";
}

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 can be.
std::string lowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One typed line and all its tokens in order; an empty list means that the line must give none.
struct Case {
    std::string line;
    std::vector<CommandToken> tokens;
};

// The local static is built once, on the first call, and the reference stays valid until the
// program ends. A row such as "1-2" follows the tokenizer's path: the leading digit demands digits
// throughout, the '-' breaks that, and the keyword lookup finds nothing, so the kind is
// TOKEN_OTHER and the value -2.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Commands with arguments, mixed case, any separators.
        {"full 3", {{COMMAND_FULL_REPORT, "FULL", -3}, {TOKEN_DECIMAL, "3", 3}}},
        {"Cmd\t2 0xff 0x10\r\n",
         {{COMMAND_HID_COMMAND, "CMD", -3}, {TOKEN_DECIMAL, "2", 2},
          {TOKEN_HEXADECIMAL, "0XFF", 255}, {TOKEN_HEXADECIMAL, "0X10", 16}}},
        {"  \t e \t\t 5  ", {{COMMAND_ENABLE_REPORTS, "E", -3}, {TOKEN_DECIMAL, "5", 5}}},
        {"HeLp", {{TOKEN_IDENTIFIER, "HELP", -3}}},  // only "H" and "?" mean help
        {"?", {{COMMAND_HELP, "?", -2}}},            // a keyword that is no identifier
        {"clear cb", {{KEYWORD_CLEAR, "CLEAR", -3}, {KEYWORD_BREAKER, "CB", -3}}},
        // Numbers.
        {"0x1f", {{TOKEN_HEXADECIMAL, "0X1F", 31}}},
        {"0XaBc", {{TOKEN_HEXADECIMAL, "0XABC", 0xABC}}},
        {"-12", {{TOKEN_DECIMAL, "-12", -12}}},
        {"+42", {{TOKEN_DECIMAL, "+42", 42}}},
        {"007", {{TOKEN_DECIMAL, "007", 7}}},
        {"-0", {{TOKEN_DECIMAL, "-0", 0}}},
        // Limits: the 32-bit scan wraps modulo 2^32.
        {"2147483647", {{TOKEN_DECIMAL, "2147483647", std::numeric_limits<std::int32_t>::max()}}},
        {"-2147483648", {{TOKEN_DECIMAL, "-2147483648", std::numeric_limits<std::int32_t>::min()}}},
        {"0x80000000", {{TOKEN_HEXADECIMAL, "0X80000000", std::numeric_limits<std::int32_t>::min()}}},
        {"0xFFFFFFFF", {{TOKEN_HEXADECIMAL, "0XFFFFFFFF", -1}}},
        {"0x000000000FF", {{TOKEN_HEXADECIMAL, "0X000000000FF", 255}}},
        // Beyond 32 bits a number is no number, rather than a wrapped one.
        {"2147483648", {{TOKEN_OTHER, "2147483648", -2, true}}},
        {"-2147483649", {{TOKEN_OTHER, "-2147483649", -2, true}}},
        {"4294967297", {{TOKEN_OTHER, "4294967297", -2, true}}},
        {"18446744073709551617", {{TOKEN_OTHER, "18446744073709551617", -2, true}}},
        {"0x123456789", {{TOKEN_OTHER, "0X123456789", -2, true}}},
        // A sign or prefix without digits is still a number, of value 0.
        {"+ - 0x", {{TOKEN_DECIMAL, "+", 0}, {TOKEN_DECIMAL, "-", 0}, {TOKEN_HEXADECIMAL, "0X", 0}}},
        // Spellings that fall out of their first class.
        {"12ab", {{TOKEN_OTHER, "12AB", -2}}},
        {"0x1g", {{TOKEN_OTHER, "0X1G", -2}}},
        {"1-2", {{TOKEN_OTHER, "1-2", -2}}},
        {"x-1", {{TOKEN_OTHER, "X-1", -2}}},
        {"_a1", {{TOKEN_IDENTIFIER, "_A1", -3}}},
        {"0b101", {{TOKEN_OTHER, "0B101", -2}}},
        {"$a", {{TOKEN_OTHER, "$A", -2}}},
        // Upper-casing lowers every character from 'a' up by 32, as typed bytes.
        {"{|}~`", {{TOKEN_OTHER, "[\\]^`", -2}}},
        {"a\x7f", {{TOKEN_OTHER, "A_", -2}}},
        {"\xe9t\xe9", {{TOKEN_OTHER, "\xe9T\xe9", -2}}},
        // No tokens.
        {"", {}},
        {" \t\r\n \t", {}},
        // The line ends at its first NUL, as typed text does.
        {std::string("q\0 list", 7), {{COMMAND_QUIT, "Q", -3}}},
    };
    return table;
}

TEST(CommandTokenizer, ClassifiesEveryLineOfTheTable) {
    const CommandTokenizer tokenizer;
    for (const Case& c : cases()) {
        // Names the line in a failure message, since every row fails at the same EXPECT.
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_EQ(tokenizer.tokenize(c.line), c.tokens);
    }
}

TEST(CommandTokenizer, FindsEveryKeywordInAnyCase) {
    const CommandTokenizer tokenizer;
    for (const CommandKeyword& row : kCommandKeywords) {
        if (row.id == KEYWORD_END) break;
        const std::string keyword(row.keyword);
        // Both spellings must give the same text, because the tokenizer upper-cases a word before
        // looking it up; "?" has no lower case and simply runs twice.
        for (const std::string& typed : {keyword, lowerCased(keyword)}) {
            SCOPED_TRACE(typed);
            const auto tokens = tokenizer.tokenize(typed + " 1");
            // ASSERT and not EXPECT, because the lines below index tokens[0].
            ASSERT_EQ(tokens.size(), 2u);
            EXPECT_EQ(tokens[0].kind, row.id);
            EXPECT_EQ(tokens[0].text, keyword);
            // The value follows the spelling and not the kind: "?" is a keyword but no identifier,
            // so it gets -2 where the others get -3.
            EXPECT_EQ(tokens[0].value, keyword == "?" ? -2 : -3);
        }
    }
}

// The search stops at the id KEYWORD_END before comparing that row's text. The '<' starts neither
// a number nor an identifier, so the fallback kind is TOKEN_OTHER.
TEST(CommandTokenizer, TheEndRowIsNoKeyword) {
    EXPECT_EQ(CommandTokenizer().tokenize("<end>"),
              (std::vector<CommandToken>{{TOKEN_OTHER, "<END>", -2}}));
}

TEST(CommandTokenizer, KeepsLongTokensWhole) {
    const std::string longWord(5000, 'z');
    // Leading zeros keep the running value at 0, so 3002 digits do not count as too large: only
    // the final 1f adds up, to 31.
    const std::string longNumber = "0x" + std::string(3000, '0') + "1f";
    const auto tokens = CommandTokenizer().tokenize("type " + longWord + "\t" + longNumber);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1], (CommandToken{TOKEN_IDENTIFIER, std::string(5000, 'Z'), -3}));
    EXPECT_EQ(tokens[2].kind, TOKEN_HEXADECIMAL);
    EXPECT_EQ(tokens[2].value, 31);
    EXPECT_EQ(tokens[2].text.size(), longNumber.size());
}

// With "," as the only separator, the blank in "7 x" belongs to the token. It starts with a digit
// but is not all digits, so it is TOKEN_OTHER, and the doubled and trailing commas add no empty
// tokens.
TEST(CommandTokenizer, SplitsOnlyOnItsOwnSeparators) {
    const CommandTokenizer commas(",", kCommandKeywords);
    EXPECT_EQ(commas.tokenize(",,l,,7 x,"),
              (std::vector<CommandToken>{{COMMAND_LIST, "L", -3}, {TOKEN_OTHER, "7 X", -2}}));
}

}  // namespace
}  // namespace axo
