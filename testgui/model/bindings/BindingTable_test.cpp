/*
 * Checks the binding table as data, by counting its rows, items, views and links, and as
 * behaviour, by driving the global items through a scripted library and reading what a recording
 * painter received. Tests that need bound objects call boundTestModel, which binds once for the
 * whole program and clears the recorded lines on each call. The items themselves are not reset by
 * it, so tests share their state, and several put indicators back to 0 before they end.
 */
#include "testgui/model/bindings/BindingTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/bindings/BoundTestModel.h"
#include "testgui/model/grids/CbInfo.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/library/ScriptedVormel.h"

namespace axo::testgui {
namespace {

// Builds expected text with the recorder's own formatter, so the tests do not depend on how a
// recorded line is laid out.
std::string paint(int controlId, ColourRef colour, const char* text) {
    return RecordingPainter::paint(controlId, colour, text);
}

// Handed to the encoder polls as their pause; it returns at once, so a pause through it costs no
// time.
void noPause(std::chrono::milliseconds) {}

// Pins the size of the table. The six kinds add up to the total: 90 + 34 + 4 + 111 + 6 + 191 = 436
// objects.
TEST(BindingTable, KindTotals) {
    std::map<ItemKind, int> items;
    for (const BoundItem& item : boundItems()) ++items[item.kind];
    EXPECT_EQ(items[ItemKind::encoder], 90);
    EXPECT_EQ(items[ItemKind::switchItem], 34);
    EXPECT_EQ(items[ItemKind::button], 4);
    EXPECT_EQ(items[ItemKind::indicator], 111);
    EXPECT_EQ(items[ItemKind::annunciator], 6);
    EXPECT_EQ(items[ItemKind::breaker], 191);
    EXPECT_EQ(boundItems().size(), 436u);

    // Counts rows, not objects. The three breaker forms give 82 + 68 + 41 = 191, the same number
    // as the breaker objects above.
    std::map<RowForm, int> rows;
    for (const BindingRow& row : bindingTable()) ++rows[row.form];
    EXPECT_EQ(rows[RowForm::encoder], 90);
    EXPECT_EQ(rows[RowForm::bearingPointer], 4);
    EXPECT_EQ(rows[RowForm::buttonLamp], 30);
    EXPECT_EQ(rows[RowForm::lamp], 37);
    EXPECT_EQ(rows[RowForm::fourStateLamp], 5);
    EXPECT_EQ(rows[RowForm::pairedLamp], 47);
    EXPECT_EQ(rows[RowForm::breakerLinked], 82);
    EXPECT_EQ(rows[RowForm::breakerNotLinked], 68);
    EXPECT_EQ(rows[RowForm::breakerWithoutView], 41);
}

// Counts views, the distinct controls under them and the links per kind. A view linked to both
// items of its row adds one link for each.
TEST(BindingTable, ViewAndLinkTotals) {
    std::set<int> controlIds;
    int withoutTables = 0;
    std::map<ItemKind, int> links;
    for (const BindingRow& row : bindingTable()) {
        for (int at = 0; at < row.viewCount; ++at) {
            const ViewBinding& view = row.views[at];
            controlIds.insert(view.controlId);
            if (view.input.count == 0 && view.output.count == 0) ++withoutTables;
            for (int which = 0; which < row.itemCount; ++which) {
                if (view.links & (1 << which)) ++links[row.items[which].kind];
            }
        }
    }
    // Binding cuts this span row by row, so it must hold at least the sum of all viewCount values.
    EXPECT_EQ(boundViews().size(), 427u);
    // Fewer controls than views: 427 - 358 = 69 views are bound to a control that another view has
    // as well.
    EXPECT_EQ(controlIds.size(), 358u);
    EXPECT_EQ(withoutTables, 48);
    EXPECT_EQ(links[ItemKind::encoder], 104);
    EXPECT_EQ(links[ItemKind::switchItem], 41);
    EXPECT_EQ(links[ItemKind::button], 8);
    EXPECT_EQ(links[ItemKind::indicator], 149);
    EXPECT_EQ(links[ItemKind::annunciator], 12);
    // The linked and the not-linked rows but the one bound without tables (1504).
    EXPECT_EQ(links[ItemKind::breaker], 82 + 68 - 1);
}

// Names must be unique over all global items, and identities over all bound ones; insert reports
// false in second on a repeat, which fails the check with the offending name.
TEST(BindingTable, NoTwoObjectsShareAnIdentity) {
    std::set<std::string> names;
    std::set<const GuiItem*> globals;
    auto add = [&](const GuiItem& item) {
        EXPECT_TRUE(names.insert(item.name()).second) << item.name();
        globals.insert(&item);
    };
// Each item list expands this macro once per object, so the whole set is gathered without naming
// the objects here. The id argument is not used.
#define AXO_ADD_ITEM(object, id) add(object);
    AXO_CELL_BREAKER_ITEMS(AXO_ADD_ITEM)
    AXO_ENCODER_ITEMS(AXO_ADD_ITEM)
    AXO_SWITCH_ITEMS(AXO_ADD_ITEM)
    AXO_BUTTON_ITEMS(AXO_ADD_ITEM)
    AXO_INDICATOR_ITEMS(AXO_ADD_ITEM)
    AXO_ANNUNCIATOR_ITEMS(AXO_ADD_ITEM)
    AXO_FURTHER_BREAKER_ITEMS(AXO_ADD_ITEM)
#undef AXO_ADD_ITEM
    EXPECT_EQ(globals.size(), names.size());

    // Must come before the loop: setup is what hands an item its id, and itemId is compared with
    // the row's value below.
    boundTestModel();
    std::set<std::string> identities;
    for (const BoundItem& item : boundItems()) {
        EXPECT_TRUE(globals.count(item.item)) << item.item->name();
        EXPECT_TRUE(identities.insert(item.item->identity()).second) << item.item->identity();
        EXPECT_EQ(item.item->itemId(), item.itemId) << item.item->name();
    }
    // Only the four breakers of the cell table that no row sets up stay unbound.
    EXPECT_EQ(globals.size() - boundItems().size(), 4u);
}

TEST(BindingTable, EveryCellBreakerButTheFourUnboundIsSetUp) {
    boundTestModel();
    std::set<const GuiItem*> bound;
    for (const BoundItem& item : boundItems()) bound.insert(item.item);
    const std::set<const GuiItem*> unbound{&cbFlapMotor1, &cbBrakeDeice, &cbEngIgnL, &cbEngIgnR};
    for (int row = 0; row < cbInfoRowCount; ++row) {
        const GuiItem* item = cb_info[row].item;
        // A row without an item has no object to look for.
        if (item == nullptr) continue;
        // A set counts 0 or 1, so the check works both ways: a missing breaker fails, and so does
        // one of the four if a row starts to set it up.
        EXPECT_EQ(bound.count(item), unbound.count(item) ? 0u : 1u) << row;
    }
}

// The found objects are compared as vectors, so their order counts too: it must be table order.
// The last case expects an empty result, not a failure, for an id that no breaker row uses.
TEST(BindingTable, LookupFindsEveryObjectOfAnIdOnItsSelectors) {
    struct Case {
        ItemKind kind;
        std::uint16_t id;
        std::vector<const GuiItem*> objects;
    };
    const Case cases[] = {
        {ItemKind::encoder, ENCODER_AIRSPEED, {&encoderAirspeed, &encoderAirspeedSel1}},
        {ItemKind::breaker, CB_OIL_P, {&cbOilP, &cbOilP2}},
        {ItemKind::breaker, CB_EBUS1, {&cbEbus1, &cbEbus1Sel1}},
        {ItemKind::indicator, INDICATOR_FADEC, {&indicatorFadec, &indicatorFadec2}},
        {ItemKind::switchItem, BUTTON_AUD_SENS, {&buttonAudSens}},
        {ItemKind::indicator, INDICATOR_AUD_HI, {&indicatorAudHi}},
        {ItemKind::indicator, INDICATOR_AUD_COM1, {&indicatorAudCom1, &indicatorAudCom1_2}},
        {ItemKind::encoder, 78, {&encoderItem78}},
        {ItemKind::breaker, 0, {}},
    };
    for (const Case& each : cases) {
        std::vector<const GuiItem*> found;
        for (const BoundItem& item : itemsWithId(each.kind, each.id)) found.push_back(item.item);
        EXPECT_EQ(found, each.objects) << each.id;
    }
    auto airspeed = itemsWithId(ItemKind::encoder, ENCODER_AIRSPEED);
    // Both objects carry the same id and are told apart by selector alone: the first is on 0, the
    // second on 1.
    EXPECT_EQ(airspeed[0].selectors.values[0], 0);
    EXPECT_EQ(airspeed[1].selectors.values[0], 1);
    // Buttons and switches are both digital controls.
    EXPECT_EQ(itemsOfClass(CLASS_DIGITAL_CONTROL, BUTTON_RMI_1).size(), 2u);
    EXPECT_EQ(itemsOfClass(CLASS_DIGITAL_CONTROL, SWITCH_RMI_1).size(), 2u);
    // Three selectors fill the values array of Selectors completely.
    EXPECT_EQ(itemsOfClass(CLASS_ENCODER, ENCODER_430_530_COM_VOLUME)[0].selectors.count, 3);
}

// Two encoders paint control 1162, and lastOn gives the latest paint, so the second poll's text
// replaces the first.
TEST(BindingTable, ConcentricKnobsShareOneControl) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    // The sign of the turn shows in the caption and its size does not: -2 gives "DN" here, 3 gives
    // "UP" below.
    library.turn(0, ENCODER_COM1_COARSE_FREQUENCY, -2, 0);
    encoderCom1CoarseFrequency.poll(library, noPause);
    EXPECT_EQ(painter.lastOn(1162), paint(1162, orange, "Coarse\nDN"));
    library.turn(1, ENCODER_COM1_FINE_FREQUENCY, 0, 3);
    encoderCom1FineFrequency.poll(library, noPause);
    EXPECT_EQ(painter.lastOn(1162), paint(1162, cyan, "Fine\nUP"));
    library.turn(0, ENCODER_ALT_PRESELECT_SET_VS, 1, 0);
    encoderAltPreselectSetVs.poll(library, noPause);
    EXPECT_EQ(painter.lastOn(1253), paint(1253, cyan, "Fine\nVS UP"));
}

// The switch paints "Sens" on two controls. One of them, 1927, is also painted by the indicator,
// in green instead of yellow, so what it shows depends on which item painted last.
TEST(BindingTable, AButtonAndItsLampsPaintTheirControls) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    library.setSwitch(0, BUTTON_AUD_SENS, 1);
    buttonAudSens.poll(library);
    EXPECT_EQ(painter.lastOn(1927), paint(1927, yellow, "Sens"));
    EXPECT_EQ(painter.lastOn(1263), paint(1263, yellow, "Sens"));
    // Back to 0 before the indicator is driven, so the global switch is not left on for later
    // tests.
    library.setSwitch(0, BUTTON_AUD_SENS, 0);
    buttonAudSens.poll(library);
    indicatorAudHi.setState(library, 1);
    // Cleared after setState, so the paints found below can only come from refreshViews.
    painter.lines.clear();
    indicatorAudHi.refreshViews();
    EXPECT_EQ(painter.lastOn(1927), paint(1927, green, "Sens"));
    EXPECT_EQ(painter.lastOn(1288), paint(1288, white, "Hi"));
    indicatorAudHi.setState(library, 0);
}

// One poll must reach both controls with the same text. The check on 1292 makes sure that nothing
// was painted there since boundTestModel cleared the lines.
TEST(BindingTable, BearingPointerShowsOnBothViews) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    library.setSwitch(1, SWITCH_RMI_2, 1);
    switchRmi2Sel1.poll(library);
    EXPECT_EQ(painter.lastOn(1064), paint(1064, cyan, "ADF"));
    EXPECT_EQ(painter.lastOn(2109), paint(2109, cyan, "ADF"));
    EXPECT_EQ(painter.lastOn(1292), "");
}

// The state works as two bits: 2 lights "AUTO" and 1 lights "MAN". State 3 is 2 + 1 and lights
// both; state 1 leaves "AUTO" grey and "MAN" yellow.
TEST(BindingTable, FourStateLampsSplitOneValueIntoTwoLamps) {
    RecordingPainter& painter = boundTestModel();
    ScriptedVormel library;
    struct Case {
        int state;
        std::string autoLamp, manLamp;
    };
    const Case cases[] = {
        {1, paint(2801, offGrey, "AUTO"), paint(2802, yellow, "MAN")},
        {2, paint(2801, green, "AUTO"), paint(2802, offGrey, "MAN")},
        {3, paint(2801, green, "AUTO"), paint(2802, yellow, "MAN")},
    };
    for (const Case& each : cases) {
        // Two objects stand for this indicator, so both get the state and both are refreshed
        // before the two lamps are read.
        indicatorFadec.setState(library, each.state);
        indicatorFadec2.setState(library, each.state);
        indicatorFadec.refreshViews();
        indicatorFadec2.refreshViews();
        EXPECT_EQ(painter.lastOn(2801), each.autoLamp) << each.state;
        EXPECT_EQ(painter.lastOn(2802), each.manLamp) << each.state;
    }
    // ft/min: the state of value 1 is the fourth.
    GuiControlView* ftPerMin = boundViewOf(indicatorAltFtPerMin, 1138);
    // ASSERT ends the test here on null, before the pointer is used.
    ASSERT_NE(ftPerMin, nullptr);
    indicatorAltFtPerMin.setState(library, 3);
    ftPerMin->refresh();
    EXPECT_EQ(painter.lastOn(1138), paint(1138, orange, "ft/min"));
    // The items are global and stay bound, so their states are put back for the tests that follow.
    indicatorAltFtPerMin.setState(library, 0);
    indicatorFadec.setState(library, 0);
    indicatorFadec2.setState(library, 0);
}

// Reads table sizes and selected entries without driving any item first; -1 means that no entry is
// selected. Since binding happens only once, a test that drives one of these items earlier could
// change what is read here.
TEST(BindingTable, WhatTheViewsSelectRightAfterBinding) {
    boundTestModel();
    struct Case {
        const GuiItem* item;
        int controlId;
        int inputCount, outputCount, input, output;
    };
    const Case cases[] = {
        {&cbCom1, 1472, 3, 3, 1, 2},                 // linked breaker: "Reset", "Clear"
        {&cbMfd, 2008, 3, 3, 1, 2},                  // not linked, linked all the same
        {&cbEbus1Sel1, 1504, 0, 0, -1, -1},          // bound without tables
        {&encoderHdg, 1023, 3, 0, 0, -1},            // blank on off-grey
        {&indicatorGcuFms, 2832, 0, 0, -1, -1},      // push-button control
        {&indicatorGcuFms, 2831, 0, 2, -1, -1},      // lamp: nothing until commanded
        {&indicatorPreciseFlightO2, 2732, 0, 2, -1, -1},
        {&switchDmeSelector, 2194, 4, 0, 0, -1},
    };
    for (const Case& each : cases) {
        GuiControlView* view = boundViewOf(*each.item, each.controlId);
        ASSERT_NE(view, nullptr) << each.controlId;
        EXPECT_EQ(view->controlId(), each.controlId);
        EXPECT_EQ(view->inputCount(), each.inputCount) << each.controlId;
        EXPECT_EQ(view->outputCount(), each.outputCount) << each.controlId;
        EXPECT_EQ(view->inputCurrent(), each.input) << each.controlId;
        EXPECT_EQ(view->outputCurrent(), each.output) << each.controlId;
    }
    // The item already holds state 1 although its view on 2732 has nothing selected: an item's
    // state and its view's selection are separate.
    EXPECT_EQ(indicatorPreciseFlightO2.getState(), 1);
    // The breaker is in the table, but no row of it binds this control, so the lookup gives null.
    EXPECT_EQ(boundViewOf(cbCom1, 1473), nullptr);
}

}  // namespace
}  // namespace axo::testgui

namespace axo::testgui {
namespace {

// The pages repaint a breaker's lamp through its item right after operating
// it; every breaker row that binds a lamp with tables must then paint it.
TEST(BindingTable, EveryBreakerLampPaintsWhenItsItemRepaints) {
    RecordingPainter& painter = boundTestModel();
    int lamps = 0;
    for (const BindingRow& row : bindingTable()) {
        // Keeps the two breaker forms that come with a view. This is also what makes the downcast
        // of items[0] and the use of views[0] below valid.
        if (row.form != RowForm::breakerLinked && row.form != RowForm::breakerNotLinked) continue;
        auto& breaker = *static_cast<GuiCircuitBreakerItem*>(row.items[0].item);
        const int controlId = row.views[0].controlId;
        if (row.views[0].input.count == 0) continue;  // bound without tables: shows nothing by design
        SCOPED_TRACE(controlId);
        // Cleared for each row, so a paint left by an earlier breaker cannot satisfy the check.
        painter.lines.clear();
        breaker.refreshViews();
        // Initial value 0: the input state "Reset", green.
        EXPECT_EQ(painter.lastOn(controlId), paint(controlId, green, "Reset"));
        ++lamps;
    }
    // Guards the loop itself: if the filters above skipped too many rows, the checks inside would
    // pass unnoticed. 82 + 68 - 1 = 149 lamps must have been reached.
    EXPECT_EQ(lamps, 82 + 68 - 1);
}

}  // namespace
}  // namespace axo::testgui
