/*
 * Runs the console tester against emulated panels and checks what it prints, which commands reach
 * the panels and how it exits. The fixture gives the tester the read end of a pipe and a capturing
 * stream, and lets it run on a second thread while the test types into the write end. Tests plug
 * in the panels they want listed at the start, call start(), then alternate typed lines with
 * expectations. These share one cursor into the captured text, so they must come in the order of
 * the output. Closing the pipe is the end of input, which makes the tester quit, and both finish()
 * and TearDown rely on that.
 */
#include "consoletester/ConsoleTester.h"
#include "hidcore/config/KeptAsideFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <streambuf>
#include <string>

#include "consoletester/ConsoleHelpText.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/device/HidDevice.h"
#include "hidcore/base/TextFormat.h"
#include "platform/paths/HeldLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testing/TypedCommandAnswers.h"

namespace axo {
namespace {

using namespace std::chrono_literals;
using testing::EmulatedPanel;
using testing::PanelItem;
using testing::PanelSpec;

// The limit of a single wait, not a delay: a wait ends as soon as its text is there. It has to
// stay above the 5000 ms that the tester gives a silent panel's full report, or the Silent case
// below would fail.
constexpr auto kTesterWait = 10s;

// What the tester prints, readable while it runs: each expectation waits
// for its text after the one before.
class CapturedOutput final : public std::streambuf {
public:
    // Waits until `expected` appears after the cursor and moves the cursor past it.
    bool waitFor(std::string_view expected) {
        // The wait below releases this lock while it sleeps, so the tester's threads can go on
        // appending.
        std::unique_lock lock(mutex_);
        std::size_t found = std::string::npos;
        // The condition is tested before the first sleep, so text printed before the call counts
        // too. The search starts at the cursor, which keeps an earlier prompt from satisfying a
        // later expectation.
        const bool seen = grown_.wait_for(lock, kTesterWait, [&] {
            found = text_.find(expected, cursor_);
            return found != std::string::npos;
        });
        // Text between the old cursor and the match is skipped without complaint. With "ab\n>cd",
        // cursor 0 and "\n>" expected, the match is at 2 and the cursor goes to 4. After a timeout
        // the cursor stays where it was.
        if (seen) cursor_ = found + expected.size();
        return seen;
    }
    // Waits until `count` characters follow the cursor and takes them.
    std::string take(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The result of the wait is ignored: after a timeout the shorter text is returned, and the
        // caller's comparison fails showing what did arrive.
        grown_.wait_for(lock, kTesterWait, [&] { return text_.size() >= cursor_ + count; });
        std::string taken = text_.substr(cursor_, count);
        // Advances by what was taken, not by `count`, so the cursor never passes the end of the
        // text, where the next substr would throw.
        cursor_ += taken.size();
        return taken;
    }
    // A copy of everything printed since the start, wherever the cursor is, so that the caller can
    // search it while the tester prints on.
    std::string text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    std::size_t count(std::string_view part) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        // Steps over the whole match, so overlapping matches count once. `part` must not be empty,
        // as the step would then be zero.
        for (auto at = text_.find(part); at != std::string::npos; at = text_.find(part, at + part.size())) ++n;
        return n;
    }

protected:
    // No put area is ever set, so a character written singly arrives here and goes the way of the
    // longer texts. not_eof keeps the result from being eof, which the stream would take for a
    // failure.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) xsputn(reinterpret_cast<const char*>(&c), 1);
        return traits_type::not_eof(c);
    }
    // Appends a piece as a whole under the lock, so pieces written by different threads do not mix
    // inside themselves.
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        {
            std::lock_guard lock(mutex_);
            text_.append(text, static_cast<std::size_t>(n));
        }
        // Notified after the inner block has released the mutex, so that a woken waiter can take
        // it at once.
        grown_.notify_all();
        return n;
    }

private:
    // Mutable because the const readers text() and count() lock it as well.
    mutable std::mutex mutex_;
    std::condition_variable grown_;
    std::string text_;
    // Guarded by mutex_ like the text. waitFor() and take() move it; text() and count() leave it
    // alone.
    std::size_t cursor_ = 0;
};

// Counts the reads that reach the standard input.
class CountingTesterInput final : public console::ConsoleInput {
public:
    explicit CountingTesterInput(int fd) : inner_(console::descriptorInput(fd)) {}
    bool readLine(std::string& line, std::size_t maxChars) override {
        // Counted before the call, so a read that is still blocked on the pipe is included. That
        // is how a test sees a read begun after the tester should have left.
        ++reads;
        return inner_->readLine(line, maxChars);
    }
    // Atomic because the tester's thread counts while the test's thread reads.
    std::atomic<int> reads{0};

private:
    std::shared_ptr<console::ConsoleInput> inner_;
};

// A panel with two items: a digital control of type 40 at value 1, which is printed as
// SWITCH_BATTERY_MASTER, and an encoder of type 4 at value 0, printed as ENCODER_HDG. The expected
// lines below depend on these numbers.
PanelSpec switchPanel(std::uint16_t productId = 0xD001) {
    PanelSpec spec;
    spec.productId = productId;
    spec.selector = 0;
    spec.items = {{CLASS_DIGITAL_CONTROL, 0, 40, 1}, {CLASS_ENCODER, 0, 4, 0}};
    return spec;
}

// A tester on emulated panels in a temporary AXO folder, typed at through
// a pipe and running on a thread of its own.
class ConsoleTesterTest : public ::testing::Test {
protected:
    // fds_[0] is the tester's input and fds_[1] is where the test types.
    void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }

    void TearDown() override {
        // The future is valid if the tester was started and finish() has not fetched its code.
        // Closing the input makes the tester quit, so a test may simply end without typing a quit.
        if (exitCode_.valid()) {
            closeInput();
            EXPECT_EQ(exitCode_.wait_for(kTesterWait), std::future_status::ready);
        }
        // Does nothing if the input is closed already; it is needed for a test that never started
        // the tester. The read end is closed last, after the wait for the tester that reads from
        // it.
        closeInput();
        ::close(fds_[0]);
    }

    // A panel added before start() is in the tester's first list, one added later arrives while it
    // runs. The reference stays in use after this call, as panels_ owns the panel.
    EmulatedPanel& addPanel(PanelSpec spec = switchPanel()) { return panels_.add(std::move(spec)); }

    // Starts the tester and waits for its first prompt.
    void start(std::filesystem::path programFile = version::ownExecutable()) {
        input_ = std::make_shared<CountingTesterInput>(fds_[0]);
        // The program file decides the banner's second line: the test's own executable yields a
        // version, a path that does not exist yields the build instead.
        tester_ = std::make_unique<ConsoleTester>(input_, stream_, std::move(programFile));
        // The async policy forces a thread of its own. A deferred call would not run before get(),
        // and the wait for the prompt would time out.
        exitCode_ = std::async(std::launch::async, [this] { return tester_->run(); });
        // Leaves the cursor just behind the first prompt, so the expectations that follow see
        // answers to typed lines and later events, not the start's text.
        expectOutput("For help, press 'h'\n\n>");
    }

    void type(const std::string& text) {
        // Writes the text as it is, so a caller that uses type() directly adds the newline. A
        // failed assertion leaves this helper, not the test that called it.
        ASSERT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Types a command and waits for what it prints.
    void command(const std::string& line, std::string_view expected) {
        type(line + "\n");
        expectOutput(expected);
    }
    // Types a command that prints nothing but the next prompt.
    void silentCommand(const std::string& line) {
        type(line + "\n");
        // Takes exactly two characters instead of searching for the prompt: waitFor would skip
        // over an unwanted message, while here its first characters fail the comparison.
        EXPECT_EQ(output_.take(2), "\n>") << line;
    }
    void expectOutput(std::string_view expected) {
        // On a timeout the whole output is shown, since the missing text may have come before the
        // cursor.
        ASSERT_TRUE(output_.waitFor(expected)) << "missing: " << expected << "\nin:\n" << output_.text();
    }

    void closeInput() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        // The -1 makes further calls harmless, so finish() and TearDown can both close the input
        // without closing a descriptor number that was given out again.
        fds_[1] = -1;
    }
    // Ends the input and returns the exit code.
    int finish() {
        closeInput();
        // The -1 stands for a tester that did not end in time. The future stays valid then, so
        // TearDown waits once more and reports it.
        if (exitCode_.wait_for(kTesterWait) != std::future_status::ready) return -1;
        // get() makes the future invalid, which tells TearDown that nothing is left to wait for.
        // For the same reason finish() can fetch the code once per test.
        return exitCode_.get();
    }

    // The order of these members matters, as they are destroyed from the last to the first. The
    // future goes first, and one made by std::async blocks until run() has returned. Then the
    // tester goes, and after it the stream, the output, the panels and the folder that it used.
    testing::TempAxoDir dir_;
    testing::EmulatedPanels panels_;
    int fds_[2] = {-1, -1};
    CapturedOutput output_;
    std::ostream stream_{&output_};
    std::shared_ptr<CountingTesterInput> input_;
    std::unique_ptr<ConsoleTester> tester_;
    std::future<int> exitCode_;
};

testing::CommandMatch isCommand(std::vector<std::uint8_t> bytes) {
    // Filled with zeros to the full command size, so that a test can list the leading bytes alone:
    // {5, 1, 2} matches a command of 5, 1, 2 and zeros to its end, but not one with a further
    // nonzero byte.
    bytes.resize(kHidCommandSize, 0);
    return [bytes](const HidCommand& command) { return std::ranges::equal(command.bytes, bytes); };
}

// A joystick report of the family's layout with the first axis at `axis`.
std::array<std::uint8_t, 1 + kJoystickRecordSize> joystickReport(std::uint16_t axis) {
    JoystickRecord record;
    setJoystickAxis(record, 0, 2, axis);
    // The report id takes byte 0 and the record follows from byte 1, hence the extra byte in the
    // array's size.
    std::array<std::uint8_t, 1 + kJoystickRecordSize> report{kJoystickReportId};
    std::ranges::copy(record.bytes, report.begin() + 1);
    return report;
}

// Joins the same table as the tester's printHelp(), so a changed help line needs no change in
// these tests.
std::string helpText() {
    std::string text;
    for (std::string_view line : kConsoleHelpText) text += line;
    return text;
}

// ---------------------------------------------------------------------------
// Start and exit

TEST_F(ConsoleTesterTest, StartsWithBannerDeviceListAndEveryReportOff) {
    addPanel();
    // The order of adding gives the order of the indices: this panel is Index 1.
    addPanel(switchPanel(0xD006));
    start();
    const std::string stars(61, '*');
    const std::string text = output_.text();
    // rfind with position 0 can match at the very start alone, so this checks that the banner is
    // the first thing printed.
    EXPECT_EQ(text.rfind("\n" + stars + "\n\tAXO USB HID Test Console\n\tVersion 1.2.3.4 (", 0), 0u) << text;
    EXPECT_NE(text.find(")\n" + stars + "\n\n"), std::string::npos);
    EXPECT_NE(text.find("\n********** Current Device List: **********\n"
                        "Index  0: Turbo Master Panel (0xD001) \n"
                        "Index  1: Lights Panel (0xD006) \n"
                        "\n2 devices have been connected.\n"
                        "\nAll HID reports are off.\n"
                        "\nFor help, press 'h'\n"
                        "\n>"),
              std::string::npos)
        << text;
    EXPECT_TRUE(dir_.exists("ConsoloDebug.txt"));
    EXPECT_EQ(dir_.read("ConsoloDebug.txt"), "");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
}

TEST_F(ConsoleTesterTest, EachDeviceThatCannotBeOpenedIsNamedOnceWithItsReason) {
    addPanel();
    // The two reasons differ in the device node alone, so each must be reported for itself
    // although the product is the same.
    const std::string reasons[] = {
        "permission denied opening /dev/hidraw3: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives access",
        "permission denied opening /dev/hidraw4: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives access",
    };
    std::vector<std::shared_ptr<hid::EmulatedDevice>> refused;
    for (const std::string& reason : reasons) {
        hid::EmulatedDeviceSpec spec;
        spec.productId = 0xD006;
        spec.openError = reason;
        refused.push_back(panels_.backend().addDevice(spec));
    }
    start();
    // Plugged in again: tried again, not named again.
    refused[0]->unplug();
    refused[0]->plug();
    // The cursor is already behind the start's prompt, so this list comes from the replug. Waiting
    // for it ensures that the text below covers the second attempt too.
    expectOutput("\n********** Current Device List: **********\nIndex  0: Turbo Master Panel (0xD001) \n\n>");
    const std::string text = output_.text();
    for (const std::string& reason : reasons) {
        const std::string line = "\nCannot open a device: " + reason + "\n";
        const std::size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << text;
        // Searching again from one character behind the first match finds a repetition, if there
        // is one.
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
    }
    EXPECT_NE(text.find("\n1 device has been connected.\n"), std::string::npos);
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
}

// With no panel at all the start says, once, where to go on; a refused
// panel is named instead. A damaged configuration is named with the file
// it was kept as, in one line.
TEST_F(ConsoleTesterTest, NoPanelAndAKeptConfigurationAreToldAtStart) {
    const std::string noDevice =
        "\nNo AXO device found: plug one in (see Real devices in the README), or try the demo cockpit with "
        "AXO_HID=emulated\n";
    takeKeptAsideFiles();
    // Unreadable as XML: AudioPanel is never closed and the last tag lacks its bracket.
    dir_.write("AXOConfiguration.xml", "<AXOConfigData><AudioPanel Status=\"3\"></AXOConfigData");
    start();
    const std::string text = output_.text();
    const std::size_t told = text.find(noDevice);
    EXPECT_NE(told, std::string::npos) << text;
    EXPECT_EQ(text.find(noDevice, told + 1), std::string::npos) << text;
    const std::string kept = "; it is kept as " + dir_.file("AXOConfiguration.xml.unreadable").string();
    const std::size_t keptAt = text.find(kept);
    ASSERT_NE(keptAt, std::string::npos) << text;
    // Cuts out the line around the match. If no newline comes before it, rfind returns npos and
    // adding 1 gives 0, the start of the text.
    const std::size_t lineStart = text.rfind('\n', keptAt) + 1;
    // The damaged file's path must open the very line that ends with the kept file's path, which
    // proves that both are told in one line.
    EXPECT_EQ(text.substr(lineStart, text.find('\n', keptAt) - lineStart).rfind(dir_.file("AXOConfiguration.xml").string() + " could not be read (", 0), 0u) << text;
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
}

TEST_F(ConsoleTesterTest, ARefusedPanelNeedsNoWordOfNoDevice) {
    hid::EmulatedDeviceSpec spec;
    spec.productId = 0xD006;
    spec.openError = "permission denied opening /dev/hidraw3";
    const auto refused = panels_.backend().addDevice(spec);
    start();
    const std::string text = output_.text();
    EXPECT_NE(text.find("\nCannot open a device: permission denied opening /dev/hidraw3\n"), std::string::npos) << text;
    // The hint about plugging a panel in would mislead here, as a panel is present and merely
    // refused.
    EXPECT_EQ(text.find("No AXO device found"), std::string::npos) << text;
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
}

TEST_F(ConsoleTesterTest, BannerWithoutAVersionNamesTheBuildAndOneDeviceIsSingular) {
    // Content from an earlier run, which the start must empty; the last check reads the file
    // again.
    dir_.write("ConsoloDebug.txt", "left over");
    addPanel();
    start(dir_.file("no such program"));
    const std::string text = output_.text();
    EXPECT_NE(text.find("\tAXO USB HID Test Console\n\tBuilt on "), std::string::npos) << text;
    EXPECT_NE(text.find("\n1 device has been connected.\n"), std::string::npos) << text;
    EXPECT_EQ(dir_.read("ConsoloDebug.txt"), "");
}

// Another Consolo holds the debug file: this one leaves it alone and says so in its own.
TEST_F(ConsoleTesterTest, BesideARunningConsoloItMakesItsOwnDebugFile) {
    paths::HeldLog other;
    // Taken before the tester starts, so that the tester finds the file held.
    ASSERT_TRUE(other.take(dir_.file("ConsoloDebug.txt")));
    dir_.write("ConsoloDebug.txt", "the other one's\n");
    addPanel();
    start();
    // The tester has ended before the files are read, so their content is final.
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
    EXPECT_EQ(dir_.read("ConsoloDebug.txt"), "the other one's\n");
    EXPECT_FALSE(dir_.exists("ConsoloDebug.txt.previous"));
    EXPECT_EQ(dir_.read("ConsoloDebug.2.txt"), "Another program runs beside this one and writes " +
                                                   dir_.file("ConsoloDebug.txt").string() + "; this one logs to " +
                                                   dir_.file("ConsoloDebug.2.txt").string() + "\n");
}

TEST_F(ConsoleTesterTest, OlderVendorDevicesAreOpenedWithTheirReportsOff) {
    PanelSpec legacy;
    legacy.vendorId = ConsoleTester::kLegacyVendorId;
    legacy.productId = 0x7308;
    addPanel(legacy);
    start();
    // Searched in the text of the start, as this line comes before the first prompt and start()
    // has moved the cursor past it.
    EXPECT_NE(output_.text().find("\nDISABLE reports for Index  0: Older-Vendor Device 0x7308 \n"),
              std::string::npos)
        << output_.text();
}

TEST_F(ConsoleTesterTest, QuitEndsWithExitCodeZero) {
    addPanel();
    start();
    command("quit", "Consolo exiting...\n\n");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
    // The one read is the line "quit" itself. A second one would mean that the tester began to
    // wait for input again after it was told to leave.
    EXPECT_EQ(input_->reads, 1);
}

// The line reader reports the end of the input once; the tester leaves
// instead of starting a new read every pass.
TEST_F(ConsoleTesterTest, EndOfInputQuitsWithExitCodeZero) {
    addPanel();
    start();
    // The input is closed right after this line. A pipe still delivers what was written before its
    // end, so the tester reads the command first and the end of input next.
    type("l 0\n");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
    EXPECT_NE(output_.text().find("Consolo exiting...\n"), std::string::npos);
    // One read for the typed line and one that meets the end.
    EXPECT_EQ(input_->reads, 2);
}

// ---------------------------------------------------------------------------
// Lines and simple commands

TEST_F(ConsoleTesterTest, AnEmptyLinePrintsOnlyANewPrompt) {
    addPanel();
    start();
    // Blanks, tabs and the carriage return of a foreign line ending do not make a command.
    type(" \t \r\n");
    EXPECT_EQ(output_.take(2), "\n>");
    command("l 0", "Index  0: Turbo Master Panel (0xD001) \n\n>");
}

TEST_F(ConsoleTesterTest, HelpAndInvalidCommands) {
    addPanel();
    start();
    command("?", helpText() + "\n>");
    // None of these is a keyword, though each comes close: "help" is spelled out where the keys
    // are '?' and 'h', and "12ab" begins like a number.
    for (const char* word : {"foo", "set", "12ab", "help"}) {
        SCOPED_TRACE(word);
        std::string upper = word;
        // The answer shows the word in upper case. The parameter is an unsigned char because
        // toupper is undefined for negative values other than EOF.
        std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
        command(word, " Invalid Command: " + upper + "\n" + helpText() + "\n>");
    }
}

// A number too large for 32 bits never runs on a wrapped value: as an index
// or a byte it is out of range, elsewhere the command is invalid.
TEST_F(ConsoleTesterTest, ANumberBeyond32BitsIsOutOfRangeOrMakesTheCommandInvalid) {
    addPanel();
    start();
    const std::string list = "\n********** Current Device List: **********\nIndex  0: Turbo Master Panel (0xD001) \n\n>";
    // Values that would pass if they were cut down: 4294967297 is 2^32 + 1 and
    // 18446744073709551617 is 2^64 + 1, both of which wrap to 1, and 0x100000000 is 2^32, which
    // wraps to 0, a valid byte. -2147483649 is one below the smallest 32-bit number.
    const struct {
        const char* line;
        std::string answer;
    } cases[] = {
        {"l 4294967297", "Index 4294967297 is out of range (0 - 0).\n" + list},
        {"f 99999999999999999999", "Index 99999999999999999999 is out of range (0 - 0).\n" + list},
        {"d 18446744073709551617", "Index 18446744073709551617 is out of range (0 - 0).\n" + list},
        {"e -2147483649", "Index -2147483649 is out of range (0 - 0).\n" + list},
        {"cmd 0 1 0x100000000", "Byte 0X100000000 is out of range (0 - 255).\n\n>"},
        {"t 4294967297", " Invalid Command: 4294967297\n" + helpText() + "\n>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        command(c.line, c.answer);
    }
}

TEST_F(ConsoleTesterTest, ListChecksItsIndexAgainstTheTableAndNamesTheRangeOfTheDevicesOpenNow) {
    addPanel();
    addPanel(switchPanel(0xD006));
    start();
    // Kept without the closing prompt, so that the last expectation can add the third panel's line
    // to it.
    const std::string list = "\n********** Current Device List: **********\n"
                             "Index  0: Turbo Master Panel (0xD001) \nIndex  1: Lights Panel (0xD006) \n";
    command("l 1", "Index  1: Lights Panel (0xD006) \n\n>");
    command("l 60", "Index 60 is out of range (0 - 1).\n" + list + "\n>");
    // An empty slot inside the table is out of range as well.
    command("list 7", "Index  7 is out of range (0 - 1).\n" + list + "\n>");
    // A panel plugged in since the start widens the range.
    addPanel(switchPanel(0xD006));
    // The arrival is handled on the tester's side in its own time. Asking for index 60 before this
    // list could still name the old range.
    expectOutput("Index  2: Lights Panel (0xD006) \n\n>");
    command("l 60", "Index 60 is out of range (0 - 2).\n" + list + "Index  2: Lights Panel (0xD006) \n\n>");
}

// The demo cockpit with an all-pages group plugged in while the tester runs,
// identical panels among them arriving together: all fifty are opened and
// listed.
TEST_F(ConsoleTesterTest, AnAllPagesGroupPluggedInWhileItRunsIsOpenedWhole) {
    demo::DemoCockpit cockpit(panels_.sharedBackend());
    start();
    // The cockpit has 14 panels of its own at the start, and 36 more make the fifty.
    ASSERT_EQ(cockpit.plugAllPagesGroup(1), 36u);
    // Indices count from 0, so 49 is the fiftieth panel's.
    expectOutput("Index 49: ");
    command("l 60", "Index 60 is out of range (0 - 49).\n");
}

TEST_F(ConsoleTesterTest, IndicesOfEmptySlotsOrOutsideTheTableAreOutOfRange) {
    addPanel();
    start();
    // A word is named as typed (upper-cased), not by its token's value, and
    // not padded as a one-digit number is.
    const std::pair<const char*, const char*> cases[] = {
        {"e 3", " 3"}, {"d -1", "-1"}, {"f 50", "50"}, {"enable x", "X"}, {"e x", "X"}, {"l abc", "ABC"}};
    for (const auto& [line, index] : cases) {
        SCOPED_TRACE(line);
        // Ends with the list's heading, as the tester prints the current list after a refused
        // index.
        command(line, formatText("Index %s is out of range (0 - 0).\n\n********** Current Device List", index));
    }
}

TEST_F(ConsoleTesterTest, AutoEnableTogglesAndDisableTurnsItOffFirst) {
    addPanel();
    start();
    command("a", "Turn on Auto Enable.\n\n>");
    // The mark behind the name follows the Auto Enable setting, so the list is a way to see it.
    command("l", "Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n");
    command("autoenable", "Turn off Auto Enable.\n\n>");
    command("auto", "Turn on Auto Enable.\n\n>");
    // The setting goes off before the slots are visited, so the device line that follows carries
    // no mark any more.
    command("d", "Turn off Auto Enable.\n\nDISABLE reports for Index  0: Turbo Master Panel (0xD001) \n\n>");
}

// ---------------------------------------------------------------------------
// Reports

// The device reads its reports in order, so a joystick report sent after an
// item record tells when the record has been taken (or dropped).
TEST_F(ConsoleTesterTest, RecordsAppearOnlyAfterEnableAndReportOutput) {
    EmulatedPanel& panel = addPanel();
    start();
    // Marks the slot as enabled but switches nothing on the panel, because report output is still
    // off. That is why the prompt follows at once.
    command("e", "Turn on Auto Enable.\n\n>");
    command("j", "\nStarting Joystick output.\n\n>");
    // This record must be dropped. The joystick report sent after it shows when it has been dealt
    // with, and the count of "value: 7" at the end proves that it was not printed.
    ASSERT_TRUE(panel.operate({CLASS_DIGITAL_CONTROL, 0, 40, 7}));
    ASSERT_TRUE(panel.device().injectInput(joystickReport(0x1234)));
    expectOutput("\nTurbo Master Panel Joystick Data: ");
    command("g", "\nENABLE reports for Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n"
                 "\nStarting HID Report output.\n\n>");
    ASSERT_TRUE(panel.operate({CLASS_DIGITAL_CONTROL, 0, 40, 0}));
    // The record starts with class 02, selector 00 and type 0x28, which is 40; its fifth byte is
    // the value.
    expectOutput("\nTurbo Master Panel Data:  02 00 28 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                 "SWITCH_BATTERY_MASTER: selector: 0, value: 0, flags: 00\n");
    EXPECT_EQ(output_.count("value: 7"), 0u) << output_.text();  // operated while its reports were off
    command("hid", "\nDISABLE reports for Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n"
                   "\nHID Report output stopped.\n\n>");
}

TEST_F(ConsoleTesterTest, EnableWithAnIndexOnlyMarksTheSlotUntilReportOutputStarts) {
    EmulatedPanel& first = addPanel();
    EmulatedPanel& second = addPanel(switchPanel(0xD006));
    start();
    // With an index, Auto Enable stays as it is, and with report output off the panel is not
    // switched, so there is nothing to say.
    silentCommand("e 1");
    // Starting the output visits the slots in order and applies the marks: slot 0 was never marked
    // and is switched off, slot 1 is switched on.
    command("g", "\nDISABLE reports for Index  0: Turbo Master Panel (0xD001) \n"
                 "\nENABLE reports for Index  1: Lights Panel (0xD006) \n"
                 "\nStarting HID Report output.\n");
    // Operated first, so that its record would have had its chance before the second panel's
    // appears.
    ASSERT_TRUE(first.operate({CLASS_DIGITAL_CONTROL, 0, 40, 0}));
    ASSERT_TRUE(second.operate({CLASS_DIGITAL_CONTROL, 0, 40, 0}));
    expectOutput("\nLights Panel Data: ");
    command("q", "Consolo exiting...");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
    // Counted after the tester has ended, when no further output can come.
    EXPECT_EQ(output_.count("Turbo Master Panel Data:"), 0u);
}

TEST_F(ConsoleTesterTest, AFullReportIsPrintedWhileReportOutputIsOff) {
    addPanel();
    start();
    // The full report switches the slot's reports on by itself, as its records would not be
    // printed otherwise.
    command("f 0", "BEGIN Full Report for Index  0: Turbo Master Panel (0xD001) \n"
                   "\nENABLE reports for Index  0: Turbo Master Panel (0xD001) \n");
    // After the answer the slot returns to its former state. The records that came before are
    // still printed during the pause that follows, so the completion may appear behind this line.
    expectOutput("\nDISABLE reports for Index  0: Turbo Master Panel (0xD001) \n");
    expectOutput("\nTurbo Master Panel Data:  FF 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                 "Full report completed.\n");
    expectOutput("HID Reports DISABLED for Index  0: Turbo Master Panel (0xD001) \n\n>");
    // The item lines have no fixed place among the lines awaited above, so they are looked for in
    // the whole text.
    const std::string text = output_.text();
    EXPECT_NE(text.find("METADATA_DEVICE_SELECTOR: Device selector: 0\n"), std::string::npos);
    EXPECT_NE(text.find("SWITCH_BATTERY_MASTER: selector: 0, value: 1, flags: 00\n"), std::string::npos);
    EXPECT_NE(text.find("ENCODER_HDG: Selector: 0, flags: 00, value: 0\n"), std::string::npos);
}

TEST_F(ConsoleTesterTest, FullWithoutIndexAsksEveryDeviceInSlotOrder) {
    EmulatedPanel& first = addPanel();
    EmulatedPanel& second = addPanel(switchPanel(0xD006));
    start();
    // Marks both slots, so the closing lines below say ENABLED: they tell the slot's mark, not
    // whether report output is on.
    command("e", ">");
    command("full", "BEGIN Full Report for Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n");
    expectOutput("HID Reports ENABLED for Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n");
    expectOutput("BEGIN Full Report for Index  1: Lights Panel (0xD006) (Auto Enabled)\n");
    expectOutput("HID Reports ENABLED for Index  1: Lights Panel (0xD006) (Auto Enabled)\n");
    // Printed after the last slot, and not at all if the tester is stopping.
    expectOutput("*** ALL full reports completed.\n\n>");
    EXPECT_EQ(first.fullReportsAnswered(), 1);
    EXPECT_EQ(second.fullReportsAnswered(), 1);
}

// A report that ends without the panel's answer says so and names the
// panel as it was when the report began, whatever became of it.
struct UnansweredReport {
    const char* name;
    // Both hooks may be null and are skipped then. This one runs before the command is typed, the
    // next once the request has reached the panel.
    std::function<void(EmulatedPanel&)> beforeTheRequest;
    std::function<void(EmulatedPanel&)> whileWaiting;
    const char* said;
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const UnansweredReport& c, std::ostream* out) { *out << c.name; }

class ConsoleTesterUnansweredReport : public ConsoleTesterTest,
                                      public ::testing::WithParamInterface<UnansweredReport> {};

TEST_P(ConsoleTesterUnansweredReport, TheLineNamesThePanel) {
    const UnansweredReport& c = GetParam();
    EmulatedPanel& panel = addPanel();
    panel.answerFullReports(false);
    start();
    // A failing write must be in place before the request goes out, so it cannot be left to the
    // second hook.
    if (c.beforeTheRequest) c.beforeTheRequest(panel);
    type("f 0\n");
    expectOutput("BEGIN Full Report for Index  0: Turbo Master Panel (0xD001) \n");
    if (c.whileWaiting) {
        // Without this wait the panel could be unplugged before the request was written, and the
        // test would see a different ending.
        ASSERT_TRUE(panel.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
        c.whileWaiting(panel);
    }
    // The same device text as in the BEGIN line: it was fetched before the request, so it is
    // complete even if the slot is empty by now.
    expectOutput(std::string(c.said) + "Index  0: Turbo Master Panel (0xD001) \n");
    command("q", "Consolo exiting...");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
    // An empty name would show that the closing line was built from a slot whose device had left.
    EXPECT_EQ(output_.count("HID Reports DISABLED for \n"), 0u) << output_.text();
}

// One case for each way in which a report can stay unanswered. Silent needs no hook, as the panel
// is set not to answer, and it takes the full 5 seconds.
INSTANTIATE_TEST_SUITE_P(
    Ends, ConsoleTesterUnansweredReport,
    ::testing::Values(
        UnansweredReport{"Unplugged", nullptr, [](EmulatedPanel& panel) { panel.unplug(); },
                         "NO full report: the device was removed: "},
        UnansweredReport{"WritesFail", [](EmulatedPanel& panel) { panel.device().failWrites(true); }, nullptr,
                         "NO full report: the request could not be written to "},
        UnansweredReport{"Silent", nullptr, nullptr, "NO full report: no answer within 5000 ms from "}),
    [](const ::testing::TestParamInfo<UnansweredReport>& info) { return std::string(info.param.name); });

TEST_F(ConsoleTesterTest, ClassAndTypeFiltersNarrowTheReports) {
    addPanel();
    start();
    // Class 3 is the encoder's, so the switch, which is class 2, is held back.
    command("c 3", "\n Adding a filter for Device Class 3\n\n>");
    // The encoder class and, with it, the metadata records are let through.
    command("t", "\n Clearing the Device Type filter for CLASS_ENCODER.\n"
                 "\n Clearing the Device Type filter for CLASS_METADATA.\n\n>");
    // The message shows the number as typed, while the filter takes its low byte: 0x102 is 258,
    // and 258 & 0xFF is 2. This lets the metadata record of type 2, the completion, pass and holds
    // back the encoder of type 4.
    command("t 0x102", "\n Adding a filter for CLASS_ENCODER Device Type 258\n"
                       "\n Adding a filter for CLASS_METADATA Device Type 258\n\n>");
    command("f 0", "HID Reports DISABLED for Index  0:");
    // The report thread prints the completion, which may come after that line.
    EXPECT_TRUE(testing::eventually([&] { return output_.text().find("Full report completed.\n") != std::string::npos; }))
        << output_.text();  // metadata 2
    std::string text = output_.text();
    EXPECT_EQ(text.find("ENCODER_HDG"), std::string::npos);                      // encoder 4, not 2
    EXPECT_EQ(text.find("SWITCH_BATTERY_MASTER"), std::string::npos);            // class 2
    EXPECT_EQ(text.find("METADATA_DEVICE_SELECTOR"), std::string::npos);         // metadata 20

    command("class", "\n Clearing the Device Class filter\n\n>");
    // With the class filter gone the command touches all twelve classes of its table again; the
    // first and the last are awaited here.
    command("type", "\n Clearing the Device Type filter for CLASS_ANALOG_CONTROL.\n");
    expectOutput("\n Clearing the Device Type filter for CLASS_METADATA.\n\n>");
    command("s 1", "\n Adding a filter for Device Selector 1\n\n>");
    command("selector", "\n Clearing the Device Selector filter\n\n>");
    command("f 0", "HID Reports DISABLED for Index  0:");
    // Exactly one: the first report was filtered, so this line can come from the second alone.
    EXPECT_EQ(output_.count("ENCODER_HDG: Selector: 0"), 1u);
}

TEST_F(ConsoleTesterTest, JoystickOutputFollowsTheEnabledSlots) {
    EmulatedPanel& panel = addPanel();
    start();
    // Joystick output goes to slots that are marked as enabled, so without this line the next
    // command would switch nothing on.
    command("e", ">");
    command("j", "\nStarting Joystick output.\n\n>");
    ASSERT_TRUE(panel.device().injectInput(joystickReport(0x1234)));
    // The axis is sent low byte first: 0x1234 becomes 34 12, and the decoded line shows it as
    // 4660. Report output was never started, so joystick output does not depend on it.
    expectOutput("\nTurbo Master Panel Joystick Data:  34 12 00");
    expectOutput("\n   Axis  1: 4660 ");
    command("joy", "\nJoystick output stopped.\n\n>");
}

// ---------------------------------------------------------------------------
// Raw commands and pinging

TEST_F(ConsoleTesterTest, RawCommandsGoToTheNamedSlotOrToEveryDevice) {
    EmulatedPanel& first = addPanel();
    EmulatedPanel& second = addPanel(switchPanel(0xD006));
    start();
    // The first number is decimal and so names the slot; the five after it are the bytes.
    command("hidcmd 1 7 0 3 0 1", "Sent 7 0 3 0 1 to device 1\n\n>");
    ASSERT_TRUE(second.waitForCommands(isCommand({7, 0, 3, 0, 1})));
    // A hexadecimal first number is no slot but already the first byte, so the command goes to
    // both panels.
    command("cmd 0x05 1 2", "Sent 5 1 2 to 2 devices\n\n>");
    ASSERT_TRUE(first.waitForCommands(isCommand({5, 1, 2})));
    ASSERT_TRUE(second.waitForCommands(isCommand({5, 1, 2})));
    // The panel has received the later command by now, so the earlier one would be among its
    // commands if it had been sent there.
    EXPECT_EQ(std::ranges::count_if(first.commands(), isCommand({7, 0, 3, 0, 1})), 0);  // slot 1's only
}

// The lines of the table that the test GUI's console answers alike.
TEST_F(ConsoleTesterTest, TypedCommandsAreAnsweredAsTheProtocolConsoleAnswersThem) {
    EmulatedPanel& panel = addPanel();
    start();
    std::vector<std::vector<std::uint8_t>> expected, sent;
    for (const testing::TypedCommandAnswer& row : testing::typedCommandAnswers()) {
        type(row.line + "\n");
        // The 3 is the length of "\n\n>". Taking exact lengths makes a surplus line fail here and
        // not be skipped.
        EXPECT_EQ(output_.take(row.answer.size() + 3), row.answer + "\n\n>") << row.line;
        // A row without bytes is a line that must be refused, so it adds nothing to the expected
        // commands.
        if (!row.sent.empty()) expected.push_back(row.sent);
    }
    // Commands go out in order: once the last has arrived, any refused one would have.
    ASSERT_TRUE(panel.waitForCommands(isCommand(testing::typedCommandAnswers().back().sent)));
    for (const HidCommand& command : panel.commands()) {
        // Metadata commands are left out, as the tester sends such commands by itself, for
        // instance to switch reports.
        if (command.bytes[0] != CLASS_METADATA) sent.emplace_back(command.bytes.begin(), command.bytes.end());
    }
    EXPECT_EQ(sent, expected);
}

// A line longer than the reader takes is refused whole: neither its start
// nor its rest runs as a command of its own.
TEST_F(ConsoleTesterTest, ALineLongerThanTheReaderTakesIsRefusedWhole) {
    EmulatedPanel& panel = addPanel();
    start();
    const std::string refused = "Line refused: it is longer than 201 characters.\n\n>";
    // 14 + 190 + 3 = 207 characters. Cut at 201, the start would be a complete command with 0 as
    // its last byte, and the rest, "000128", would be taken for another line.
    command("cmd 0 8 0 1 0 " + std::string(190, '0') + "128", refused);
    // The "l" and 198 blanks make 199 characters, so a cut at 201 would fall behind "cm". The rest
    // would begin with "d 0" and switch off the reports of slot 0, which the check for DISABLE at
    // the end rules out.
    command("l" + std::string(198, ' ') + "cmd 0 8 0 1 0 7", refused);
    command("cmd 0 5 1 2", "Sent 5 1 2 to device 0\n\n>");
    ASSERT_TRUE(panel.waitForCommands(isCommand({5, 1, 2})));
    EXPECT_EQ(std::ranges::count_if(panel.commands(), [](const HidCommand& c) { return c.bytes[0] == 8; }), 0);
    EXPECT_EQ(output_.text().find("Invalid Command"), std::string::npos) << output_.text();
    EXPECT_EQ(output_.text().find("DISABLE"), std::string::npos) << output_.text();
}

// Each command that cannot be carried out says why, in the words of the
// other commands.
TEST_F(ConsoleTesterTest, ACommandThatCannotBeCarriedOutSaysWhy) {
    EmulatedPanel& panel = addPanel();
    start();
    const std::string list = "\n********** Current Device List: **********\nIndex  0: Turbo Master Panel (0xD001) \n\n>";
    command("cmd 99 8 0 1 0 128", "Index 99 is out of range (0 - 0).\n" + list);
    command("cmd 3 1", "Index  3 is out of range (0 - 0).\n" + list);
    command("l 20", "Index 20 is out of range (0 - 0).\n" + list);
    panel.unplug();
    const std::string empty = "\n********** Current Device List: **********\n\n>";
    // Waits until the removal has been handled; before that the next command would still find a
    // device.
    expectOutput(empty);
    command("cmd 0x05 1 2", "No device to send 5 1 2 to\n\n>");
    // With no device open there is no range to name, so the message takes another form.
    command("e 0", "Index  0 is out of range: no device is open.\n" + empty);
}

// An arrow key (Up recalls no line here) is no part of the command.
TEST_F(ConsoleTesterTest, TerminalEscapeSequencesAreIgnored) {
    addPanel();
    start();
    // Once the sequence is dropped the line is empty, so the prompt alone follows.
    silentCommand("\x1B[A");
    // If the sequences stayed attached to the 0, the argument would be a word and be refused as an
    // index.
    command("l 0\x1B[A\x1B[D", "Index  0: Turbo Master Panel (0xD001) \n\n>");
}

TEST_F(ConsoleTesterTest, PingStartsStopsAndQuitStopsIt) {
    EmulatedPanel& panel = addPanel();
    start();
    command("p", "Starting to ping all connected devices.\n\n>");
    // Proves that the ping thread has really sent something before it is stopped.
    ASSERT_TRUE(panel.waitForCommands(testing::isMetadata(METADATA_PING)));
    command("ping", "Device pinging stopped.\n\n>");
    // Started a second time after a stop, so the stop signal of the first run must have been
    // reset. The tester then has to quit with the thread still running.
    command("p", "Starting to ping all connected devices.\n\n>");
    command("q", "Consolo exiting...\n\n");
    EXPECT_EQ(finish(), ConsoleTester::kExitSuccess);
}

// ---------------------------------------------------------------------------
// Devices that arrive and go while it runs

TEST_F(ConsoleTesterTest, AnArrivingDeviceIsListedAndFollowsAutoEnable) {
    addPanel();
    start();
    // Changes the setting alone: the panel already in slot 0 is not marked by it, but one that
    // arrives later is.
    command("a", "Turn on Auto Enable.\n\n>");
    command("g", "\nStarting HID Report output.\n\n>");
    EmulatedPanel& arrived = addPanel(switchPanel(0xD006));
    // Both the setting and the report output are on, so the new panel is switched on before the
    // list is printed.
    expectOutput("\nENABLE reports for Index  1: Lights Panel (0xD006) (Auto Enabled)\n"
                 "\n********** Current Device List: **********\n"
                 "Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n"
                 "Index  1: Lights Panel (0xD006) (Auto Enabled)\n\n>");
    // Beyond the devices counted at start, and printed all the same.
    ASSERT_TRUE(arrived.operate({CLASS_ENCODER, 0, 4, 0xFF}));
    expectOutput("\nLights Panel Data:  03 00 04 00 FF");
    // The value byte FF is read as signed, so it is shown as -1.
    expectOutput("ENCODER_HDG: Selector: 0, flags: 00, value: -1\n");
}

TEST_F(ConsoleTesterTest, AnArrivingDeviceWithoutAutoEnableHasItsReportsOff) {
    start();
    addPanel();
    expectOutput("\nDISABLE reports for Index  0: Turbo Master Panel (0xD001) \n"
                 "\n********** Current Device List: **********\n"
                 "Index  0: Turbo Master Panel (0xD001) \n\n>");
}

TEST_F(ConsoleTesterTest, ARemovedDeviceLeavesTheListAndComesBackInItsSlot) {
    addPanel();
    EmulatedPanel& second = addPanel(switchPanel(0xD006));
    start();
    command("e", ">");
    second.unplug();
    expectOutput("\n********** Current Device List: **********\n"
                 "Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n\n>");
    // The removed panel was the last one, so the range shrinks to slot 0.
    command("f 1", "Index  1 is out of range (0 - 0).\n");
    second.plug();
    // The same panel gets its old slot again and is enabled because `e` without an index turned
    // Auto Enable on.
    expectOutput("\nENABLE reports for Index  1: Lights Panel (0xD006) (Auto Enabled)\n");
    expectOutput("Index  1: Lights Panel (0xD006) (Auto Enabled)\n\n>");
}

// A panel leaves slot 0 and a panel arrives (another, or the same one plugged
// back, up to three times) while the command loop is held by a full report
// of the panel in slot 1, which then leaves too and so ends the report. The
// library hands the arrival slot 0 again, while slot 0's removal still
// waits: that stale removal must leave the new panel's reports on.
struct QuickReplug {
    const char* name;
    bool samePanel;
    // How often the panel in slot 0 is unplugged; with samePanel it is also plugged back each
    // time.
    int replugs;
};

void PrintTo(const QuickReplug& c, std::ostream* out) { *out << c.name; }

class ConsoleTesterQuickReplug : public ConsoleTesterTest, public ::testing::WithParamInterface<QuickReplug> {};

TEST_P(ConsoleTesterQuickReplug, TheArrivalInTheFreedSlotKeepsItsReportsAndIsListedOnce) {
    const QuickReplug& c = GetParam();
    EmulatedPanel& leaving = addPanel();
    EmulatedPanel& holder = addPanel(switchPanel(0xD006));
    holder.answerFullReports(false);
    start();
    command("e", "Turn on Auto Enable.\n");
    type("f 1\n");
    // From here on the command loop waits for an answer that never comes, so the removals and
    // arrivals below pile up until the holder leaves.
    ASSERT_TRUE(holder.waitForCommands(testing::isMetadata(METADATA_FULL_REPORT)));
    EmulatedPanel* arriving = &leaving;
    for (int replug = 0; replug < c.replugs; ++replug) {
        leaving.unplug();
        // The slot must be free before the next arrival, or the panel would not get slot 0 again.
        ASSERT_TRUE(testing::eventually([&] { return !leaving.isOpen(); }));
        if (c.samePanel) leaving.plug();
    }
    if (!c.samePanel) arriving = &addPanel();
    // Taken by the listener after the arrivals: the report ends once they are queued.
    holder.unplug();
    // The count of lists awaited next is 2 plus the arrivals: 3 with one arrival and 5 with three.
    // The repeated removals of slot 0 thus count as one.
    expectOutput("NO full report: the device was removed: Index  1: Lights Panel (0xD006) (Auto Enabled)\n");
    // One device list for each removal (slots 0 and 1) and each arrival.
    for (int event = 0; event < 2 + (c.samePanel ? c.replugs : 1); ++event)
        expectOutput("\n********** Current Device List: **********\n");
    expectOutput("\n>");
    // Shows that slot 0 kept its mark: had the stale removal cleared it, this line would say
    // DISABLE. Slot 1 is empty and has no line.
    command("g", "\nENABLE reports for Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n"
                 "\nStarting HID Report output.\n\n>");
    // The prompt directly behind the one entry proves that the panel is not listed twice.
    command("l", "\n********** Current Device List: **********\n"
                 "Index  0: Turbo Master Panel (0xD001) (Auto Enabled)\n\n>");
    // Finally a record from the panel itself: the slot must be connected to the new arrival, not
    // just listed.
    ASSERT_TRUE(arriving->operate({CLASS_DIGITAL_CONTROL, 0, 40, 0}));
    expectOutput("\nTurbo Master Panel Data: ");
}

// The suffix of each test's name comes from the case's name, so names must be unique and made of
// characters that a test name may have.
INSTANTIATE_TEST_SUITE_P(
    BeforeTheNextPass, ConsoleTesterQuickReplug,
    ::testing::Values(QuickReplug{"AnotherPanel", false, 1}, QuickReplug{"SamePanelOnce", true, 1},
                      QuickReplug{"SamePanelThreeTimes", true, 3}),
    [](const ::testing::TestParamInfo<QuickReplug>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace axo
