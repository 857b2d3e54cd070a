#pragma once
// The kinds a command token can have, and the keyword table that both the
// console tester and the test GUI's protocol console read commands with.

#include <array>
#include <string_view>

namespace axo {

// Kinds 0 to 3 come from the token's spelling; 4 ends the keyword table and is
// never a token's kind; 5 and up are keyword ids. Ids 17 to 29 are keywords
// that no program has a command for (they are answered as invalid commands).
enum CommandKind : int {
    TOKEN_OTHER = 0,
    TOKEN_DECIMAL = 1,
    TOKEN_HEXADECIMAL = 2,
    TOKEN_IDENTIFIER = 3,
    KEYWORD_END = 4,
    COMMAND_CLASS_FILTER = 5,
    COMMAND_DISABLE_REPORTS = 6,
    COMMAND_ENABLE_REPORTS = 7,
    COMMAND_FULL_REPORT = 8,
    COMMAND_HID_REPORT_OUTPUT = 9,
    COMMAND_HELP = 10,
    COMMAND_JOYSTICK_OUTPUT = 11,
    COMMAND_LIST = 12,
    COMMAND_QUIT = 13,
    COMMAND_SELECTOR_FILTER = 14,
    COMMAND_TYPE_FILTER = 15,
    COMMAND_HID_COMMAND = 16,
    KEYWORD_SET = 17,
    KEYWORD_INDICATOR = 18,
    KEYWORD_ACTUATOR = 19,
    KEYWORD_ILLUMINATOR = 20,
    KEYWORD_BREAKER = 21,
    KEYWORD_AD = 22,
    KEYWORD_DD = 23,
    KEYWORD_ANALOG = 24,
    KEYWORD_DIGITAL = 25,
    KEYWORD_DISPLAY = 26,
    KEYWORD_CLEAR = 27,
    KEYWORD_RESET = 28,
    KEYWORD_TRIP = 29,
    COMMAND_AUTO_ENABLE = 30,
    COMMAND_PING = 31,
};

struct CommandKeyword {
    CommandKind id;
    std::string_view keyword;  // upper case
};

// Searched from the first row; the first equal keyword wins ("CLEAR" stands
// before "CB"). The last row, id KEYWORD_END, ends the search.
inline constexpr std::array<CommandKeyword, 46> kCommandKeywords = {{
    {COMMAND_HELP, "?"},
    {COMMAND_AUTO_ENABLE, "A"},
    {KEYWORD_ACTUATOR, "ACTUATOR"},
    {KEYWORD_AD, "AD"},
    {KEYWORD_ANALOG, "ANALOG"},
    {COMMAND_AUTO_ENABLE, "AUTO"},
    {COMMAND_AUTO_ENABLE, "AUTOENABLE"},
    {KEYWORD_BREAKER, "BREAKER"},
    {COMMAND_CLASS_FILTER, "C"},
    {COMMAND_CLASS_FILTER, "CLASS"},
    {KEYWORD_CLEAR, "CLEAR"},
    {KEYWORD_BREAKER, "CB"},
    {COMMAND_HID_COMMAND, "CMD"},
    {COMMAND_DISABLE_REPORTS, "D"},
    {KEYWORD_DD, "DD"},
    {KEYWORD_DIGITAL, "DIGITAL"},
    {COMMAND_DISABLE_REPORTS, "DISABLE"},
    {KEYWORD_DISPLAY, "DISPLAY"},
    {COMMAND_ENABLE_REPORTS, "E"},
    {COMMAND_ENABLE_REPORTS, "ENABLE"},
    {COMMAND_FULL_REPORT, "F"},
    {COMMAND_FULL_REPORT, "FULL"},
    {COMMAND_HID_REPORT_OUTPUT, "G"},
    {COMMAND_HELP, "H"},
    {COMMAND_HID_REPORT_OUTPUT, "HID"},
    {COMMAND_HID_COMMAND, "HIDCMD"},
    {KEYWORD_ILLUMINATOR, "IL"},
    {KEYWORD_ILLUMINATOR, "ILLUMINATOR"},
    {KEYWORD_INDICATOR, "IN"},
    {KEYWORD_INDICATOR, "INDICATOR"},
    {COMMAND_JOYSTICK_OUTPUT, "J"},
    {COMMAND_JOYSTICK_OUTPUT, "JOY"},
    {COMMAND_LIST, "L"},
    {COMMAND_LIST, "LIST"},
    {COMMAND_PING, "P"},
    {COMMAND_PING, "PING"},
    {COMMAND_QUIT, "Q"},
    {COMMAND_QUIT, "QUIT"},
    {KEYWORD_RESET, "RESET"},
    {COMMAND_SELECTOR_FILTER, "S"},
    {COMMAND_SELECTOR_FILTER, "SELECTOR"},
    {KEYWORD_SET, "SET"},
    {COMMAND_TYPE_FILTER, "T"},
    {KEYWORD_TRIP, "TRIP"},
    {COMMAND_TYPE_FILTER, "TYPE"},
    {KEYWORD_END, "<end>"},
}};
static_assert(kCommandKeywords.size() == 46);
static_assert(kCommandKeywords.back().id == KEYWORD_END);

}  // namespace axo
