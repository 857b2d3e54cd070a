/*
 * Tests how the item classes turn device input and user commands into a state index, library calls
 * and text on a control. Each test creates items, usually binds them to an item id, selectors and
 * a table of state values, attaches views where the display matters, and drives them through a
 * scripted library. Input goes from the library through poll into the state and on to the painted
 * text, while commands go the other way and are checked as strings in the library's call list. The
 * fixture's views share one recording window, so tests that look at paints clear its records
 * first.
 */
#include "testgui/model/items/GuiItem.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/model/views/SurfaceBroadcast.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using gui::DialogSpec;
using Calls = std::vector<std::string>;

constexpr std::array<ControlSpec, 2> lamps{{{1042, ControlKind::Lamp}, {1043, ControlKind::Lamp}}};
constexpr DialogSpec dialog{130, "Main", lamps};

// The view helper passes this table and colours as raw pointers with a separate count n, so n must
// not exceed four. The captions name their own index, which lets a test read the shown entry off
// the text.
constexpr std::array<const char*, 4> captions{"zero", "one", "two", "three"};
constexpr std::array<ColourRef, 4> colours{offGrey, green, cyan, yellow};
constexpr int selector5[] = {5};
constexpr int selectors0and1[] = {0, 1};
// Entry i is the reported value that belongs to state i. A reported 1 is found at index 2, so a
// view shows "two"; a reported 0 is found at index 1. Reordering the table changes the entries the
// breaker tests expect.
constexpr std::uint8_t itemBreakerStates[] = {255, 0, 1};
// Here the index is the output entry and the value is the command's code. Code 1 goes with a trip
// and sits at 0, code 2 goes with a clear and sits at 1, so a trip shows "zero" and a clear shows
// "one".
constexpr std::uint8_t itemBreakerCodes[] = {1, 2, 0};

class ItemTest : public ::testing::Test {
protected:
    ItemTest() { manager.attach(&window); }

    // A view on control id with both tables of n entries.
    GuiControlView& view(int controlId, int n) {
        GuiControlView& made = views.emplace_back();
        made.set(controlId, &manager);
        made.setInputTable(n, colours.data(), captions.data());
        made.setOutputTable(n, colours.data(), captions.data());
        return made;
    }
    // The id must be one of those in lamps, since the looked-up pointer is dereferenced directly.
    std::string shown(int controlId) const { return window.control(controlId)->text; }

    // A failing ASSERT_EQ leaves this helper and not the calling test, which carries on. The macro
    // also needs the void return type.
    void setUpBreaker(GuiCircuitBreakerItem& item, const int* selectors = selector5, int count = 1) {
        ASSERT_EQ(item.setup(9, count, selectors, 3, itemBreakerStates, 0, 3, itemBreakerCodes, 0), 0);
    }

    // Members are destroyed in reverse order, so the views go before the manager whose address
    // they were given, and the manager goes before the window attached to it.
    gui::RecordingWindow window{dialog};
    SurfaceBroadcast manager;
    ScriptedVormel library;
    // emplace_back on a deque keeps references to earlier elements valid, so the addresses handed
    // to items survive later calls of view. A vector could move its elements when it grows.
    std::deque<GuiControlView> views;
};

TEST_F(ItemTest, SetupChecksItsArgumentsAndClearsOnABadInitialValue) {
    const std::uint8_t values[] = {0, 1, 2};
    GuiSwitchItem item("switch");
    EXPECT_EQ(item.setup(40, 0, selector5, 3, values, 0), -3);
    EXPECT_EQ(item.setup(40, 1, nullptr, 3, values, 0), -3);
    EXPECT_EQ(item.setup(40, 1, selector5, 0, values, 0), -3);
    EXPECT_EQ(item.setup(40, 1, selector5, 3, nullptr, 0), -3);
    ASSERT_EQ(item.setup(40, 1, selector5, 3, values, 2), 0);
    EXPECT_EQ(item.getState(), 2);
    // 7 is not in values, so setup returns -6 and not the -3 of a bad argument. The binding made
    // by the successful call before it is gone as well: the state reads 255 and the item id 0.
    EXPECT_EQ(item.setup(40, 1, selector5, 3, values, 7), -6);
    EXPECT_EQ(item.getState(), 255);
    EXPECT_EQ(item.itemId(), 0);
    GuiControlView& shows = view(1042, 3);
    item.addView(&shows);
    EXPECT_EQ(shows.inputCurrent(), -1);  // nothing selected on a cleared item
    EXPECT_EQ(item.addView(nullptr), -3);
}

TEST_F(ItemTest, EachButtonPressAdvancesTheDisplayWrapping) {
    const std::uint8_t values[] = {0, 1, 2};
    GuiButtonItem button("button");
    button.setup(12, 1, selector5, 3, values, 0);
    button.addView(&view(1042, 3));
    std::vector<std::string> seen;
    for (int press = 0; press < 4; ++press) {
        library.press(5, 12);
        button.poll(library);
        seen.push_back(shown(1042));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "zero", "one"}));
    // Presses latched between two polls each count, modulo the three states.
    struct Case {
        std::uint8_t presses;
        int state;
        const char* caption;
    };
    // The cases share one button, so each starts from the state the one before left. The loop
    // above ends in state 1: 2 presses give (1 + 2) % 3 = 0, 3 give 0 again, 4 give 1, and 255 is
    // a multiple of 3, so the state stays 1. Reordering the rows changes the expected results.
    const Case cases[] = {{2, 0, "zero"}, {3, 0, "zero"}, {4, 1, "one"}, {255, 1, "one"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        library.press(5, 12, c.presses);
        button.poll(library);
        EXPECT_EQ(button.getState(), c.state);
        EXPECT_EQ(shown(1042), c.caption);
    }
}

TEST_F(ItemTest, ASwitchShowsTheStateOfItsReportedValue) {
    const std::uint8_t values[] = {0, 4, 8};
    GuiSwitchItem sw("switch");
    sw.setup(30, 2, selectors0and1, 3, values, 0);
    sw.addView(&view(1042, 3));
    // Selector 1 is the second in the item's list, so the poll has to look beyond selector 0,
    // which reports nothing. Value 8 is at index 2 of values, hence state 2.
    library.setSwitch(1, 30, 8);
    sw.poll(library);
    EXPECT_EQ(sw.getState(), 2);
    EXPECT_EQ(shown(1042), "two");
    library.setSwitch(1, 30, 5);  // not a state value: the display stays
    sw.poll(library);
    EXPECT_EQ(shown(1042), "two");
    // Cleared after the poll that met the unknown value, so the empty list at the end covers both
    // polls that follow.
    window.clearRecords();
    sw.poll(library);  // no change: no paint
    library.forceResult(CLASS_DIGITAL_CONTROL, 1, 30, -100);  // a library failure is no change
    sw.poll(library);
    EXPECT_TRUE(window.paints().empty());
}

TEST_F(ItemTest, AnEncoderFlashesItsRestingEntryBeforeTheDirection) {
    const std::uint8_t values[] = {0, 1};
    GuiEncoderItem encoder("encoder");
    encoder.setup(3, 1, selector5, 2, values, 0);
    encoder.addView(&view(1042, 2));
    std::vector<int> pauses;
    // The item waits through this callback, so the test records the 40 ms instead of sleeping.
    auto pause = [&](std::chrono::milliseconds ms) { pauses.push_back(static_cast<int>(ms.count())); };

    // Two counts in one direction still give a single flash: the resting entry, one pause, then
    // entry 1.
    library.turn(5, 3, -2, 0);
    window.clearRecords();
    encoder.poll(library, pause);
    ASSERT_EQ(window.paints().size(), 2u);
    EXPECT_EQ(window.paints()[0].text, "zero");
    EXPECT_EQ(window.paints()[1].text, "one");
    EXPECT_EQ(pauses, std::vector<int>{40});

    library.turn(5, 3, 1, 1);  // direction 2 is beyond a two-state table
    window.clearRecords();
    encoder.poll(library, pause);
    EXPECT_TRUE(window.paints().empty());
    EXPECT_EQ(encoder.getState(), 0);
}

TEST_F(ItemTest, IndicatorsSendTheValueOfTheirStateOnSupportedSelectors) {
    const std::uint8_t values[] = {0, 1, 3};
    GuiIndicatorItem indicator("indicator");
    indicator.setup(16, 2, selectors0and1, 3, values, 0);
    GuiControlView& shows = view(1042, 3);
    indicator.addView(&shows);
    // Selector 0 is left unsupported, so the expected calls name selector 1 alone although the
    // item has both.
    library.setSupported(CLASS_INDICATOR, 1, 16);

    // The cycle goes from state 0 to 1 and sends 1, index 3 wraps to state 0 and sends 0, and the
    // last state is index 2, whose value 3 is sent. Six method calls therefore leave four library
    // calls.
    indicator.cycle(library);
    indicator.setState(library, 3);  // stateCount: state 0
    indicator.setState(library, 4);  // beyond: nothing
    indicator.setLastState(library);
    indicator.setLastState(library);  // already there: nothing
    indicator.setFirstState(library);
    EXPECT_EQ(library.calls(), (Calls{"SetIndicator(1, 16, 1)", "SetIndicator(1, 16, 0)", "SetIndicator(1, 16, 3)",
                                      "SetIndicator(1, 16, 0)"}));
    EXPECT_EQ(shows.outputCurrent(), 0);
    window.clearRecords();
    EXPECT_TRUE(window.paints().empty());  // outputs never repaint themselves
}

TEST_F(ItemTest, AnItemNeverSetUpSendsNothingAndOnlyChangesItsState) {
    GuiIndicatorItem indicator("unbound");
    indicator.setFirstState(library);
    EXPECT_EQ(indicator.getState(), 0);
    indicator.cycle(library);
    GuiCircuitBreakerItem breaker("unbound breaker");
    breaker.toggle(library);
    breaker.tripAll(library);
    breaker.poll(library);
    EXPECT_TRUE(library.calls().empty());
    // The call list covers commands; the read count shows that polling an unbound breaker does not
    // even ask the library.
    EXPECT_EQ(library.reads(), 0);
}

TEST_F(ItemTest, AnnunciatorsTurnOnByStateIndex) {
    const std::uint8_t values[] = {5, 9};
    GuiAnnunciatorItem annunciator("annunciator");
    // The last argument is a state value, not an index: 5 is found at index 0, so the item starts
    // off. On and off follow the index, 1 and 0, and the calls carry no state value.
    annunciator.setup(20, 1, selector5, 2, values, 5);
    library.setSupported(CLASS_ANNUNCIATOR, 5, 20);
    annunciator.turnOn(library);
    annunciator.turnOn(library);
    // The second turnOn sent nothing because the item was already at state 1. From there the two
    // cycles go to 0 and back to 1, giving an off and an on.
    annunciator.cycle(library);
    annunciator.cycle(library);
    annunciator.turnOff(library);
    EXPECT_EQ(library.calls(), (Calls{"TurnOnAnnunciator(5, 20)", "TurnOffAnnunciator(5, 20)",
                                      "TurnOnAnnunciator(5, 20)", "TurnOffAnnunciator(5, 20)"}));
}

TEST_F(ItemTest, ABreakerToggleCommandsByItsReportedState) {
    struct Case {
        bool reported;
        std::uint8_t state;
        Calls calls;
        const char* shown;  // the output entry of the command's code
    };
    const Case cases[] = {
        {false, 0, {}, "one"},  // nothing reported: no command, shows code 2
        {true, 0, {"TripCircuitBreaker(5, 9)"}, "zero"},
        {true, 1, {"ClearCircuitBreaker(5, 9)"}, "one"},
        {true, 255, {"ClearCircuitBreaker(5, 9)"}, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // A new library per case keeps the call list down to this one toggle and the report down
        // to the one set below.
        ScriptedVormel devices;
        if (c.reported) devices.setBreaker(5, 9, c.state);
        GuiCircuitBreakerItem breaker("breaker");
        setUpBreaker(breaker);
        breaker.addView(&view(1042, 3));
        breaker.toggle(devices);
        EXPECT_EQ(devices.calls(), c.calls);
        EXPECT_EQ(shown(1042), c.shown);
    }
}

TEST_F(ItemTest, TripAllAndClearAllCommandEverySelector) {
    GuiCircuitBreakerItem breaker("breaker");
    setUpBreaker(breaker, selectors0and1, 2);
    GuiControlView& shows = view(1042, 3);
    breaker.addView(&shows);
    // No breaker has reported anything here, yet both selectors are commanded, in list order. A
    // toggle without a report sends nothing.
    breaker.tripAll(library);
    EXPECT_EQ(breaker.cbCurrent(), 0);
    EXPECT_EQ(shown(1042), "zero");
    breaker.clearAll(library);
    EXPECT_EQ(breaker.cbCurrent(), 1);
    EXPECT_EQ(library.calls(), (Calls{"TripCircuitBreaker(0, 9)", "TripCircuitBreaker(1, 9)",
                                      "ClearCircuitBreaker(0, 9)", "ClearCircuitBreaker(1, 9)"}));
}

// A breaker already in the state trip all or clear all commands does not
// move and reports nothing: its views keep the reported state.
TEST_F(ItemTest, TripAllAndClearAllKeepTheReportedStateTheyDoNotChange) {
    struct Case {
        std::uint8_t reported;
        bool trip;
        int input;  // the input entry the views keep: 0 rests, so the command shows
    };
    const Case cases[] = {
        {1, true, 2},   // pulled and tripped again: "Tripped" stays
        {0, true, 0},   // in and tripped: "Trip"
        {0, false, 1},  // in and cleared: "Reset" stays
        {1, false, 0},  // pulled and cleared: "Clear"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.reported} << " " << c.trip);
        ScriptedVormel devices;
        devices.setBreaker(5, 9, c.reported);
        GuiCircuitBreakerItem breaker("breaker");
        setUpBreaker(breaker);
        GuiControlView& shows = view(1042, 3);
        breaker.addView(&shows);
        if (c.trip) breaker.tripAll(devices);
        else breaker.clearAll(devices);
        EXPECT_EQ(shows.inputCurrent(), c.input);
        EXPECT_EQ(shows.outputCurrent(), c.trip ? 0 : 1);
        // An input entry above 0 wins over the output entry. A pulled breaker tripped again keeps
        // input 2 and shows "two"; one that was in rests at input 0, so output entry 0 shows
        // "zero".
        EXPECT_EQ(shown(1042), captions[static_cast<std::size_t>(c.input > 0 ? c.input : shows.outputCurrent())]);
        EXPECT_TRUE(breaker.forceRefresh());  // the read took the change mark
    }
}

TEST_F(ItemTest, TheFirstBreakerPollPaintsTheReportedStateWithoutAChange) {
    GuiCircuitBreakerItem breaker("breaker");
    setUpBreaker(breaker);
    breaker.addView(&view(1042, 3));
    library.setBreaker(5, 9, 1);
    std::uint8_t state, row, column;
    library.GetCircuitBreakerRowCol(5, 9, state, row, column);  // the change mark is consumed
    window.clearRecords();
    // With the change mark gone, this paint can only come from the forced first refresh of a newly
    // set up item.
    breaker.poll(library);
    EXPECT_EQ(shown(1042), "two");  // state 1: entry 2, "Tripped" in the breaker tables
    window.clearRecords();
    breaker.poll(library);  // forced once only
    EXPECT_TRUE(window.paints().empty());
}

TEST_F(ItemTest, LocationsAreCollectedOnceEachUpToTheCapacity) {
    GuiCircuitBreakerItem breaker("breaker");
    const int selectors[] = {0, 1, 2, 3};
    setUpBreaker(breaker, selectors, 4);
    library.setBreaker(0, 9, 0, 2, 3);
    library.setBreaker(1, 9, 0, 2, 3);  // the same place on another selector
    library.setBreaker(2, 9, 0, 1, 7);
    library.setBreaker(3, 9, 0, 0, 0);  // no place reported
    CbLocation locations[4];
    // Four selectors give two locations: row 2, column 3 is reported twice and stored once, row 1,
    // column 7 is new, and 0, 0 is left out.
    EXPECT_EQ(breaker.collectLocations(library, locations, 4), 2);
    EXPECT_EQ(locations[0].getRow(), 2);
    EXPECT_EQ(locations[0].getCol(), 3);
    EXPECT_EQ(locations[1].getCol(), 7);
    // Collecting reads the breakers and so takes their change marks. The pending refresh makes the
    // next poll show states it would otherwise miss.
    EXPECT_TRUE(breaker.forceRefresh());
    CbLocation one[1];
    // Two distinct places are reported, but the result is the number stored, so it stops at the
    // capacity.
    EXPECT_EQ(breaker.collectLocations(library, one, 1), 1);
}

TEST_F(ItemTest, IdentitiesTellApartItemsThatShareAnId) {
    GuiCircuitBreakerItem left("cbOilP"), right("cbOilP2");
    setUpBreaker(left);
    setUpBreaker(right);
    // Item id and selectors are equal for both breakers, so the name is what keeps the identities
    // apart.
    EXPECT_EQ(left.identity(), "cbOilP item 9 selectors 5");
    EXPECT_NE(left.identity(), right.identity());
    EXPECT_EQ(view(1042, 3).identity(), "view 1042");
}

}  // namespace
}  // namespace axo::testgui
