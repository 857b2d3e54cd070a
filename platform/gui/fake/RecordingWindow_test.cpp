/*
 * Checks RecordingWindow by driving one small dialog table from three sides: the operations dialog
 * code calls, the state and records read back afterwards, and simulated user input that travels
 * through the window's notification handler into a MessageMap. Each test builds its own window, so
 * no selection, text or record passes from one test to the next. Within a test the order of calls
 * matters, since later expectations build on the state that earlier calls left.
 */
#include "platform/gui/fake/RecordingWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/gui/MessageMap.h"

namespace axo::gui {
namespace {

// Radios 20 and 21 share the fourth value 1, which makes them one group: checking either unchecks
// the other. Id 999 must stay out of this table, because the first test uses it as the missing id.
constexpr std::array<ControlSpec, 9> controls{{
    {10, ControlKind::Lamp, "lamp"},
    {11, ControlKind::Edit, "128"},
    {12, ControlKind::ListBox},
    {13, ControlKind::Progress},
    {14, ControlKind::Slider},
    {20, ControlKind::Radio, "A", 1},
    {21, ControlKind::Radio, "B", 1},
    {22, ControlKind::TabBar},
    {23, ControlKind::MultiLineEdit},
}};
constexpr DialogSpec dialog{102, "Test", controls};

TEST(RecordingWindow, AnIdMissingFromTheWindowChangesAndRecordsNothing) {
    RecordingWindow window(dialog);
    const int missing = 999;
    // Held as callables so that one loop runs them all and a single look at calls() covers them
    // together.
    const std::vector<std::function<void()>> operations{
        [&] { window.setControlColorText(missing, rgb(1, 2, 3), "x"); },
        [&] { window.setControlColor(missing, rgb(1, 2, 3)); },
        [&] { window.setText(missing, "x"); },
        [&] { window.setEnabled(missing, false); },
        [&] { window.setVisible(missing, false); },
        [&] { window.setSliderRange(missing, 0, 9); },
        [&] { window.setSliderPosition(missing, 3); },
        [&] { window.setProgressPosition(missing, 3); },
        [&] { window.setProgressBarColour(missing, 0, 0, 100); },
        [&] { window.clearList(missing); },
        [&] { window.setListSelection(missing, 0); },
        [&] { window.setChecked(missing, true); },
        [&] { window.removeTab(missing, 0); },
    };
    for (const auto& operation : operations) operation();
    EXPECT_TRUE(window.calls().empty());
    // An add that fails returns -1, which no successful add can return, since the first entry gets
    // index 0.
    EXPECT_EQ(window.addListItem(missing, "x", 1), -1);
    EXPECT_EQ(window.addTab(missing, "x"), -1);
    EXPECT_EQ(window.sliderPosition(missing), -1);
    EXPECT_EQ(window.listSelection(missing), -1);
    EXPECT_EQ(window.listItemData(missing, 0), -1);
    EXPECT_EQ(window.text(missing), "");
    EXPECT_FALSE(window.isEnabled(missing));
}

TEST(RecordingWindow, KeepsWhatTheOperationsLeft) {
    RecordingWindow window(dialog);
    window.setControlColorText(10, rgb(0, 255, 0), "Reset");
    // The colour is recorded as six hex digits, two for each component, so a green of 255 gives FF
    // in the middle pair.
    EXPECT_EQ(window.calls().back(), "paint 10 00FF00 Reset");
    EXPECT_EQ(window.paints().back(), (Paint{10, rgb(0, 255, 0), "Reset"}));

    window.setProgressBarColour(13, rgb(0, 255, 0), 0, 100);
    // The last band is exclusive: 20 to 35 turns bands 20 to 34 red, while 19 and 35 keep the
    // green painted before.
    window.setProgressBarColour(13, rgb(255, 0, 0), 20, 35);
    window.setProgressBarColour(13, rgb(0, 0, 255), 7, 7);  // an empty range colours nothing
    const ControlState& bar = *window.control(13);
    EXPECT_EQ(bar.bands[19], rgb(0, 255, 0));
    EXPECT_EQ(bar.bands[20], rgb(255, 0, 0));
    EXPECT_EQ(bar.bands[34], rgb(255, 0, 0));
    EXPECT_EQ(bar.bands[35], rgb(0, 255, 0));
    EXPECT_EQ(bar.bands[7], rgb(0, 255, 0));

    window.setSliderRange(14, 0, 255);
    window.setSliderPosition(14, 300);
    EXPECT_EQ(window.sliderPosition(14), 255);

    EXPECT_EQ(window.addListItem(12, "first", 7), 0);
    EXPECT_EQ(window.addListItem(12, "second", 8), 1);
    window.setListSelection(12, 1);
    EXPECT_EQ(window.listItemData(12, window.listSelection(12)), 8);
    // With two entries, index 5 is out of range. It clears the selection and does not leave entry
    // 1 selected.
    window.setListSelection(12, 5);
    EXPECT_EQ(window.listSelection(12), -1);

    window.setChecked(20, true);
    window.setChecked(21, true);
    EXPECT_FALSE(window.isChecked(20));
    EXPECT_EQ(window.checkedRadioButton(20, 21), 21);
    window.checkRadioButton(20, 21, 20);
    EXPECT_EQ(window.checkedRadioButton(20, 21), 20);
}

TEST(RecordingWindow, RemovingTheCurrentTabMakesItsRightNeighbourCurrent) {
    RecordingWindow window(dialog);
    // The first tab added becomes current without a setCurrentTab call.
    for (const char* caption : {"a", "b", "c"}) window.addTab(22, caption);
    EXPECT_EQ(window.currentTab(22), 0);
    window.setCurrentTab(22, 1);
    // Removing "b" from a, b, c moves "c" down to index 1, so the current index stays 1 but names
    // another tab. Removing "c" next leaves no right neighbour, and the selection falls back to
    // "a" at 0.
    window.removeTab(22, 1);
    EXPECT_EQ(window.currentTab(22), 1);
    EXPECT_EQ(window.listItemText(22, 1), "c");
    window.removeTab(22, 1);
    EXPECT_EQ(window.currentTab(22), 0);
    window.removeTab(22, 0);
    EXPECT_EQ(window.currentTab(22), -1);
}

TEST(RecordingWindow, UserActionsReachTheMessageMap) {
    RecordingWindow window(dialog);
    std::vector<std::string> handled;
    MessageMap map;
    map.onRange(20, 21, ControlEvent::Clicked,
                [&](const Notification& n) { handled.push_back("radio " + std::to_string(n.controlId)); })
        .on(12, ControlEvent::SelectionChanged,
            [&](const Notification& n) { handled.push_back("list " + std::to_string(n.value)); })
        .on(11, ControlEvent::EditChanged, [&](const Notification&) { handled.push_back("edit"); })
        .on(14, ControlEvent::SliderReleased,
            [&](const Notification& n) { handled.push_back("slider " + std::to_string(n.value)); });
    window.setNotificationHandler(map.handler());
    window.addListItem(12, "only", 0);

    window.fire(21, ControlEvent::Clicked);
    window.userSelect(12, 0);
    window.userType(11, "42");
    window.fire(14, ControlEvent::SliderReleased, 60);
    // Id 20 lies inside the mapped range 20 to 21, so only its disabled state keeps this click out
    // of the list.
    window.setEnabled(20, false);
    window.fire(20, ControlEvent::Clicked);  // a disabled control takes no input
    window.fire(10, ControlEvent::Clicked);  // no entry: not handled

    // Comparing the whole list checks the order of the notifications and also that the last two
    // clicks added nothing.
    EXPECT_EQ(handled, (std::vector<std::string>{"radio 21", "list 0", "edit", "slider 60"}));
    EXPECT_TRUE(window.isChecked(21));
    EXPECT_EQ(window.text(11), "42");
}

// A tab's data stays with its tab; a multi-line edit notifies every change.
TEST(RecordingWindow, TabDataFollowsItsTabAndMultiLineEditsNotify) {
    RecordingWindow window(dialog);
    window.addTab(22, "A");
    window.setTabData(22, 0, 11);
    // Inserting at 0 pushes "A" and its 11 to index 1; the new tab starts with data 0. Past the
    // last tab, tabData gives -1 instead.
    window.insertTab(22, 0, "B");
    EXPECT_EQ(window.tabData(22, 0), 0);
    EXPECT_EQ(window.tabData(22, 1), 11);
    window.removeTab(22, 0);
    EXPECT_EQ(window.tabData(22, 0), 11);
    EXPECT_EQ(window.tabData(22, 3), -1);
    int changes = 0;
    MessageMap map;
    map.on(23, ControlEvent::EditChanged, [&](const Notification&) { ++changes; });
    window.setNotificationHandler(map.handler());
    // One userType call counts as one change however many characters it carries, and the line
    // break stays in the text.
    window.userType(23, "l 2\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window.text(23), "l 2\n");
}

}  // namespace
}  // namespace axo::gui
