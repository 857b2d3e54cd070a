/*
 * Checks views through a SurfaceBroadcast and recording windows: which entry a refresh paints for
 * a mix of input and commanded state, which codes failures return, that tables are copied, and
 * that a shared control id reaches every window having it. The tests select entries, refresh, and
 * compare what the windows recorded.
 */
#include "testgui/model/views/GuiControlView.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/views/SurfaceBroadcast.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using gui::DialogSpec;
using gui::Paint;
using gui::RecordingWindow;

// The input and output tables have no colour or caption in common, so a paint tells which table it
// came from.
constexpr std::array<ColourRef, 3> inputColours{offGrey, green, red};
constexpr std::array<const char*, 3> inputTexts{"Off", "On", "Fault"};
constexpr std::array<ColourRef, 3> outputColours{orange, cyan, magenta};
constexpr std::array<const char*, 3> outputTexts{"Trip", "Reset", "Clear"};

// Both dialogs have 1042 and only the main one has 1043, which the test with two windows relies
// on.
constexpr std::array<ControlSpec, 2> mainLamps{{{1042, ControlKind::Lamp}, {1043, ControlKind::Lamp}}};
constexpr DialogSpec mainDialog{130, "Main", mainLamps};
constexpr std::array<ControlSpec, 1> pageLamps{{{1042, ControlKind::Lamp}}};
constexpr DialogSpec page{133, "Page", pageLamps};

struct Painted {
    ColourRef colour;
    const char* text;
};

// Members go in reverse order, so the manager is destroyed before the window it points to. The
// views are locals of the tests and go before both.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() { manager.attach(&window); }

    std::optional<Paint> paintOf(GuiControlView& view) {
        // Earlier paints are dropped first, so nullopt means that this very refresh succeeded
        // without painting.
        window.clearRecords();
        EXPECT_EQ(view.refresh(), 0);
        if (window.paints().empty()) return std::nullopt;
        return window.paints().back();
    }

    RecordingWindow window{mainDialog};
    SurfaceBroadcast manager;
};

TEST_F(ViewTest, PaintsByTheRuleOfInputAndCommandedState) {
    struct Case {
        bool inputTable;
        int input;  // -1 none selected
        bool outputTable;
        int output;
        std::optional<Painted> expected;
    };
    // The row with input -1 and output 1 shows that a table without a selection does not hide the
    // command: the input side has no current entry, so output entry 1 gives cyan "Reset".
    const Case cases[] = {
        {true, -1, false, -1, std::nullopt},                  // set but never selected
        {false, -1, true, -1, std::nullopt},                  // output only, nothing commanded
        {false, -1, true, 2, Painted{magenta, "Clear"}},      // output only
        {true, 0, false, -1, Painted{offGrey, "Off"}},        // resting input
        {true, 0, true, 2, Painted{magenta, "Clear"}},        // resting input shows the command
        {true, 1, true, 2, Painted{green, "On"}},             // an active input wins
        {true, 2, true, 0, Painted{red, "Fault"}},
        {true, -1, true, 1, Painted{cyan, "Reset"}},
        {true, 0, true, -1, Painted{offGrey, "Off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inputTable << " " << c.input << " " << c.outputTable << " "
                                          << c.output);
        // A new view for each case, so no table or selection carries over. Where a case says -1,
        // the select call is skipped and the index keeps its starting value of -1.
        GuiControlView view;
        view.set(1042, &manager);
        if (c.inputTable) {
            ASSERT_EQ(view.setInputTable(3, inputColours.data(), inputTexts.data()), 0);
        }
        if (c.outputTable) {
            ASSERT_EQ(view.setOutputTable(3, outputColours.data(), outputTexts.data()), 0);
        }
        if (c.input >= 0) view.selectInput(c.input);
        if (c.output >= 0) view.selectOutput(c.output);
        std::optional<Paint> painted = paintOf(view);
        // Compared before the values, so that past the next line both sides are known to hold a
        // paint.
        ASSERT_EQ(painted.has_value(), c.expected.has_value());
        if (!painted) continue;
        EXPECT_EQ(*painted, (Paint{1042, c.expected->colour, c.expected->text}));
    }
}

TEST_F(ViewTest, TheRestingInputFallsBackToTheCommandAgain) {
    GuiControlView view;
    view.set(1042, &manager);
    view.setInputTable(3, inputColours.data(), inputTexts.data());
    view.setOutputTable(3, outputColours.data(), outputTexts.data());
    view.selectInput(0);
    view.selectOutput(2);
    EXPECT_EQ(paintOf(view)->text, "Clear");
    // Output entry 2 stays selected under the active input, which is why "Clear" returns below
    // without another selectOutput.
    view.selectInput(1);
    EXPECT_EQ(paintOf(view)->text, "On");
    view.selectInput(0);
    EXPECT_EQ(paintOf(view)->text, "Clear");
}

TEST_F(ViewTest, FailuresReturnTheirCodesAndKeepWhatWasThere) {
    GuiControlView view;
    // The codes are written as numbers because their enum is local to GuiControlView.cpp.
    EXPECT_EQ(view.refresh(), -7);  // before set
    EXPECT_EQ(view.selectInput(0), -5);
    EXPECT_EQ(view.setInputTable(3, nullptr, inputTexts.data()), -3);
    EXPECT_EQ(view.setInputTable(3, inputColours.data(), nullptr), -3);
    // The null stands at entry 1, after entry 0 has been copied, so the count of 0 below shows
    // that the partial copy was dropped.
    const char* withNull[] = {"Off", nullptr, "Fault"};
    EXPECT_EQ(view.setInputTable(3, inputColours.data(), withNull), -4);
    EXPECT_EQ(view.inputCount(), 0);  // left empty
    ASSERT_EQ(view.setInputTable(3, inputColours.data(), inputTexts.data()), 0);
    // The arguments are good here; the refusal comes only from the table already being filled.
    EXPECT_EQ(view.setInputTable(2, outputColours.data(), outputTexts.data()), -1);
    EXPECT_EQ(view.inputCount(), 3);  // the first table stays
    EXPECT_EQ(view.selectInput(1), 0);
    // Three entries allow 0 to 2. Neither refusal moves the selection from 1.
    EXPECT_EQ(view.selectInput(3), -6);
    EXPECT_EQ(view.selectInput(-1), -6);
    EXPECT_EQ(view.inputCurrent(), 1);
    view.clearInput();
    EXPECT_EQ(view.inputCount(), 0);
    EXPECT_EQ(view.inputCurrent(), -1);
}

TEST_F(ViewTest, TheViewPaintsItsOwnCopyOfTheTables) {
    std::array<ColourRef, 3> colours = inputColours;
    char caption[] = "On";
    std::array<const char*, 3> texts{"Off", caption, "Fault"};
    GuiControlView view;
    view.set(1042, &manager);
    view.setInputTable(3, colours.data(), texts.data());
    // The colour, the caption's characters and the caption pointer all change after the set. A
    // view that held on to the caller's arrays would paint blue or "rewritten", and one that kept
    // just the caption pointers would paint "Xn".
    colours[1] = blue;
    caption[0] = 'X';
    texts[1] = "rewritten";
    view.selectInput(1);
    EXPECT_EQ(*paintOf(view), (Paint{1042, green, "On"}));
}

TEST_F(ViewTest, ViewsSharingAControlIdPaintEveryWindowThatHasIt) {
    RecordingWindow pageWindow{page};
    manager.attach(&pageWindow);
    GuiControlView first, second, onlyMain;
    for (GuiControlView* view : {&first, &second}) {
        view->set(1042, &manager);
        view->setInputTable(3, inputColours.data(), inputTexts.data());
    }
    onlyMain.set(1043, &manager);  // an id the page lacks
    onlyMain.setInputTable(3, inputColours.data(), inputTexts.data());
    first.selectInput(1);
    second.selectInput(2);
    onlyMain.selectInput(1);
    // The order of the refreshes decides the outcome: both views paint 1042, so the "Fault" of the
    // second covers the "On" of the first in both windows.
    first.refresh();
    second.refresh();
    onlyMain.refresh();
    for (RecordingWindow* target : {&window, &pageWindow}) {
        EXPECT_EQ(target->control(1042)->colour, red);  // the last paint holds
        EXPECT_EQ(target->control(1042)->text, "Fault");
    }
    EXPECT_EQ(window.control(1043)->text, "On");
    // One paint each from first and second.
    EXPECT_EQ(pageWindow.paints().size(), 2u);  // the missing id was a no-op

    // Only the id and the manager are replaced. The table and its selected entry 1 stay, so the
    // refresh paints "On" without a new select.
    first.set(1043, &manager);  // rebound: the view now paints the other control
    first.refresh();
    EXPECT_EQ(window.paints().back(), (Paint{1043, green, "On"}));
}

}  // namespace
}  // namespace axo::testgui
