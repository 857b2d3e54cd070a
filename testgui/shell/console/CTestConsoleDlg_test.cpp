#include "testgui/shell/console/CTestConsoleDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testgui/shell/main/ShellFixture.h"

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
    std::vector<std::string> data() { return listLines(*console->window(), IDC_CONSOLE_DATA); }
    // The responses after typing the line.
    std::vector<std::string> type(const std::string& line) {
        const std::size_t before = responses().size();
        console->executeCommand(line);
        const std::vector<std::string> all = responses();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
    CTestConsoleDlg* console = nullptr;
};

TEST_F(ConsolePageTest, TheFirstPollListsTheDevices) {
    const std::vector<std::string> lines = responses();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\n********** Current Device List: **********\n");
    EXPECT_EQ(lines[1], "Index  0: Turbo Master Panel (D001)");
    EXPECT_EQ(lines[7], "Index  6: Main Avionics Board (C200)");
}

TEST_F(ConsolePageTest, CommandsAnswerAsTheKeywordTableSays) {
    struct Case {
        const char* line;
        std::vector<std::string> starts;  // the first responses
    };
    const Case cases[] = {
        {"c", {"Clearing the Device Class filter"}},
        {"class 3", {"Adding a filter for Device Class 3"}},
        {"s", {"Clearing the Device Selector filter"}},
        {"selector 1", {"Adding a filter for Device Selector 1"}},
        {"e 6", {"ENABLE reports for Index  6: Main Avionics Board (C200)"}},
        {"d", {"DISABLE reports for Index  0: Turbo Master Panel (D001)",
               "DISABLE reports for Index  1: Circuit Breaker Panel 3 x 9 (D00C)"}},
        {"e 7", {"Invalid device index: 7", "\n********** Current Device List: **********\n"}},
        {"l 4", {"Index  4: Cessna Flap and Throttle Console (D02A)"}},
        {"h", {"---------", "Main Menu"}},
        {"?", {"---------", "Main Menu"}},
        {"5", {" Invalid Command: 5", "---------"}},
        {"trip", {" Invalid Command: TRIP", "---------"}},
        {"e +", {"ENABLE reports for Index  0: Turbo Master Panel (D001)"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> answered = type(c.line);
        ASSERT_GE(answered.size(), c.starts.size()) << c.line;
        EXPECT_EQ(std::vector<std::string>(answered.begin(), answered.begin() + c.starts.size()), c.starts) << c.line;
    }
    EXPECT_TRUE(type("l 9").empty()) << "an index without device lists nothing";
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
    const std::vector<std::string> answered = type("f");
    ASSERT_GE(answered.size(), 3u);
    EXPECT_EQ(answered[0], "BEGIN Full Report for Index  0: Turbo Master Panel (D001)");
    EXPECT_EQ(answered.back(), "*** ALL full reports completed.");
    EXPECT_EQ(data().front(), answered[0]);
    ASSERT_TRUE(tickUntil([&] {
        const std::vector<std::string> lines = data();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("Turbo Master Panel Data: ") == 0; });
    }));
    const std::vector<std::string> invalid = type("full 9");
    ASSERT_EQ(invalid.size(), 9u);
    EXPECT_EQ(invalid[0], "Invalid device index: 9");
    EXPECT_EQ(invalid[8], "Index  6: Main Avionics Board (C200)");
}

// A decimal first argument is the device index; without one, every device
// gets the command; a number token without digits gives byte 0 (never an
// unset value); every byte is the token's low 8 bits.
TEST(ConsoleRawCommand, GoesToOneOrEveryDevice) {
    testing::TempAxoDir axo;
    gui::RecordingToolkit toolkit;
    SlotVormel vormel;
    vormel.plug(0xD001);
    vormel.plug(0xD02A);
    ModelRoutines routines;
    CMainAXODlg dialog(toolkit, vormel, routines, {version::ownExecutable(), {}});
    ASSERT_TRUE(dialog.start());
    CTestConsoleDlg& console = *dialog.dialogMgr().consolePage();
    using Bytes = std::vector<std::uint8_t>;
    console.executeCommand("cmd 1 0xff 0x10");
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{1, Bytes{0xFF, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}}));
    vormel.sent.clear();
    console.executeCommand("hidcmd 0x07 0x 300 x - 1 2 3 4 5 6 7");
    const Bytes bytes{0x07, 0x00, 300 & 0xFF, 0xFD, 0x00, 1, 2, 3, 4, 5};
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{0, bytes}, std::pair{1, bytes}));
    vormel.sent.clear();
    console.executeCommand("cmd");
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{0, Bytes(10, 0)}, std::pair{1, Bytes(10, 0)}));
    dialog.OnCancel();
    theLogger().close();
}

// A command runs when a new last line appears; deleting lines does not
// lower the count, and a long line is read as its first 999 characters.
TEST_F(ConsolePageTest, TheCommandBoxRunsTheLineBeforeReturn) {
    gui::Window& window = *console->window();
    window.setText(IDC_CONSOLE_COMMANDS, "l 4\n");
    EXPECT_EQ(console->lastLineCount(), 2);
    EXPECT_EQ(responses().back(), "Index  4: Cessna Flap and Throttle Console (D02A)");
    const std::size_t before = responses().size();
    window.setText(IDC_CONSOLE_COMMANDS, "");
    window.setText(IDC_CONSOLE_COMMANDS, "l 0\n");
    EXPECT_EQ(responses().size(), before) << "no more lines than at the last command";
    window.setText(IDC_CONSOLE_COMMANDS, "l 0\nc " + std::string(1995, '7') + "\n");
    EXPECT_EQ(console->lastLineCount(), 3);
    const std::vector<std::string> lines = responses();
    EXPECT_EQ(lines[lines.size() - 2].size(), 999u);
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
