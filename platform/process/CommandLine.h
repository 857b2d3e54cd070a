#pragma once
// What a program takes on its command line, checked before it starts
// anything: `--help` prints the usage line, an argument the program does not
// take is refused with it, so that nothing is misread as a file or ignored.

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace axo::process {

using Arguments = std::span<const std::string_view>;

struct CommandLineForm {
    std::string_view program;    // the name the usage line shows
    std::string_view arguments;  // as the usage line shows them; empty for none
    // Whether the arguments after the program name are ones the program takes.
    std::function<bool(Arguments)> takes;
    std::string_view moreHelp = {};  // printed after the usage line by --help
    bool dashHIsHelp = false;        // "-h" alone asks for help as well
};

bool takesNoArguments(Arguments arguments);

// One line: the program's arguments and the environment every program reads.
std::string usageLine(const CommandLineForm& form);

// The exit code to leave with, or nothing to go on: 0 after `--help` alone
// printed the usage on `out`, 2 after a refusal with the usage on `err`.
std::optional<int> checkCommandLine(const CommandLineForm& form, int argc, char** argv, std::ostream& out,
                                    std::ostream& err);

inline constexpr int kUsageExitCode = 2;

}  // namespace axo::process
