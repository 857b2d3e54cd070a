/*
 * Runs checkCommandLine against two sample forms, one that takes nothing and one with an option,
 * extra help text and -h. The check helper builds an argv from plain words and returns the exit
 * code with both output texts, so that a case can test what was printed and also what was not.
 */
#include "platform/process/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace axo::process {
namespace {

struct Outcome {
    std::optional<int> exit;
    std::string out, err;
};

Outcome check(const CommandLineForm& form, std::vector<std::string> words) {
    // The program name goes in before any pointer is taken: an insertion after the loop below
    // would move the strings and leave argv pointing at the wrong places.
    words.insert(words.begin(), std::string(form.program));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    std::ostringstream out, err;
    const auto exit = checkCommandLine(form, static_cast<int>(argv.size()), argv.data(), out, err);
    return {exit, out.str(), err.str()};
}

const CommandLineForm kPlain{"Plain", "", takesNoArguments};
const CommandLineForm kOneOption{"Opt", "[-only]", [](Arguments a) { return a.empty() || (a.size() == 1 && a[0] == "-only"); },
                                 "more help\n", true};

TEST(CommandLine, TheUsageLineNamesTheArgumentsAndTheEnvironment) {
    const std::string line = usageLine(kOneOption);
    EXPECT_TRUE(line.starts_with("usage: Opt [-only] (")) << line;
    for (const char* name : {"AXO_HID", "AXO_DIR", "AXO_DEMO"}) EXPECT_NE(line.find(name), std::string::npos) << name;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(CommandLine, HelpPrintsTheUsageAndOtherArgumentsAreRefusedWithIt) {
    // An exit without a value means the program may go on, and then nothing may be printed. The
    // same -h gives 2 for kPlain and 0 for kOneOption, since only the latter sets dashHIsHelp.
    const struct {
        const CommandLineForm* form;
        std::vector<std::string> words;
        std::optional<int> exit;
        const char* refused;  // named in the refusal
    } cases[] = {
        {&kPlain, {}, std::nullopt, nullptr},
        {&kPlain, {"--help"}, 0, nullptr},
        {&kPlain, {"-h"}, 2, "\"-h\""},
        {&kPlain, {"--version"}, 2, "\"--version\""},
        {&kPlain, {"file", "--help"}, 2, "\"file --help\""},
        {&kOneOption, {"-only"}, std::nullopt, nullptr},
        {&kOneOption, {"-h"}, 0, nullptr},
        {&kOneOption, {"-only", "x"}, 2, "\"-only x\""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = check(*c.form, c.words);
        SCOPED_TRACE(std::string(c.form->program) + " " + (c.words.empty() ? "" : c.words[0]));
        EXPECT_EQ(outcome.exit, c.exit);
        if (c.exit == 0) {
            EXPECT_EQ(outcome.out, usageLine(*c.form) + "\n" + std::string(c.form->moreHelp));
            EXPECT_EQ(outcome.err, "");
        }
        // The refused words must appear in quotes and joined by one space, so -only and x are
        // looked for as "-only x".
        if (c.refused) {
            EXPECT_NE(outcome.err.find(c.refused), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find(usageLine(*c.form)), std::string::npos) << outcome.err;
            EXPECT_EQ(outcome.out, "");
        }
        if (!c.exit) {
            EXPECT_EQ(outcome.out + outcome.err, "");
        }
    }
}

}  // namespace
}  // namespace axo::process
