// One stop signal while the tester waits for panels that never answer their
// full reports: the tester ends at once, as its quit does. The tester runs
// in a child process, which alone catches the signals.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "consoletester/ConsoleTester.h"
#include "platform/console/ConsoleInput.h"
#include "platform/process/StopSignals.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

using namespace std::chrono_literals;

constexpr int kSilentPanels = 3;
// Far below one silent panel's 5 s wait, and generous for a busy machine.
constexpr auto kStopBound = 2500ms;

[[noreturn]] void runTester(int input, const std::filesystem::path& output, const std::string& prefix) {
    ::setenv("AXO_MAILBOX_PREFIX", prefix.c_str(), 1);
    process::catchStopSignals();
    int code = 100;
    {
        testing::EmulatedPanels panels;
        for (int i = 0; i < kSilentPanels; ++i) panels.add(static_cast<std::uint16_t>(0xD001 + i)).answerFullReports(false);
        std::ofstream out(output);
        ConsoleTester tester(console::descriptorInput(input), out, {});
        code = tester.run();
    }
    ::_exit(code);
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool blockLeft(const std::string& prefix) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored))
        if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
}

// The exit status once the child has ended; -1 when it did not end normally
// or a hang passed first.
int waitForExit(pid_t child) {
    const auto giveUp = std::chrono::steady_clock::now() + testing::kHangBound;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(1ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConsoleTesterStop, OneSignalDuringFullReportsEndsTheTesterAtOnce) {
    // SIGHUP: the terminal closed under the tester.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        testing::TempAxoDir dir;
        const std::filesystem::path output = dir.file("out.txt");
        const std::string prefix = testing::uniqueBlockName();
        int typed[2];
        ASSERT_EQ(::pipe(typed), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(typed[1]);
            runTester(typed[0], output, prefix);
        }
        ::close(typed[0]);
        ASSERT_GT(child, 0);
        const std::string line = "f\n";
        EXPECT_EQ(::write(typed[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        const bool begun = testing::eventually(
            [&] { return fileText(output).find("BEGIN Full Report for Index  0:") != std::string::npos; });
        if (!begun) ::kill(child, SIGKILL);
        ASSERT_TRUE(begun) << fileText(output);
        const auto sent = std::chrono::steady_clock::now();
        ::kill(child, signal);
        const int code = waitForExit(child);
        const auto took = std::chrono::steady_clock::now() - sent;
        ::close(typed[1]);
        EXPECT_EQ(code, ConsoleTester::kExitSuccess);
        EXPECT_LT(took, kStopBound);
        const std::string said = fileText(output);
        EXPECT_NE(said.find("Consolo exiting..."), std::string::npos) << said;
        EXPECT_EQ(said.find("BEGIN Full Report for Index  1:"), std::string::npos) << said;
        EXPECT_FALSE(blockLeft(prefix));
    }
}

}  // namespace
}  // namespace axo
