/*
 * Runs whole passes of the input poll against a fake library and a recording painter, and checks
 * what ends up on the controls, which are addressed by number. A test sets switches, analogs or
 * encoder turns, runs a pass and reads back captions, colours, bar positions or scopes. An input
 * counts as changed in the pass after it was set and as quiet later, so the order of settings and
 * passes is part of each test. pass(1) runs under a forced refresh. The table-driven tests build a
 * new rig for each case, so that no kept state carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/poll/InputPoll.h"
#include "testgui/model/poll/PollTestFixture.h"

namespace axo::testgui {
namespace {

// The arguments of percentOf in their order, followed by the result expected.
struct PercentCase {
    int value, minimum, span, percent;
};

TEST(PollPercent, ASpanOfZeroOrLessShowsZeroAndPositionsStayWithin0To100) {
    // The cases cover a zero and a negative span, both clamps and the rounding. 0 with minimum 10
    // gives -10 and is raised to 0, 65535 over a span of 1 is cut to 100, and 1023 of 1024 is 99.9
    // and is cut down to 99.
    const PercentCase cases[] = {
        {5, 0, 0, 0},       {5, 10, -3, 0},  {50, 0, 100, 50},   {200, 0, 100, 100},
        {0, 10, 100, 0},    {65535, 0, 1, 100}, {1023, 0, 1024, 99},
    };
    for (const PercentCase& c : cases) {
        EXPECT_EQ(InputPoll::percentOf(c.value, c.minimum, c.span), c.percent)
            << c.value << " " << c.minimum << " " << c.span;
    }
}

TEST_F(PollTest, AnalogRowsWithEqualOrInvertedLimitsShowZero) {
    // The arguments after the item are value, minimum and maximum, and for range bars also the two
    // ends of the band. Here the limits are equal, so the span is 0.
    library.setAnalog(0, CONTROLS_BACKLIGHT, 40, 100, 100);
    library.setAnalog(5, CONTROLS_BACKLIGHT, 40, 200, 100);
    library.setAnalog(0, CONTROLS_AILERON_TRIM, 7, 30, 30);
    // The span is 10 - 30 + 1 = -19. The elevator trim bar is turned round, so a plain 0 percent
    // would show as 99; the expected 0 comes from the row's own test of the span.
    library.setAnalog(0, CONTROLS_ELEVATOR_TRIM, 7, 30, 10);
    library.setAnalog(0, CONTROLS_ELEVATORS, 9, 50, 20, 30, 40);
    library.setAnalog(0, CONTROLS_AUTOPILOT_TURN, 9, 50, 20);
    pass(1);
    EXPECT_EQ(text(2037), "40  0");
    EXPECT_EQ(painter.at(2607).progress, 0);
    EXPECT_EQ(painter.at(2436).progress, 0);
    EXPECT_EQ(painter.at(1069).progress, 0);
    EXPECT_EQ(painter.at(1055).progress, 0);
    EXPECT_EQ(painter.at(1049).progress, 0);
    EXPECT_EQ(painter.at(1068).progress, 0);
}

TEST_F(PollTest, BacklightsShowValueAndPercentAndSelectorFiveAlsoInOrange) {
    library.setAnalog(0, CONTROLS_BACKLIGHT, 150, 100, 200);
    // 250 of 1000 gives the 25 on the bar, while the caption shows the raw value.
    library.setAnalog(5, CONTROLS_BACKLIGHT, 250, 0, 1000);
    library.setAnalog(9, CONTROLS_BACKLIGHT, 500, 0, 1000);
    pass();
    EXPECT_EQ(text(2037), "150  50");
    EXPECT_EQ(painter.at(2607).progress, 50);
    EXPECT_EQ(text(1944), "Lights:150");
    EXPECT_EQ(text(2431), "250");
    EXPECT_EQ(colour(2431), orange);
    EXPECT_EQ(painter.at(2436).progress, 25);
    EXPECT_EQ(painter.at(2024).progress, 50);  // selector 9: progress only
}

// The number row and the dimmer row read the same item. The first read uses up the change, so the
// dimmer finds a quiet item in a normal pass.
TEST_F(PollTest, TheSecondReadOfBacklightFiveSeesAChangeOnlyUnderAForcedRefresh) {
    library.setAnalog(5, CONTROLS_BACKLIGHT, 150, 0, 1000);
    pass();
    EXPECT_FALSE(painter.painted(2298));
    pass(1);
    // 150 lies below the dimmer's threshold of 200, which applies to the value and not to its
    // percentage.
    EXPECT_EQ(text(2298), "DIM");
}

TEST_F(PollTest, ATestSwitchKeepsTheBacklightOffTheLightsCaption) {
    library.setSwitch(0, SWITCH_ANN_TEST, 1);
    // The backlight gets a new value before each pass. Otherwise its row would not call for a
    // paint, and the missing number would prove nothing about the flag.
    library.setAnalog(0, CONTROLS_BACKLIGHT, 30, 0, 100);
    pass();
    EXPECT_EQ(text(1944), "Lights:Test");
    EXPECT_EQ(text(1620), "Ann Test");
    EXPECT_TRUE(poll.state().lightsTestShown);
    // One test switch is released and another one pressed in the same pass, so two rows set the
    // flag to different values.
    library.setSwitch(0, SWITCH_ANN_TEST, 0);
    library.setSwitch(0, SWITCH_GEAR_INHIBIT, 1);  // the last test row that paints decides
    library.setAnalog(0, CONTROLS_BACKLIGHT, 31, 0, 100);
    pass();
    EXPECT_TRUE(poll.state().lightsTestShown);
    // The backlight changed to 31 in this pass, yet its number is not in the caption, because the
    // flag was still set.
    EXPECT_EQ(text(1944), "Lights:");
    library.setSwitch(0, SWITCH_GEAR_INHIBIT, 0);
    library.setAnalog(0, CONTROLS_BACKLIGHT, 32, 0, 100);
    pass();
    EXPECT_FALSE(poll.state().lightsTestShown);
    // The flag was cleared and the number painted within one pass, which works only because the
    // test rows run before the backlight row.
    EXPECT_EQ(text(1944), "Lights:32");
}

TEST_F(PollTest, LeverChainsTakeTheFirstPresentItem) {
    library.setAnalog(0, CONTROLS_THROTTLE_QUADRANT, 512, 0, 1023);
    library.setAnalog(1, CONTROLS_TURBO_THROTTLES, 256, 0, 1023);
    // A later link of the chain behind control 1078. If it were taken in place of the turbo
    // throttle, the bar would stand at 97 and not at 25.
    library.setAnalog(1, CONTROLS_THROTTLE_QUADRANT, 1000, 0, 1023);
    library.setAnalog(5, CONTROLS_THROTTLE_QUADRANT, 1023, 0, 1023);
    pass();
    EXPECT_EQ(painter.at(1077).progress, 50);
    EXPECT_EQ(painter.at(1078).progress, 25);
    // The lever is at its maximum, but the span counts 1024 values, so the bar ends at 99.
    EXPECT_EQ(painter.at(1082).progress, 99);
}

TEST_F(PollTest, TrimsShowValueLimitsAndBarsAndTheElevatorTrimIsKept) {
    // The span is 400 and the value lies 200 above the minimum: 50 percent, shown as 99 - 50 = 49.
    library.setAnalog(0, CONTROLS_ELEVATOR_TRIM, 300, 100, 499);
    // The rudder trim uses a span without the + 1 and is not turned round: 25 of 100 gives 25.
    library.setAnalog(0, CONTROLS_RUDDER_TRIM, 75, 50, 150);
    pass();
    EXPECT_EQ(poll.state().elevatorTrimValue, 300);
    EXPECT_EQ(text(1029), "300");
    EXPECT_EQ(painter.at(1055).progress, 49);
    EXPECT_EQ(text(2010), "100");
    EXPECT_EQ(text(2011), "499");
    EXPECT_EQ(text(1028), "75");
    EXPECT_EQ(painter.at(1071).progress, 25);
    EXPECT_EQ(text(2190), "50");
    EXPECT_EQ(text(2191), "150");
}

TEST_F(PollTest, RangeBarsColourTheirBandOnceAndAgainWhenItMoves) {
    // The ends of the band are given in inverted order, 40 before 20. The bar is still expected to
    // colour 20 to 40.
    library.setAnalog(0, CONTROLS_AILERONS, 50, 0, 99, 40, 20);
    pass();
    const std::vector<std::string> bands{std::to_string(green) + " 0..19", std::to_string(red) + " 20..40",
                                         std::to_string(green) + " 41..100"};
    EXPECT_EQ(painter.at(1047).bands, bands);
    EXPECT_EQ(painter.at(2295).bands, bands);
    EXPECT_EQ(painter.at(1047).progress, 50);
    library.setAnalog(0, CONTROLS_AILERONS, 60, 0, 99, 40, 20);
    pass();
    // Only the value moved. The count stays at the three stretches of the first pass, so the band
    // was not coloured again.
    EXPECT_EQ(painter.at(1047).bands.size(), 3u);
    EXPECT_EQ(painter.at(1047).progress, 60);
    library.setAnalog(0, CONTROLS_AILERONS, 61, 0, 99, 0, 200);  // clipped to 1..99
    pass();
    EXPECT_EQ(painter.at(1047).bands.back(), std::to_string(green) + " 100..100");
    // The second colouring adds entries 3 to 5, and entry 4 is the band itself. With the clip to
    // 1..99 a stretch is left over at each end of the bar.
    EXPECT_EQ(painter.at(1047).bands[4], std::to_string(red) + " 1..99");
}

// A null bus caption means that control 1006 is not checked, whereas a null right caption demands
// that 1007 was never painted.
struct BatteryCase {
    int jetPanels;
    int busTie;   // -1: absent
    int battery;  // -1: absent
    int alternator0, alternator1;
    const char* batt;     // 1010
    const char* bus;      // 1006 at the end of the pass
    const char* right;    // 1007, null: not painted
};

TEST(PollBattery, BatteryBusTieAndAlternatorsShareTheirControls) {
    // In the first case bus tie 1 turns the battery state on, so alternator 2 moves to control
    // 1006 and its BUS 2 TIE replaces what the battery row and alternator 1 wrote there. In the
    // second case bus tie 0 leaves the state off, although the battery switch shows Emergency, and
    // R ON goes to 1007.
    const BatteryCase cases[] = {
        {0, 1, -1, 1, 2, "Batt", "BUS 2 TIE", nullptr},
        {0, 0, 2, 2, 1, "Emergency", "L BUS TIE", "R ON"},
        {0, 0, 0, 0, 0, "", "", ""},
        {0, -1, 1, 1, -1, "Batt", "L ON", nullptr},
        {1, -1, 1, -1, -1, "Emer", nullptr, nullptr},
        {1, 1, 0, -1, -1, "Batt", nullptr, nullptr},
    };
    for (const BatteryCase& c : cases) {
        PollRig rig;
        // Set before the pass because the battery row chooses its path by this count.
        rig.poll.state().jetMasterPanelCount = c.jetPanels;
        auto put = [&](std::uint8_t selector, std::uint16_t item, int position) {
            // A negative position leaves the switch unset, which the poll reads as absent.
            if (position >= 0) rig.library.setSwitch(selector, item, static_cast<std::uint8_t>(position));
        };
        put(0, SWITCH_BATTERY_MASTER_BUS_TIE, c.busTie);
        put(0, SWITCH_BATTERY_MASTER, c.battery);
        put(0, SWITCH_ALTERNATOR, c.alternator0);
        put(1, SWITCH_ALTERNATOR, c.alternator1);
        // Forced, so that every switch present is painted at any position. An absent alternator 2
        // must leave 1007 alone even then.
        rig.poll.state().forcedRefreshCount = 1;
        rig.poll.pollInputs();
        SCOPED_TRACE(std::to_string(c.busTie) + " " + std::to_string(c.battery));
        EXPECT_EQ(rig.painter.at(1010).text, c.batt);
        if (c.bus) {
            EXPECT_EQ(rig.painter.at(1006).text, c.bus);
        }
        if (c.right) {
            EXPECT_EQ(rig.painter.at(1007).text, c.right);
        } else {
            EXPECT_FALSE(rig.painter.painted(1007));
        }
    }
}

TEST_F(PollTest, FlapsShowDetentsWithTheAileronTrimSwitchAndNumbersWithout) {
    library.setAnalog(0, CONTROLS_FLAPS, 3, 0, 3);
    pass();
    EXPECT_EQ(text(1042), "3");
    library.setSwitch(0, SWITCH_AILERON_TRIM, 2);
    // The lever itself has not changed since the last pass, so its caption turns from number to
    // detent only under a forced refresh.
    pass(1);
    EXPECT_EQ(text(1042), "35");
    EXPECT_EQ(colour(1042), yellow);
    EXPECT_EQ(text(1092), "RIGHT");
    // 7 is no detent, and the table's last entry gives 0 for it. The trim switch is still present,
    // though quiet, so the plain number does not come back.
    library.setAnalog(0, CONTROLS_FLAPS, 7, 0, 9);
    pass();
    EXPECT_EQ(text(1042), "0");
}

TEST_F(PollTest, PitchTrimFallsBackToTheSecondSwitchAndThenToTheButtons) {
    // Selector 1 has only the second switch and selector 0 only a button, so one pass covers both
    // fallbacks.
    library.setSwitch(1, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED, 2);
    library.setSwitch(0, BUTTON_PITCH_TRIM_DN, 1);
    pass();
    EXPECT_EQ(text(1101), "NOSE UP");
    EXPECT_EQ(text(1045), "NOSE DOWN");
    library.setSwitch(0, BUTTON_PITCH_TRIM_UP, 1);  // both pressed
    pass();
    // Up and down together cancel out to position 0, which clears the lamp.
    EXPECT_EQ(text(1045), "");
    // Empties the record, so that a repeated paint of the held buttons would show up below.
    painter.clear();
    pass();
    EXPECT_FALSE(painter.painted(1045));
}

// The two switch positions and the lamps that compare them. In a position, 4 stands for the heat
// and the rest for the state.
struct DeiceCase {
    int wing, prop;
    bool forced;
    const char* heat;   // 3322
    const char* state;  // 3323
};

TEST(PollDeice, WingAndPropellerDeiceAgreeOrShowAnError) {
    // The pair 5 and 1 appears twice and differs only in the forced refresh, which turns the error
    // into the reading of the wing switch. In the first case 5 splits into heat on and state 1,
    // NORM.
    const DeiceCase cases[] = {
        {5, 5, false, "ON", "NORM"},
        {5, 1, false, "ERROR", "ERROR"},
        {5, 1, true, "ON", "NORM"},
        {2, 2, false, "OFF", "HIGH"},
        {3, 3, false, "OFF", "MAX"},
    };
    for (const DeiceCase& c : cases) {
        PollRig rig;
        rig.library.setSwitch(0, SWITCH_WING_DEICE, static_cast<std::uint8_t>(c.wing));
        rig.library.setSwitch(0, SWITCH_PROP_DEICE, static_cast<std::uint8_t>(c.prop));
        rig.poll.state().forcedRefreshCount = c.forced ? 1 : 0;
        rig.poll.pollInputs();
        SCOPED_TRACE(std::to_string(c.wing) + "/" + std::to_string(c.prop));
        EXPECT_EQ(rig.painter.at(3322).text, c.heat);
        EXPECT_EQ(rig.painter.at(3323).text, c.state);
    }
}

TEST_F(PollTest, DeiceRowsPaintTheirOwnControls) {
    library.setSwitch(0, SWITCH_WING_DEICE, 1);
    // The positions differ on purpose: the lamps of each switch must show it as it is, whether or
    // not the two agree.
    library.setSwitch(0, SWITCH_PROP_DEICE, 2);
    pass();
    EXPECT_EQ(text(1726), "Single Cycle");
    EXPECT_EQ(text(1073), "Test");
    EXPECT_EQ(text(2464), "HIGH");
}

TEST_F(PollTest, CabinAltitudeShowsTheAnalogItemOrPollsTheEncoderWhenAbsent) {
    // The encoder is bound to the control that the analog row paints, so the caption tells which
    // of the two was used.
    items.addEncoder(ENCODER_CABIN_ALT, 0, 1327);
    library.turn(0, ENCODER_CABIN_ALT, 1, 0);
    pass();
    EXPECT_EQ(text(1327), "moved more");
    library.setAnalog(0, CONTROLS_CABIN_ALT, 8000, 0, 20000);
    // A turn is waiting, but the analog item is present now. The caption must be its value, and
    // the pause count must stay at one, since the encoder is no longer polled.
    library.turn(0, ENCODER_CABIN_ALT, -1, 0);
    pass();
    EXPECT_EQ(text(1327), "8000");
    EXPECT_EQ(pauses, 1);
}

TEST_F(PollTest, CabinDumpReadsSelectorOneWhenSelectorZeroIsQuiet) {
    library.setSwitch(1, SWITCH_CABIN_PRESSURE_DUMP, 2);
    pass();
    EXPECT_EQ(text(1325), "TEST");
    // Only selector 0 changes here, and its caption replaces the one that selector 1 left on the
    // shared control.
    library.setSwitch(0, SWITCH_CABIN_PRESSURE_DUMP, 1);
    pass();
    EXPECT_EQ(text(1325), "DUMP");
}

TEST_F(PollTest, TheBarShowsOnlyWhenTheCoffeeRowDoesNotPaint) {
    library.setSwitch(0, SWITCH_COFFEE, 2);
    library.setSwitch(0, SWITCH_BAR, 1);
    pass();
    EXPECT_EQ(text(1382), "FURN");
    // Marks the bar switch as changed without moving it, so that the second pass finds it changed
    // and the coffee switch quiet.
    library.markChanged(CLASS_DIGITAL_CONTROL, 0, SWITCH_BAR);
    pass();
    EXPECT_EQ(text(1382), "ON");
}

TEST_F(PollTest, TheCharacterKeyShowsItsCharacterOrTheSpaceKey) {
    library.setSwitch(0, BUTTON_GCU_ASCII, 1, 0, 0, 'Q');
    pass();
    EXPECT_EQ(text(2808), "Q");
    EXPECT_EQ(colour(2808), cyan);
    library.setSwitch(0, BUTTON_GCU_ASCII, 1, 0, 0, ' ');
    // The key stays at position 1 and only its character differs, so the change is marked by hand.
    library.markChanged(CLASS_DIGITAL_CONTROL, 0, BUTTON_GCU_ASCII);
    pass();
    // The space lights its own control with a colour, and the letter shown before is cleared in
    // the same paint.
    EXPECT_EQ(colour(2815), cyan);
    EXPECT_EQ(colour(2808), offGrey);
    EXPECT_EQ(text(2808), "");
}

TEST_F(PollTest, GroupKnobsPollTheirEncodersOnlyWhileTheirPushIsQuiet) {
    // The encoder is bound to 1050, which the push also paints, so the final caption tells which
    // of them came last.
    items.addEncoder(ENCODER_CRS, 1, 1050);
    library.turn(1, ENCODER_CRS, 1, 0);
    library.setSwitch(1, BUTTON_HSI_SELECT_ROSE_ARC, 1);
    pass();
    EXPECT_EQ(text(2110), "ARC");
    EXPECT_EQ(text(1050), "ARC");  // selector 1's run painted; selector 0's run polled the encoder first
    EXPECT_EQ(pauses, 1);
    library.setSwitch(0, BUTTON_STANDARD_DAY, 1);
    pass();
    EXPECT_EQ(text(1024), "STD");
    EXPECT_FALSE(painter.painted(1057));
}

TEST_F(PollTest, CowlFlapsShowSwitchPositionsAndAnalogOpenings) {
    library.setSwitch(0, SWITCH_COWL_FLAPS, 1);
    library.setAnalog(1, CONTROLS_COWL_FLAPS, 25, 0, 99);
    pass();
    EXPECT_EQ(text(1043), "CLOSE");
    // CLOSE stands at 100 on the bar, as in the table of switch positions.
    EXPECT_EQ(painter.at(1053).progress, 100);
    EXPECT_EQ(text(1044), "25");
    // The lever runs the other way: 25 of 100 values leaves 75.
    EXPECT_EQ(painter.at(1054).progress, 75);
}

// ---- the inputs each paint shows, which keep it to the pages that carry them

PolledInput digitalAt(std::uint8_t selector, std::uint16_t item) { return {CLASS_DIGITAL_CONTROL, item, selector}; }
PolledInput analogAt(std::uint8_t selector, std::uint16_t item) { return {CLASS_ANALOG_CONTROL, item, selector}; }

// One input set-up and one control to look at. shows is the full list of inputs its paint must
// name, in the order in which the row names them.
struct RowScopeCase {
    const char* row;
    std::vector<PolledInput> present;  // switches at position 1, analogs at 40 of 0..100
    int control;
    std::vector<PolledInput> shows;
};

TEST_F(PollTest, EachRowsPaintNamesTheInputsItShows) {
    // Several rows are set up with more inputs than their paint may name. The first lever link
    // hides the second one, and the flaps lever leaves out the trim switch although that selects
    // its caption. The pitch trim buttons and the de-ice heat lamp go the other way: they name
    // both inputs with only one present, because the result depends on the pair.
    const RowScopeCase cases[] = {
        {"ALT/VS", {digitalAt(0, SWITCH_ALT_PRESELECT_ALT_VS)}, 1124, {digitalAt(0, SWITCH_ALT_PRESELECT_ALT_VS)}},
        {"bus tie", {digitalAt(0, SWITCH_BATTERY_MASTER_BUS_TIE)}, 1006, {digitalAt(0, SWITCH_BATTERY_MASTER_BUS_TIE)}},
        {"battery", {digitalAt(0, SWITCH_BATTERY_MASTER)}, 1010, {digitalAt(0, SWITCH_BATTERY_MASTER)}},
        {"alternator 2, battery off", {digitalAt(1, SWITCH_ALTERNATOR)}, 1007, {digitalAt(1, SWITCH_ALTERNATOR)}},
        {"main backlight", {analogAt(0, CONTROLS_BACKLIGHT)}, 2607, {analogAt(0, CONTROLS_BACKLIGHT)}},
        {"backlight 5", {analogAt(5, CONTROLS_BACKLIGHT)}, 2431, {analogAt(5, CONTROLS_BACKLIGHT)}},
        {"backlight 5 dimmer", {analogAt(5, CONTROLS_BACKLIGHT)}, 2298, {analogAt(5, CONTROLS_BACKLIGHT)}},
        {"prop lever chain, second link", {analogAt(2, CONTROLS_THROTTLE_QUADRANT)}, 1079,
         {analogAt(2, CONTROLS_THROTTLE_QUADRANT)}},
        {"prop lever chain, first link", {analogAt(0, CONTROLS_PROP_PITCH), analogAt(2, CONTROLS_THROTTLE_QUADRANT)},
         1079, {analogAt(0, CONTROLS_PROP_PITCH)}},
        {"elevator trim", {analogAt(0, CONTROLS_ELEVATOR_TRIM)}, 2011, {analogAt(0, CONTROLS_ELEVATOR_TRIM)}},
        {"rudder trim", {analogAt(0, CONTROLS_RUDDER_TRIM)}, 1071, {analogAt(0, CONTROLS_RUDDER_TRIM)}},
        {"elevator bars", {analogAt(0, CONTROLS_ELEVATORS)}, 2294, {analogAt(0, CONTROLS_ELEVATORS)}},
        {"cowl switch", {digitalAt(1, SWITCH_COWL_FLAPS)}, 1054, {digitalAt(1, SWITCH_COWL_FLAPS)}},
        {"cowl lever", {analogAt(0, CONTROLS_COWL_FLAPS)}, 1043, {analogAt(0, CONTROLS_COWL_FLAPS)}},
        {"flaps lever", {analogAt(0, CONTROLS_FLAPS), digitalAt(0, SWITCH_AILERON_TRIM)}, 1042,
         {analogAt(0, CONTROLS_FLAPS)}},
        {"aileron trim switch", {analogAt(0, CONTROLS_FLAPS), digitalAt(0, SWITCH_AILERON_TRIM)}, 1092,
         {digitalAt(0, SWITCH_AILERON_TRIM)}},
        {"pitch trim switch", {digitalAt(0, SWITCH_PITCH_TRIM)}, 1045, {digitalAt(0, SWITCH_PITCH_TRIM)}},
        {"pitch trim buttons", {digitalAt(1, BUTTON_PITCH_TRIM_UP)}, 1101,
         {digitalAt(1, BUTTON_PITCH_TRIM_UP), digitalAt(1, BUTTON_PITCH_TRIM_DN)}},
        {"wing de-ice", {digitalAt(0, SWITCH_WING_DEICE), digitalAt(0, SWITCH_PROP_DEICE)}, 1726,
         {digitalAt(0, SWITCH_WING_DEICE)}},
        {"propeller de-ice", {digitalAt(0, SWITCH_WING_DEICE), digitalAt(0, SWITCH_PROP_DEICE)}, 2464,
         {digitalAt(0, SWITCH_PROP_DEICE)}},
        {"de-ice heat", {digitalAt(0, SWITCH_PROP_DEICE)}, 3322,
         {digitalAt(0, SWITCH_WING_DEICE), digitalAt(0, SWITCH_PROP_DEICE)}},
        {"cabin climb rate", {analogAt(0, CONTROLS_CABIN_CLIMB_RATE)}, 1326, {analogAt(0, CONTROLS_CABIN_CLIMB_RATE)}},
        {"character key", {digitalAt(0, BUTTON_GCU_ASCII)}, 2808, {digitalAt(0, BUTTON_GCU_ASCII)}},
    };
    for (const RowScopeCase& c : cases) {
        SCOPED_TRACE(c.row);
        PollRig rig;
        for (const PolledInput& input : c.present) {
            if (input.itemClass == CLASS_ANALOG_CONTROL) {
                rig.library.setAnalog(input.selector, input.item, 40, 0, 100);
            } else {
                // The character matters to the character key only. A letter sends its paint to
                // control 2808, where a space would light the other control.
                rig.library.setSwitch(input.selector, input.item, 1, 0, 0, 'A');
            }
        }
        rig.pass(1);  // the dimmer's second read paints only when forced
        // Checked before the scope is looked up, so that a row that did not paint is reported
        // under its own name. A failure here ends the test, and the remaining rows are not run.
        ASSERT_TRUE(rig.painter.controls.contains(c.control)) << c.control;
        EXPECT_EQ(rig.painter.at(c.control).scope, c.shows) << c.control;
    }
}

// Under a forced refresh rows paint even with their inputs absent (the
// pitch trim and de-ice lamps): with none present and with many present,
// no paint of a pass goes out without the inputs it shows.
TEST_F(PollTest, NoPaintOfAPassLeavesItsInputsUnnamed) {
    pass(1);
    // Without any paint, the empty list expected below would prove nothing.
    EXPECT_FALSE(painter.controls.empty());
    EXPECT_EQ(painter.unscopedPaints, std::vector<int>{});
    painter.clear();
    // Covers whole ranges of item numbers and not a chosen list, so that a row added to the table
    // with an item in them is checked as well.
    for (std::uint8_t selector = 0; selector < 3; ++selector) {
        for (std::uint16_t item = 1; item < 500; ++item) library.setSwitch(selector, item, 1);
        for (std::uint16_t item = 1; item < 30; ++item) library.setAnalog(selector, item, 40, 0, 100);
    }
    pass(1);
    // Guards the check below in the same way: the sweep must really have reached a large number of
    // controls.
    EXPECT_GT(painter.controls.size(), 300u);
    EXPECT_EQ(painter.unscopedPaints, std::vector<int>{});
}

}  // namespace
}  // namespace axo::testgui
