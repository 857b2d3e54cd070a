#include "testgui/shell/console/CTestConsoleDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "consoletester/TypedCommandChecks.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/base/TextFormat.h"
#include "testgui/shell/testsupport/ShellFixture.h"
#include "testing/TypedCommandAnswers.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ConsolePageTest : public ShellTest {
protected:
    void SetUp() override {
        start();
        console = manager().consolePage();
        ASSERT_NE(console, nullptr);
        dialog->OnTimer(0);  // the first poll prints the device list
    }
    std::vector<std::string> responses() { return listLines(*console->window(), IDC_CONSOLE_RESPONSES); }
    // The demo cockpit's devices, as the first poll listed them.
    static int panels() { return static_cast<int>(demo::demoPanelRows().size()); }
    std::string deviceLine(int index) {
        const std::vector<std::string> lines = responses();
        return index + 2 < static_cast<int>(lines.size()) ? lines[index + 2] : "<none>";
    }
    std::vector<std::string> data() { return listLines(*console->window(), IDC_CONSOLE_DATA); }
    // The responses after typing the line.
    std::vector<std::string> type(const std::string& line) {
        const std::size_t before = responses().size();
        console->executeCommand(line);
        const std::vector<std::string> all = responses();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    // Where the demo cockpit's panels stand in the library's table, and how many there are.
    int indexOf(int productId) {
        for (int index = 0; index < 50; ++index) {
            if (library.GetPid(index) == productId) return index;
        }
        return -1;
    }
    int deviceCount() { return library.GetDeviceCount(); }
    // The range an invalid index is answered with: up to the highest index with a device.
    std::string range() {
        int last = -1;
        for (int index = 0; index < 50; ++index) {
            if (library.GetPid(index) != -1) last = index;
        }
        return formatText("(0 - %d)", last);
    }
    std::string avionicsBoardLine() {
        return formatText("Index %2d: Main Avionics Board (0xC200) (C200)", indexOf(0xC200));
    }
    std::string flapConsoleLine() {
        return formatText("Index %2d: Cessna Flap and Throttle Console (D02A)", indexOf(0xD02A));
    }
    CTestConsoleDlg* console = nullptr;
};

TEST_F(ConsolePageTest, TheFirstPollListsTheDevices) {
    const std::vector<std::string> lines = responses();
    ASSERT_GE(lines.size(), 2u + panels());
    // The heading's text of three lines stands as Consolo prints it: an empty line, then the heading.
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "********** Current Device List: **********");
    EXPECT_EQ(lines[2], "Index  0: Turbo Master Panel (0xD001)");
    // One line per panel of the demo cockpit, in index order.
    for (int index = 0; index < panels(); ++index) {
        EXPECT_TRUE(lines[2 + index].starts_with(formatText("Index %2d: ", index))) << lines[2 + index];
    }
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) {
        EXPECT_THAT(lines, ::testing::Contains(::testing::EndsWith(formatText("(0x%04X)", row.productId))).Times(1));
    }
}

TEST_F(ConsolePageTest, CommandsAnswerAsTheKeywordTableSays) {
    struct Case {
        std::string line;
        std::vector<std::string> starts;  // the first responses
    };
    const std::string lastIndex = std::to_string(indexOf(0xC200));
    const std::string beyond = std::to_string(deviceCount());
    const std::string flapConsole = std::to_string(indexOf(0xD02A));
    const Case cases[] = {
        {"c", {"Clearing the Device Class filter"}},
        {"class 3", {"Adding a filter for Device Class 3"}},
        {"s", {"Clearing the Device Selector filter"}},
        {"selector 1", {"Adding a filter for Device Selector 1"}},
        {"e 6", {"ENABLE reports for " + deviceLine(6)}},
        {"d", {"DISABLE reports for Index  0: Turbo Master Panel (0xD001)", "DISABLE reports for " + deviceLine(1)}},
        {"e " + std::to_string(panels()),
         {"Invalid device index: " + std::to_string(panels()) + " " + range(), "", "********** Current Device List: **********"}},
        {"l 4", {deviceLine(4)}},
        {"h", {"---------", "Main Menu"}},
        {"?", {"---------", "Main Menu"}},
        {"5", {" Invalid Command: 5", "---------"}},
        {"trip", {" Invalid Command: TRIP", "---------"}},
        {"e +", {"ENABLE reports for Index  0: Turbo Master Panel (0xD001)"}},
        // Beyond 32 bits a number would wrap (4294967297 to 1): no index
        // has it, and any other argument makes the command invalid.
        {"l 4294967297", {"Invalid device index: 4294967297 " + range(), "", "********** Current Device List: **********"}},
        {"f 99999999999999999999",
         {"Invalid device index: 99999999999999999999 " + range(), "", "********** Current Device List: **********"}},
        {"e 0x100000000", {"Invalid device index: 0X100000000 " + range(), "", "********** Current Device List: **********"}},
        {"t 4294967297", {" Invalid Command: 4294967297", "---------"}},
        // A word is no index: named as typed, not by its token's value.
        {"e x", {"Invalid device index: X " + range(), "", "********** Current Device List: **********"}},
        {"l abc", {"Invalid device index: ABC " + range(), "", "********** Current Device List: **********"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> answered = type(c.line);
        ASSERT_GE(answered.size(), c.starts.size()) << c.line;
        EXPECT_EQ(std::vector<std::string>(answered.begin(), answered.begin() + c.starts.size()), c.starts) << c.line;
    }
    // An index without a device is answered as the other commands answer it.
    const std::vector<std::string> list = type(formatText("l %d", panels()));
    ASSERT_EQ(list.size(), 3u + panels());
    EXPECT_EQ(list[0], "Invalid device index: " + std::to_string(panels()) + " " + range());
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "********** Current Device List: **********");
    EXPECT_TRUE(type(" \t ").empty());
    const std::vector<std::string> help = type("h");
    ASSERT_EQ(help.size(), 25u);
    EXPECT_EQ(help[10], "                 Unspecified bytes will be set to \"0x00");
    EXPECT_EQ(help.back(), "  type [<val>]");
}

TEST_F(ConsolePageTest, TypeFilterAnswersTheClassesTheLibraryAdmits) {
    type("c 2");
    type("c 3");
    // The metadata class always passes the library's class filter.
    EXPECT_THAT(type("t 3"), ElementsAre("Adding a filter for CLASS_DIGITAL_CONTROL Device Type 3",
                                         "Adding a filter for CLASS_ENCODER Device Type 3",
                                         "Adding a filter for CLASS_METADATA Device Type 3"));
    EXPECT_THAT(type("t"), ElementsAre("Clearing the Device Type filter for CLASS_DIGITAL_CONTROL.",
                                       "Clearing the Device Type filter for CLASS_ENCODER.",
                                       "Clearing the Device Type filter for CLASS_METADATA."));
}

TEST_F(ConsolePageTest, FullReportsEmptyTheDataListAndFollowInIt) {
    console->addListLine(IDC_CONSOLE_DATA, "old", -1);
    const std::size_t before = responses().size();
    type("f");
    // Emptied, with the first report's line (the data list keeps only its newest lines later).
    EXPECT_THAT(data(), ElementsAre("BEGIN Full Report for Index  0: Turbo Master Panel (0xD001)"));
    // The reports are answered off the GUI thread; the lines come with the ticks.
    ASSERT_TRUE(tickUntil([&] { return responses().back() == "*** ALL full reports completed."; }));
    const std::vector<std::string> all = responses();
    const std::vector<std::string> answered(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_GE(answered.size(), 3u);
    EXPECT_EQ(answered[0], "BEGIN Full Report for Index  0: Turbo Master Panel (0xD001)");
    EXPECT_EQ(std::count_if(answered.begin(), answered.end(),
                            [](const std::string& line) { return line.starts_with("BEGIN Full Report for "); }),
              deviceCount());
    ASSERT_TRUE(tickUntil([&] {
        const std::vector<std::string> lines = data();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("Turbo Master Panel Data: ") == 0; });
    }));
    // The invalid index, then the list: its heading and one line per device.
    const std::vector<std::string> invalid = type("full " + std::to_string(panels()));
    ASSERT_EQ(invalid.size(), 3u + panels());
    EXPECT_EQ(invalid[0], "Invalid device index: " + std::to_string(panels()) + " " + range());
    EXPECT_EQ(invalid.back(), deviceLine(panels() - 1));
}

// The console page on a library with a scripted device table, which keeps
// what is sent.
class ConsoleOnSlots : public ::testing::Test {
protected:
    void SetUp() override {
        vormel.plug(0xD001);
        vormel.plug(0xD02A);
        dialog = std::make_unique<CMainAXODlg>(toolkit, vormel, routines,
                                               ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        console = dialog->dialogMgr().consolePage();
        ASSERT_NE(console, nullptr);
    }
    void TearDown() override {
        dialog->OnCancel();
        dialog.reset();
        CTestConsoleDlg::resetFirstPoll();
        theLogger().close();
    }
    // The responses after typing the line.
    std::vector<std::string> type(const std::string& line) {
        gui::Window& page = *console->window();
        const int before = page.listCount(IDC_CONSOLE_RESPONSES);
        console->executeCommand(line);
        std::vector<std::string> lines;
        for (int i = before; i < page.listCount(IDC_CONSOLE_RESPONSES); ++i)
            lines.push_back(page.listItemText(IDC_CONSOLE_RESPONSES, i));
        return lines;
    }

    testing::TempAxoDir axo;
    gui::RecordingToolkit toolkit;
    SlotVormel vormel;
    ModelRoutines routines;
    std::unique_ptr<CMainAXODlg> dialog;
    CTestConsoleDlg* console = nullptr;
};

using Bytes = std::vector<std::uint8_t>;

// A decimal first argument is the device index; without one, every device
// gets the command; a token that is no number sends nothing.
TEST_F(ConsoleOnSlots, RawCommandsGoToOneOrEveryDevice) {
    EXPECT_THAT(type("cmd 1 0xff 0x10"), ElementsAre("Sent 255 16 to device 1"));
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{1, Bytes{0xFF, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}}));
    vormel.sent.clear();
    EXPECT_THAT(type("hidcmd 0x07 0x 0x2C x - 1 2 3 4 5"), ElementsAre("Byte 0X is not a number (0 - 255)."));
    EXPECT_TRUE(vormel.sent.empty());
    EXPECT_THAT(type("hidcmd 0x07 0x2C 1 2 3 4 5"), ElementsAre("Sent 7 44 1 2 3 4 5 to 2 devices"));
    const Bytes bytes{0x07, 0x2C, 1, 2, 3, 4, 5, 0, 0, 0};
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{0, bytes}, std::pair{1, bytes}));
    vormel.sent.clear();
    EXPECT_THAT(type("cmd"), ElementsAre("Sent 0 0 0 0 0 0 0 0 0 0 to 2 devices"));
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{0, Bytes(10, 0)}, std::pair{1, Bytes(10, 0)}));
}

// The lines of the table that the console tester answers alike.
TEST_F(ConsoleOnSlots, TypedCommandsAreAnsweredAsTheConsoleTesterAnswersThem) {
    std::vector<std::pair<int, Bytes>> expected;
    for (const testing::TypedCommandAnswer& row : testing::typedCommandAnswers()) {
        EXPECT_THAT(type(row.line), ElementsAre(row.answer)) << row.line;
        if (!row.sent.empty()) expected.emplace_back(0, row.sent);
    }
    EXPECT_EQ(vormel.sent, expected);
}

// Lines longer than the console tester reads (201 characters) run whole
// here, below the page's own limit: neither runs its rest as a line of its own.
TEST_F(ConsoleOnSlots, LinesLongerThanTheConsoleTesterTakesRunWhole) {
    EXPECT_THAT(type("cmd 0 8 0 1 0 " + std::string(190, '0') + "128"), ElementsAre("Sent 8 0 1 0 128 to device 0"));
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{0, Bytes{8, 0, 1, 0, 128, 0, 0, 0, 0, 0}}));
    vormel.sent.clear();
    const std::vector<std::string> answered = type("l" + std::string(198, ' ') + "cmd 0 8 0 1 0 7");
    ASSERT_FALSE(answered.empty());
    EXPECT_EQ(answered[0], "Invalid device index: CMD (0 - 1)");
    EXPECT_TRUE(vormel.sent.empty());
}

// A command to a device that is not there says so, as the other commands do.
TEST_F(ConsoleOnSlots, ACommandToAMissingDeviceSaysWhy) {
    const std::vector<std::string> answered = type("cmd 99 8 0 1 0 128");
    ASSERT_EQ(answered.size(), 5u);
    EXPECT_EQ(answered[0], "Invalid device index: 99 (0 - 1)");
    EXPECT_EQ(answered[1], "");
    EXPECT_EQ(answered[2], "********** Current Device List: **********");
    EXPECT_TRUE(vormel.sent.empty());
}

// A command runs when a new last line appears; deleting lines does not
// lower the count, and a long line is read as its first 999 characters.
TEST_F(ConsolePageTest, TheCommandBoxRunsTheLineBeforeReturn) {
    gui::Window& window = *console->window();
    const std::string fourth = deviceLine(4);
    window.setText(IDC_CONSOLE_COMMANDS, "l 4\n");
    EXPECT_EQ(console->lastLineCount(), 2);
    EXPECT_EQ(responses().back(), fourth);
    const std::size_t before = responses().size();
    window.setText(IDC_CONSOLE_COMMANDS, "");
    window.setText(IDC_CONSOLE_COMMANDS, "l 0\n");
    EXPECT_EQ(responses().size(), before) << "no more lines than at the last command";
    window.setText(IDC_CONSOLE_COMMANDS, "l 0\nc " + std::string(1995, 'x') + "\n");
    EXPECT_EQ(console->lastLineCount(), 3);
    const std::vector<std::string> lines = responses();
    EXPECT_EQ(lines[lines.size() - 2].size(), 999u);
}

// A long run keeps the newest lines only, the newest selected.
TEST_F(ConsolePageTest, TheListsKeepTheirNewestLines) {
    for (int line = 0; line < CTestConsoleDlg::kMaxListLines + 5; ++line) type("l " + std::to_string(line % 3));
    const std::vector<std::string> lines = responses();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(CTestConsoleDlg::kMaxListLines));
    EXPECT_EQ(lines.back(), "Index  " + std::to_string((CTestConsoleDlg::kMaxListLines + 4) % 3) + ": " +
                                deviceNameWithId(library.GetPid((CTestConsoleDlg::kMaxListLines + 4) % 3)));
    EXPECT_EQ(console->window()->listSelection(IDC_CONSOLE_RESPONSES), CTestConsoleDlg::kMaxListLines - 1);
}

// Selecting a line lays out the whole list: a command or a tick that adds
// many lines selects once per list, its newest line.
TEST_F(ConsolePageTest, ABatchOfLinesSelectsOnlyItsNewest) {
    auto& window = dynamic_cast<gui::RecordingWindow&>(*console->window());
    const auto selections = [&](int id) {
        const std::string select = "list-select " + std::to_string(id) + " ";
        return std::count_if(window.calls().begin(), window.calls().end(),
                             [&](const std::string& call) { return call.starts_with(select); });
    };
    window.clearRecords();
    ASSERT_EQ(type("h").size(), 25u);
    EXPECT_EQ(selections(IDC_CONSOLE_RESPONSES), 1);
    EXPECT_EQ(window.listSelection(IDC_CONSOLE_RESPONSES), window.listCount(IDC_CONSOLE_RESPONSES) - 1);

    // Every panel's report follows on the ticks, three lines per record. The
    // first report is answered before a tick: that tick takes its answer,
    // which begins the next report's lines, and polls its records.
    holdRequests();
    type("f");
    runHeldRequests();
    window.clearRecords();
    ASSERT_TRUE(tickUntil([&] {
        EXPECT_LE(selections(IDC_CONSOLE_DATA), 1) << "in one tick";
        const bool added = window.listCount(IDC_CONSOLE_DATA) > 0 && selections(IDC_CONSOLE_DATA) == 1;
        window.clearRecords();
        runHeldRequests();
        return added;
    }));
    EXPECT_EQ(window.listSelection(IDC_CONSOLE_DATA), window.listCount(IDC_CONSOLE_DATA) - 1);
}

TEST_F(ConsolePageTest, DataCopiesToTheClipboardAndClears) {
    console->resetListBox(IDC_CONSOLE_DATA);
    console->addListLine(IDC_CONSOLE_DATA, "one", -1);
    console->addListLine(IDC_CONSOLE_DATA, std::string(3000, 'y').c_str(), -1);
    auto& window = dynamic_cast<gui::RecordingWindow&>(*console->window());
    EXPECT_EQ(window.listSelection(IDC_CONSOLE_DATA), 1);
    window.fire(IDC_CONSOLE_COPY_DATA, gui::ControlEvent::Clicked);
    EXPECT_EQ(toolkit.clipboard(), "one\r\n" + std::string(3000, 'y') + "\r\n");
    window.fire(IDC_CONSOLE_CLEAR_DATA, gui::ControlEvent::Clicked);
    EXPECT_EQ(window.listCount(IDC_CONSOLE_DATA), 0);
}

}  // namespace
}  // namespace axo::testgui
