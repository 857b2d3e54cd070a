/*
 * Keeps the help as a compile-time array of views on string literals, so reading it needs no
 * allocation. Each entry carries its own line ending, and a second "\n" leaves the blank line
 * between two groups of commands. The command spellings are written out by hand and nothing ties
 * them to kCommandKeywords, so a keyword changed there has to be changed here as well.
 */
#pragma once
// The console tester's help text, printed line by line in this order.

#include <array>
#include <string_view>

namespace axo {

// The size is spelt out, so adding or removing an entry means changing 52 too; more strings than
// that do not compile.
inline constexpr std::array<std::string_view, 52> kConsoleHelpText = {
    "\n",
    "---------\n",
    "Main Menu\n",
    "---------\n",
    "Commands:\n\n",
    "  a            - Start/Stop automatic enabling of HID report information.\n",
    "  auto\n",
    "  autoenable\n\n",
    "  c [<val>]    - Add the item specified by <val> to the Class Filter.\n",
    "  class [<val>]\n\n",
    "  cmd [<index] [<byte0>] ... [<byte9>]\n",
    "  hidcmd [<index] [<byte0>] ... [<byte9>]\n",
    "               - Send the HID command described by the bytes\n",
    "                 to the device specified by <index>.\n",
    "                 Unspecified bytes will be set to \"0x00\"\n\n",
    "  d [<index>]  - Disable HID Reports for the device specified by <index>.\n",
    "  disable [<index>]\n\n",
    "  e [<index>]  - Enable HID Reports for the device specified by <index>.\n",
    "  enable [<index>]\n\n",
    "  f [<index>]  - Get a full report for the device specified by <index>.\n",
    "  full [<index>]\n\n",
    "  g            - Start/Stop HID Report output.\n",
    "  hid\n\n",
    "  h            - Generate this help message.\n",
    "  ?\n\n",
    "  j            - Start/Stop Joystick output.\n",
    "  joy\n\n",
    "  l [<index>]  - List the device specified by <index>.\n",
    "  list [<index>]\n\n",
    "  p            - Start/Stop pinging all connected devices.\n",
    "  ping\n\n",
    "  q            - Quit the program\n",
    "  quit\n\n",
    "  s [<val>]    - Add the item specified by <val> to the Selector Filter.\n",
    "  selector [<val>]\n\n",
    "  t [<val>]    - Add the item specified by <val> to the Type Filter.\n",
    "  type [<val>]\n\n",
    "\n",
    "Notes:\n",
    "       NO HID REPORT OUTPUT IS GENERATED UNLESS IT HAS BEEN STARTED,\n",
    "         EXCEPT FOR FULL REPORT REQUESTS.\n",
    "       Angle brackets (<>) around an item indicate a value for you to enter.\n",
    "       Items in square brackets ([]) are optional.\n",
    "       If an optional index is not specified, the command\n",
    "         is executed for ALL devices.\n",
    "       An ellipsis (...) indicates implied items in a sequence.\n",
    "       Whitespace is required between a command and any arguments.\n",
    "       All commands and arguments are case-insensitive.\n",
    "       All indices must be specified as decimal numbers.\n",
    "       Decimal numbers may have a leading plus, minus, or leading zero(es).\n",
    "       Hexadecimal numbers must begin with \"0x\" or \"0X\".\n",
    "       All commands require ENTER to start the processing.\n",
};
// Fewer strings than 52 would compile and leave empty views at the end, so testing the last entry
// is enough to catch a shortfall. A comma lost between two entries is caught the same way: the
// literals join into one, 51 remain, and the last view is empty.
static_assert(!kConsoleHelpText.back().empty(), "every line of the help text is given");

}  // namespace axo
