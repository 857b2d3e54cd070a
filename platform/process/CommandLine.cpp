/*
 * Decides whether a program may go on with the arguments it was given. checkCommandLine drops the
 * program name, answers a lone help request first, then lets the form's takes callback judge the
 * rest, and ends a refusal with the same usage line that help prints.
 */
#include "platform/process/CommandLine.h"

#include <ostream>
#include <vector>

namespace axo::process {

namespace {

constexpr std::string_view kEnvironment =
    "environment: AXO_HID=hidraw|emulated, AXO_DIR=FOLDER (default ~/AXO), AXO_DEMO=all[:N]";

bool asksForHelp(const CommandLineForm& form, Arguments arguments) {
    if (arguments.size() != 1) return false;
    return arguments[0] == "--help" || (form.dashHIsHelp && arguments[0] == "-h");
}

// The arguments after the program name as one text, as they were typed.
std::string joined(Arguments arguments) {
    std::string text;
    for (std::string_view argument : arguments) text += (text.empty() ? "" : " ") + std::string(argument);
    return text;
}

}  // namespace

bool takesNoArguments(Arguments arguments) { return arguments.empty(); }

std::string usageLine(const CommandLineForm& form) {
    std::string line = "usage: " + std::string(form.program);
    if (!form.arguments.empty()) line += " " + std::string(form.arguments);
    return line + " (" + std::string(kEnvironment) + ")";
}

std::optional<int> checkCommandLine(const CommandLineForm& form, int argc, char** argv, std::ostream& out,
                                    std::ostream& err) {
    // With argc 0 there is no program name to skip, and the range from argv to argv is empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (asksForHelp(form, arguments)) {
        out << usageLine(form) << "\n" << form.moreHelp;
        return 0;
    }
    // Lone help requests are answered by now, so takes need not know --help; beside other words,
    // as in "file --help", it is judged here like the rest.
    if (form.takes(arguments)) return std::nullopt;
    if (arguments.empty())
        err << form.program << ": arguments are missing\n";
    else
        err << form.program << ": does not take \"" << joined(arguments) << "\"\n";
    err << usageLine(form) << "\n";
    return kUsageExitCode;
}

}  // namespace axo::process
