// The ADF, DME and transponder on an emulated board: the ADF standby at
// its band edges (the hundreds wrap from 1700 to 200 and back, never below
// the band), the flight timer button, the DME's speed and time display and
// its selector, the transponder's digits and mode switch.

#include "aircraftprofile/testsupport/AvionicsScenario.h"
#include "simplugin/loop/avionics/PanelBlanking.h"

#include <functional>

namespace axo::testing {
namespace {

const std::string kAdfStandby = "sim/cockpit2/radios/actuators/adf1_standby_frequency_hz";
const std::string kDmeFrequency = "sim/cockpit2/radios/actuators/dme_frequency_hz";

class NavAidBlocksTest : public AvionicsScenario {
protected:
    // The standby frequency is set before the board starts, so the first passes already find 1799,
    // the top of the band. The listed items are the controls the tests below turn, press or
    // switch.
    EmulatedPanel& startNavAids() {
        sim.datarefs.setInt(kAdfStandby, 1799);
        return startBoard({encoderItem(ENCODER_ADF_COARSE_FREQUENCY), encoderItem(ENCODER_ADF_FINE_FREQUENCY),
                           switchItem(BUTTON_ADF_FLT, 0), switchItem(BUTTON_ADF_SET, 0), switchItem(BUTTON_ADF_BFO, 0),
                           switchItem(SWITCH_DME_MODE1, 1), switchItem(SWITCH_DME_SELECTOR, 0),
                           encoderItem(ENCODER_TRANSPONDER_DIGIT_1), encoderItem(ENCODER_TRANSPONDER_DIGIT_4),
                           switchItem(SWITCH_TRANSPONDER_MODE, 0)});
    }
    plovane::RadioState& radios() { return pass().state.radios; }
};

TEST_F(NavAidBlocksTest, AdfStandbyWrapsInsideTheBand) {
    startNavAids();
    struct Row {
        std::int32_t standby;
        std::uint16_t knob;
        std::int8_t detents;
        std::int32_t expected;
    };
    // The two knobs wrap separately and neither carries into the other. Fine on 1799 goes from 99
    // to 00 and keeps 17, giving 1700. Coarse on 1799 goes from 17 to 2 and keeps 99, giving 299.
    // Three coarse steps down from 250 run 17, 16, 15 and give 1550.
    const Row rows[] = {
        {1799, ENCODER_ADF_FINE_FREQUENCY, 1, 1700},   {1799, ENCODER_ADF_COARSE_FREQUENCY, 1, 299},
        {200, ENCODER_ADF_COARSE_FREQUENCY, -1, 1700}, {250, ENCODER_ADF_COARSE_FREQUENCY, -3, 1550},
        {200, ENCODER_ADF_FINE_FREQUENCY, -1, 299},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Each row writes its own start value, so a row does not depend on the result of the one
        // before.
        sim.datarefs.setInt(kAdfStandby, row.standby);
        turn(row.knob, row.detents);
        runPasses(1);
        EXPECT_EQ(intRef(kAdfStandby), row.expected);
        // The second ADF's standby must follow the same knob with the same value.
        EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/adf2_standby_frequency_hz"), row.expected);
    }
}

TEST_F(NavAidBlocksTest, TheFlightTimerShowsStartsAndResets) {
    startNavAids();
    // The first press just brings the timer into view; it takes a second press, with the timer
    // shown, to start it.
    press(BUTTON_ADF_FLT);
    runPasses(1);
    EXPECT_EQ(radios().adf.timerShown, 1);
    EXPECT_EQ(radios().adfTimerRunning, 0);
    press(BUTTON_ADF_FLT);
    // Several passes run here so that the running timer has time to count above zero.
    runPasses(3);
    EXPECT_EQ(radios().adf.timerShown, 0);
    EXPECT_EQ(radios().adfTimerRunning, 1);
    EXPECT_GT(radios().adfTimerSeconds, 0);
    press(BUTTON_ADF_FLT);
    // Both presses reach the same pass: the timer button shows the timer again and the set button
    // then clears its seconds.
    press(BUTTON_ADF_SET);
    runPasses(1);
    EXPECT_EQ(radios().adfTimerSeconds, 0);
    turn(ENCODER_ADF_FINE_FREQUENCY, 1);  // a knob leaves the timer
    runPasses(1);
    EXPECT_EQ(radios().adf.timerShown, 0);
}

TEST_F(NavAidBlocksTest, DmeShowsSpeedAndMinutesAndTheSelectorSavesTheFrequency) {
    // The datarefs are in place before the start, so the first display already has a speed, a time
    // and a frequency to work from.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/DME_mode", 2);
    sim.datarefs.setFloat("sim/cockpit2/radios/indicators/dme_dme_speed_kts", 123.4f);
    sim.datarefs.setFloat("sim/cockpit2/radios/indicators/dme_dme_time_min", 17.2f);
    sim.datarefs.setInt(kDmeFrequency, 11350);
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/nav1_frequency_hz", 10990);
    startNavAids();
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/dme_power"), 1);
    // The display holds whole numbers: 123.4 knots is kept as 123 and 17.2 minutes as 17.
    EXPECT_EQ(radios().dme.shownSpeed, 123);
    EXPECT_EQ(radios().dme.shownMinutes, 17);
    // Leaving position 0 must save the DME's own frequency, 11350, because the later positions
    // overwrite the dataref.
    setSwitch(SWITCH_DME_SELECTOR, 1);
    runPasses(1);
    EXPECT_EQ(radios().dme.savedFrequency, 11350);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/DME_slave_source"), 0);
    EXPECT_EQ(intRef("AXO/avionics/dme/dme_selector_switch_pos"), 1);
    // Position 3 copies the NAV1 frequency, 10990, into the DME; going back to 0 must then bring
    // back the saved 11350.
    setSwitch(SWITCH_DME_SELECTOR, 3);
    runPasses(1);
    EXPECT_EQ(intRef(kDmeFrequency), 10990);
    setSwitch(SWITCH_DME_SELECTOR, 0);
    runPasses(1);
    EXPECT_EQ(intRef(kDmeFrequency), 11350);
}

TEST_F(NavAidBlocksTest, TransponderDigitsAndModes) {
    startNavAids();
    turn(ENCODER_TRANSPONDER_DIGIT_1, 2);
    turn(ENCODER_TRANSPONDER_DIGIT_4, -1);
    runPasses(1);
    // One command is expected per detent: two detents up give two commands, one detent down gives
    // one.
    EXPECT_EQ(processed("sim/transponder/transponder_thousands_up", XPLM_COMMAND_BEGIN), 2);
    EXPECT_EQ(processed("sim/transponder/transponder_ones_down", XPLM_COMMAND_BEGIN), 1);
    // Positions 2 and 3 share simulator mode 2, so the plugin's own dataref is checked as well,
    // since it keeps the raw position and tells them apart.
    const std::pair<std::uint16_t, int> modes[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {0, 0}};
    for (const auto& [position, simulatorMode] : modes) {
        setSwitch(SWITCH_TRANSPONDER_MODE, position);
        runPasses(1);
        EXPECT_EQ(intRef("sim/cockpit/radios/transponder_mode"), simulatorMode) << position;
        EXPECT_EQ(intRef("AXO/avionics/transponder/transponder_mode"), position);
    }
}

// Without avionics power the transponder is blank and the marker lamps are
// dark: each is sent once and again on a refresh pass, not in every pass.
TEST_F(NavAidBlocksTest, AnOffTransponderAndDarkMarkerLampsAreSentOnceAndOnRefreshes) {
    startBoard({switchItem(SWITCH_AVIONICS_MASTER, 0)}, {{CLASS_INDICATOR, INDICATOR_MARKER_BEACON_STATUS}},
               {kGroupTransponder});
    struct Output {
        const char* name;
        // A function and not a number, because the count is taken again after later passes.
        std::function<std::size_t()> sent;
    };
    const Output outputs[] = {
        {"transponder blank", [&] { return static_cast<std::size_t>(blanksOf(kGroupTransponder)); }},
        {"marker lamps", [&] { return receivedFor(board(), CLASS_INDICATOR, INDICATOR_MARKER_BEACON_STATUS).size(); }}};
    std::vector<std::size_t> before;
    for (const Output& output : outputs) before.push_back(output.sent());
    runPasses(3);
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        SCOPED_TRACE(outputs[i].name);
        EXPECT_GE(before[i], 1u);  // the start's passes sent it
        // An equal count after three more passes shows that an unchanged dark output is not sent
        // again.
        EXPECT_EQ(outputs[i].sent(), before[i]);
    }
    // Marks the next pass as a refresh, in which the blank and dark states must be sent again.
    pass().state.frame.refreshPasses = 1;
    runPasses(1);
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        SCOPED_TRACE(outputs[i].name);
        EXPECT_GT(outputs[i].sent(), before[i]);
    }
}

}  // namespace
}  // namespace axo::testing
