/*
 * Checks the input poll by what it paints: a test scripts inputs in a fake library, runs one or
 * more passes and compares the text and colour that reached each control. Reading an input takes
 * its change mark, and the painter and the library keep their logs until cleared, so the order of
 * set, pass, clear and read is part of each scenario. The expected control ids and captions mirror
 * the rows of the poll table, so an edit of a row there has to be matched here. Cases that must
 * not influence one another build their own PollRig instead of sharing the fixture.
 */
#include "testgui/model/poll/InputPoll.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/poll/PollTestFixture.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;

std::set<int> paintedControls(const PollRecordingPainter& painter) {
    // Keeps the ids and drops what was painted, so that a test can compare the complete set of
    // touched controls and notice an unexpected extra one.
    std::set<int> ids;
    for (const auto& [id, shown] : painter.controls) ids.insert(id);
    return ids;
}

TEST_F(PollTest, WithNoDeviceOnlyTheRowsThatCountAnAbsentItemPaintUnderAForcedRefresh) {
    // No input exists here, so ordinary rows have nothing to show. The four controls come from the
    // two pitch trim rows (1045, 1101) and the deice row (3322, 3323), which show their off state
    // when none of their items is found.
    pass(1);
    EXPECT_EQ(paintedControls(painter), (std::set<int>{1045, 1101, 3322, 3323}));
    EXPECT_EQ(text(1045), "");
    EXPECT_EQ(colour(1101), offGrey);
    EXPECT_EQ(text(3322), "OFF");
    EXPECT_EQ(text(3323), "OFF");
    // The pass has used up the one forced refresh, so the second pass below runs without any and
    // must leave the log empty.
    EXPECT_EQ(poll.state().forcedRefreshCount, 0);
    painter.clear();
    pass();
    EXPECT_TRUE(painter.log.empty());
}

// One table line: the item on the selector is put at the position, and the control must then show
// caption and colour. With a null caption the colour is a filler that is not compared.
struct SwitchCase {
    std::uint16_t item;
    std::uint8_t selector;
    std::uint8_t position;
    int control;
    const char* caption;  // null: the control is not painted
    ColourRef colour;
};

// Each case on a fresh poll under a forced refresh.
TEST(PollRows, PlainRowsPaintTheirListedPositionsAndElse) {
    // The null captions cover two ways to leave a control alone: a position outside a row that has
    // no else case (9 and 5), and the ice vane at 2, a listed position that has no paint for 1294.
    const SwitchCase cases[] = {
        {SWITCH_MAIN_PANEL_DISPLAY_UNITS, 0, 3, 1935, "Inbd PFD", yellow},
        {SWITCH_MAIN_PANEL_DISPLAY_UNITS, 1, 1, 1946, "Norm", offGrey},
        {SWITCH_PITOT_HEAT, 1, 0, 1372, "OFF", offGrey},
        {SWITCH_PITOT_HEAT, 1, 4, 1372, "R PITOT", yellow},
        {SWITCH_STROBE, 0, 0, 1296, "", offGrey},
        {SWITCH_TANK_SELECT, 0, 7, 1040, "7", white},
        {SWITCH_TANK_SELECT, 0, 3, 1040, "Cross R", orange},
        {SWITCH_TANK_SELECT, 1, 2, 1087, "Cross L", green},
        {SWITCH_VOLT_METER_BUS_SELECTOR, 0, 4, 3281, "TPL FED", blue},
        {SWITCH_VOLT_METER_BUS_SELECTOR, 0, 9, 3281, nullptr, 0},
        {SWITCH_ICE_VANE, 0, 2, 2462, "BYPASS", yellow},
        {SWITCH_ICE_VANE, 0, 2, 2463, "OFF", offGrey},
        {SWITCH_ICE_VANE, 0, 2, 1294, nullptr, 0},
        {SWITCH_AFT_BLOWER, 0, 0, 2965, "OFF", offGrey},
        {SWITCH_S_TEC_AP_ON, 0, 1, 2733, "A/P\nON", orange},
        {SWITCH_S_TEC_AP_ON, 0, 5, 2733, nullptr, 0},
    };
    for (const SwitchCase& c : cases) {
        // A new rig per case keeps paints apart. Several cases expect something on the same
        // control, such as 1040 for two tank positions, and an old paint could hide a missing one.
        PollRig rig;
        rig.library.setSwitch(c.selector, c.item, c.position);
        // Forcing the refresh makes the paint independent of whether the library counts the
        // scripted position as a change.
        rig.poll.state().forcedRefreshCount = 1;
        rig.poll.pollInputs();
        SCOPED_TRACE(std::to_string(c.item) + " position " + std::to_string(c.position));
        if (!c.caption) {
            EXPECT_FALSE(rig.painter.painted(c.control));
            continue;
        }
        EXPECT_EQ(rig.painter.at(c.control).text, c.caption);
        EXPECT_EQ(rig.painter.at(c.control).colour, c.colour);
    }
}

TEST_F(PollTest, ChangeOnlyRowsIgnoreAForcedRefreshAndOthersPaintOnIt) {
    library.setSwitch(0, BUTTON_COM1_ON, 1);
    library.setSwitch(0, SWITCH_STROBE, 1);
    pass();  // both changed from the library's last reading
    EXPECT_EQ(text(1164), "ON");
    EXPECT_EQ(text(1296), "Strobe");
    painter.clear();
    // The positions are the same as before and their change marks are gone, so whatever paints now
    // does so because of the forced refresh alone.
    pass(1);
    EXPECT_FALSE(painter.painted(1164));
    EXPECT_TRUE(painter.painted(1296));
}

TEST_F(PollTest, AReadTakesTheChangeMarkSoTheSecondRowOfAnItemSeesNoChange) {
    library.setSwitch(0, SWITCH_AUTO_IGNITION, 2);
    pass();
    // 1016/2424 then 2424 alone read selector 0; only the first sees the change.
    int paints = 0;
    // The log line begins with the control id. The space in the prefix keeps a longer id with the
    // same leading digits from being counted.
    for (const std::string& line : painter.log) paints += line.starts_with("2424 ");
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(text(2424), "CONT");
    painter.clear();
    pass(1);
    paints = 0;
    for (const std::string& line : painter.log) paints += line.starts_with("2424 ");
    // A forced refresh does not depend on the change mark, so both rows that read selector 0 paint
    // 2424 in the same pass.
    EXPECT_EQ(paints, 2);
}

TEST_F(PollTest, EveryPassRowsPaintWhilePresentAndOtherRowsOfTheItemOnlyOnChange) {
    // This button has two rows: 1612 is an ordinary lamp row, 2767 is marked to paint on every
    // pass. The second pass, with nothing changed, tells them apart.
    library.setSwitch(0, BUTTON_MAST_CAUT, 1);
    pass();
    EXPECT_EQ(text(1612), "Caution");
    EXPECT_EQ(colour(2767), red);
    painter.clear();
    pass();
    EXPECT_FALSE(painter.painted(1612));
    EXPECT_EQ(colour(2767), red);
    library.setSwitch(0, BUTTON_MAST_CAUT, 0);
    painter.clear();
    pass();
    EXPECT_EQ(colour(2767), offGrey);
}

TEST_F(PollTest, AForcedRefreshCountsDownOnePassAtATime) {
    library.setSwitch(0, SWITCH_BEACON, 1);
    // This pass takes the change mark of the beacon, so that in the loop only a forced refresh can
    // paint 1290.
    pass();
    painter.clear();
    poll.state().forcedRefreshCount = 2;
    // Starting from 2, the first two passes are forced and leave 1 and 0. The third is not forced
    // and must leave the count at 0 instead of going below it.
    for (int expected : {1, 0, 0}) {
        // Has to be read before the pass, because pollInputs lowers the count.
        bool wasForced = poll.state().forcedRefreshCount > 0;
        poll.pollInputs();
        EXPECT_EQ(poll.state().forcedRefreshCount, expected);
        EXPECT_EQ(painter.painted(1290), wasForced);
        painter.clear();
    }
}

TEST_F(PollTest, KnobEncodersWaitWhileTheirPushRowPaints) {
    GuiEncoderItem& volume = items.addEncoder(ENCODER_430_530_COM_VOLUME, 0, 1284);
    library.setSwitch(0, BUTTON_430_530_PUSH_SQUELCH, 1);
    library.turn(0, ENCODER_430_530_COM_VOLUME, 1, 0);
    pass();
    EXPECT_EQ(text(1284), "SQ");  // the push painted; the turn stays in the library
    EXPECT_EQ(pauses, 0);
    pass();
    EXPECT_EQ(text(1284), "moved more");
    // The single pause belongs to the second pass, where the turn is taken from the library. The
    // first pass polled no encoder that had moved.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(volume.viewCount(), 1);
}

TEST_F(PollTest, TheSelectorOneAndTwoRunsOfThe430KeysPaintTheSameControlsWithoutKnobPolls) {
    // The knob is bound on selector 1, yet no selector 1 run polls it. Only the selector 0 run can
    // produce the "moved" expected below.
    items.addEncoder(ENCODER_430_530_COM_VOLUME, 1, 1284);
    library.setSwitch(2, BUTTON_430_530_MENU, 1);
    library.turn(1, ENCODER_430_530_COM_VOLUME, -1, 0);
    pass();
    EXPECT_EQ(text(1281), "Menu");
    // The selector-0 run polls the knob items, which read their own selector.
    EXPECT_EQ(text(1284), "moved");
}

TEST_F(PollTest, ItemPollsReachEveryItemOfTheIdAndTheKnobsAndBreakerLeftOutBefore) {
    items.addEncoder(ENCODER_HDG, 0, 1023);
    items.addEncoder(ENCODER_HDG, 1, 1051);
    // Ids 78 and 79 are plain numbers because these two knobs have no named constant; the poll
    // table lists them under local names.
    items.addEncoder(78, 0, 2843);
    items.addEncoder(79, 0, 2844);
    items.addBreaker(CB_ENG_AFM_INST, 0, 2591);
    library.turn(0, ENCODER_HDG, 1, 0);
    library.turn(1, ENCODER_HDG, -1, 0);
    library.turn(0, 78, 1, 0);
    library.turn(0, 79, -2, 0);
    library.setBreaker(0, CB_ENG_AFM_INST, 1);
    pass();
    EXPECT_EQ(text(1023), "moved more");
    EXPECT_EQ(text(1051), "moved");
    EXPECT_EQ(text(2843), "moved more");
    EXPECT_EQ(text(2844), "moved");
    EXPECT_EQ(text(2591), "moved more");
}

TEST_F(PollTest, ANegativeGetterResultIsAnAbsentItemAndPaintsNothing) {
    // The forced results cover a plain switch, a grid key, the battery row, two analog rows and
    // the character key, so that each way of reading an item meets a negative result.
    library.forceResult(CLASS_DIGITAL_CONTROL, 0, SWITCH_PITOT_HEAT, -2);
    library.forceResult(CLASS_DIGITAL_CONTROL, 1, BUTTON_G1000_AP_ENG, -2);
    library.forceResult(CLASS_DIGITAL_CONTROL, 0, SWITCH_BATTERY_MASTER_BUS_TIE, -2);
    library.forceResult(CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATOR_TRIM, -2);
    library.forceResult(CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, -2);
    library.forceResult(CLASS_DIGITAL_CONTROL, 0, BUTTON_GCU_ASCII, -2);
    // The refresh is forced so that a row which took the item as present would paint, and the
    // missing paint can only come from the negative result.
    pass(1);
    for (int control : {1036, 1332, 1010, 1006, 1029, 1055, 1049, 2808, 2815}) {
        EXPECT_FALSE(painter.controls.contains(control)) << control;
    }
}

// Expected control for a key whose own control is 1340, given whether it belongs to the grid and
// which row and column were reported.
struct GridCase {
    bool grid;
    int row;
    int column;
    int shown;
};

TEST(PollKeys, TheReportedRowAndColumnPickAControlOnlyInsideTheKeyGrid) {
    // Inside the grid of 6 rows and 2 columns the control is 1332 + (row - 1) + 6 * (column - 1):
    // row 6, column 2 gives 1332 + 5 + 6 = 1343. Anything outside, zero included, falls back to
    // 1340.
    const GridCase cases[] = {
        {true, 1, 1, 1332},  {true, 6, 1, 1337},  {true, 1, 2, 1338},  {true, 6, 2, 1343},
        {true, 2, 3, 1340},  {true, 7, 1, 1340},  {true, 0, 2, 1340},  {true, 2, 0, 1340},
        {true, 255, 255, 1340}, {false, 2, 1, 1340},
    };
    for (const GridCase& c : cases) {
        EXPECT_EQ(InputPoll::keyControl(1340, c.grid, c.row, c.column), c.shown)
            << c.row << "," << c.column << (c.grid ? " grid" : "");
    }
}

TEST_F(PollTest, KeyRowsShowTheKeyOnItsGridPlaceAndTheTrimKeyByDirection) {
    // Row 2, column 1 moves the AP key from its own 1332 to 1333, which is why 1332 must stay
    // unpainted.
    library.setSwitch(1, BUTTON_G1000_AP_ENG, 1, 2, 1);
    library.setSwitch(1, BUTTON_G1000_DIRECT_TO, 1, 2, 2);  // no grid: stays on its control
    library.setSwitch(0, BUTTON_G1000_FPL, 1, 9, 9);
    pass();
    EXPECT_EQ(text(1333), "AP");
    EXPECT_EQ(text(1359), "=D=>");
    EXPECT_EQ(text(1360), "FPL");
    EXPECT_FALSE(painter.painted(1332));

    for (auto [position, caption] : {std::pair{2, "UP"}, std::pair{1, "DN"}}) {
        PollRig rig;
        rig.library.setSwitch(1, BUTTON_G1000_TRIM, static_cast<std::uint8_t>(position));
        rig.pass();
        EXPECT_EQ(rig.text(1342), caption);
    }
}

TEST_F(PollTest, OfTwoRowsOnOneControlTheLaterRowOfThePassWins) {
    library.setSwitch(1, BUTTON_G1000_TRIM, 1);
    library.setSwitch(1, BUTTON_G1000_TRIM_UP, 1);
    library.setSwitch(0, SWITCH_FUEL_SELECT, 1);
    library.setSwitch(0, SWITCH_TANK_SELECT, 1);
    library.setSwitch(0, BUTTON_GOVERNOR_RPM_UP, 1);
    // Position 0 still paints: the forced refresh makes this later row put its off state over the
    // "GOV INCR" of the row before it.
    library.setSwitch(0, BUTTON_GOVERNOR_RPM_DN, 0);
    pass(1);
    EXPECT_EQ(text(1342), "UP");  // the trim key said "DN" first
    EXPECT_EQ(text(1040), "ON");
    EXPECT_EQ(text(2282), "");
    EXPECT_EQ(colour(2282), offGrey);
}

TEST_F(PollTest, TheTrimAndBackCourseKeysAreReadOnSelectorOneOnly) {
    library.setSwitch(0, BUTTON_G1000_TRIM, 2);
    library.setSwitch(0, BUTTON_G1000_BC, 1);
    pass();
    EXPECT_FALSE(painter.painted(1342));
    EXPECT_FALSE(painter.painted(1343));
}

TEST_F(PollTest, AnnunciatorButtonsPaintOnChangeWithTheirLampState) {
    // Only 1938 gets a lit lamp. After release it turns green while 1948, whose lamp is off, turns
    // grey.
    items.setLampState(1938, 1);
    library.setSwitch(0, BUTTON_AP_PRST, 1);
    library.setSwitch(1, BUTTON_AP_PRST, 1);
    pass();
    EXPECT_EQ(colour(1938), yellow);
    EXPECT_EQ(text(1938), "A/P\nP/RST");
    library.setSwitch(0, BUTTON_AP_PRST, 0);
    library.setSwitch(1, BUTTON_AP_PRST, 0);
    painter.clear();
    pass();
    EXPECT_EQ(colour(1938), green);  // released over a lit lamp
    EXPECT_EQ(colour(1948), offGrey);
    painter.clear();
    pass(1);
    EXPECT_FALSE(painter.painted(1938));
}

TEST_F(PollTest, BlankAllBlanksOnceUntilThePassAndForcesARefresh) {
    // A mode other than 0 is set first so that the reset to 0 can be seen. The calls this makes
    // are cleared before the blanking is recorded.
    poll.showAltVsMode(1);
    library.clearCalls();
    poll.blankAllDisplays(0);
    EXPECT_EQ(library.calls(), (Calls{"BlankDevice(0)", "BlankDevice(2)", "BlankDevice(1)", "BlankDevice(3)",
                                      "BlankDevice(5)", "BlankDevice(4)", "BlankDevice(7)", "BlankDevice(6)",
                                      "BlankDevice(8)", "BlankDevice(9)", "SetMarkerBeaconIndicators(0)"}));
    EXPECT_EQ(poll.getAltVsMode(), 0);
    EXPECT_EQ(poll.state().forcedRefreshCount, 1);
    library.clearCalls();
    poll.blankAllDisplays(0);
    EXPECT_TRUE(library.calls().empty());

    library.setSwitch(0, SWITCH_BEACON, 1);
    std::uint8_t position = 0;
    // With the change mark taken here, the paint of 1290 can only come from the refresh that the
    // blanking forced.
    library.GetDigitalControlAsASwitch(0, SWITCH_BEACON, position);  // takes the change
    poll.pollInputs();
    EXPECT_EQ(text(1290), "Beacon");  // the forced refresh repaints it
    EXPECT_FALSE(poll.state().displaysBlanked);
    // The value -1 makes no library call and does not count as a blanking either, since the call
    // with 2 right after it still goes through with all eleven calls.
    poll.blankAllDisplays(-1);
    EXPECT_TRUE(library.calls().empty());
    poll.blankAllDisplays(2);
    EXPECT_EQ(library.calls().size(), 11u);
}

TEST_F(PollTest, TheAltVsSwitchShowsTheModeOnlyWhenItChanges) {
    library.setSwitch(0, SWITCH_ALT_PRESELECT_ALT_VS, 3);
    pass();
    EXPECT_EQ(text(1124), "VS");
    EXPECT_EQ(colour(1124), cyan);
    EXPECT_EQ(library.calls(), (Calls{"SetIlluminator(0, 5, 1)"}));
    painter.clear();
    library.clearCalls();
    pass();
    EXPECT_FALSE(painter.painted(1124));
    EXPECT_TRUE(library.calls().empty());
    library.setSwitch(0, SWITCH_ALT_PRESELECT_ALT_VS, 0);
    pass();
    EXPECT_EQ(text(1124), "ALT");
    EXPECT_EQ(colour(1124), magenta);
    EXPECT_EQ(poll.getAltVsMode(), 0);
}

// While the library reports no change of any input class the pass reads no
// item; a change of any class, a forced refresh, or the pass that ends a
// quiet run reads them all.
TEST_F(PollTest, AQuietLibraryIsAskedForItsClassStatusInsteadOfEveryItem) {
    library.classStatusFollowsItems = true;
    library.setSwitch(0, SWITCH_BEACON, 1);
    pass();
    const struct {
        const char* name;
        std::function<void()> before;
        int forced;
        bool reads;
    } cases[] = {
        {"nothing new", [] {}, 0, false},
        {"a switch moved", [&] { library.setSwitch(0, SWITCH_BEACON, 0); }, 0, true},
        {"an encoder turned", [&] { library.turn(0, 1, 1, 0); }, 0, true},
        {"a breaker moved", [&] { library.setBreaker(0, 1, 1); }, 0, true},
        {"an analog control moved", [&] { library.setAnalog(0, 1, 5, 0, 10); }, 0, true},
        {"a forced refresh", [] {}, 1, true},
        {"nothing new again", [] {}, 0, false},
    };
    // The cases share one library and run in order: the last one is quiet only because the forced
    // pass before it has left nothing pending.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.before();
        // Taken after the change is scripted, so that only reads made by the pass are counted.
        const int readsBefore = library.reads();
        pass(each.forced);
        EXPECT_EQ(library.reads() > readsBefore, each.reads);
    }
}

TEST_F(PollTest, AQuietRunEndsWithAFullPassThatShowsWhatTheClassStatusLeftOut) {
    library.classStatusFollowsItems = true;
    library.setSwitch(0, SWITCH_BEACON, 0);
    pass();
    library.markChanged(CLASS_DIGITAL_CONTROL, 0, SWITCH_BEACON);  // a full report's baseline
    // Runs one pass fewer than the limit, each without a read. The pass after the loop is the one
    // that reaches the limit and reads everything.
    for (int quiet = 1; quiet < InputPoll::kQuietPassesBeforeFullPass; ++quiet) {
        const int readsBefore = library.reads();
        pass();
        ASSERT_EQ(library.reads(), readsBefore) << "pass " << quiet;
    }
    painter.clear();
    pass();
    EXPECT_TRUE(painter.painted(1290));
}

}  // namespace
}  // namespace axo::testgui
