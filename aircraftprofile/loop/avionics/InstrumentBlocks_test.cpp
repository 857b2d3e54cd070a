// The HSI and RMI selectors and the instrument knobs on an emulated board:
// each row turns or presses one control and reads the simulator value.

#include "aircraftprofile/testsupport/AvionicsScenario.h"

namespace axo::testing {
namespace {

const std::string kHsiCourse = "sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot";
const std::string kBarometer = "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_copilot";

class InstrumentBlocksTest : public AvionicsScenario {
protected:
    // Each control the tests move is listed here under the selector they use for it.
    // ENCODER_AIRSPEED appears twice because the ring test turns it for selector 0 and for
    // selector 1.
    EmulatedPanel& startInstruments() {
        return startBoard({encoderItem(ENCODER_CRS), encoderItem(ENCODER_OBS_2, 1), encoderItem(ENCODER_ADF_RA),
                           encoderItem(ENCODER_ALT, 1), encoderItem(ENCODER_HDG, 1), encoderItem(ENCODER_ATTITUDE_REFERENCE),
                           switchItem(BUTTON_STANDARD_DAY, 0, 1), switchItem(BUTTON_HDG_SYNC, 0),
                           switchItem(SWITCH_CRS_NAV_SOURCE_SELECTOR, 0, 1), switchItem(BUTTON_CRS_NAV_SOURCE_CYCLE, 0),
                           switchItem(SWITCH_RMI_1, 0), switchItem(BUTTON_RMI_2, 0, 1),
                           switchItem(BUTTON_HSI_SELECT_ROSE_ARC, 0), encoderItem(ENCODER_AIRSPEED),
                           encoderItem(ENCODER_AIRSPEED, 1)});
    }
};

TEST_F(InstrumentBlocksTest, KnobsTurnTheirValuesWithinTheirRanges) {
    startInstruments();
    struct Row {
        std::uint16_t knob;
        std::uint8_t selector;
        std::string dataref;
        float start;
        std::int8_t detents;
        float expected;
    };
    // The angle rows cross north both ways: 355 + 7 = 362 is expected as 2 and 3 - 5 = -2 as 358,
    // while 358 + 2 stays at 360. 90.4 counts as 90 before ten steps down give 80. The radio
    // altimeter bug moves more than one foot a detent: 20 - 3 would leave 17, but the row expects
    // the stop at 0. The barometer goes by hundredths and stops at 40.00, the attitude adjustment
    // stops at 5.
    const Row rows[] = {
        {ENCODER_CRS, 0, kHsiCourse, 355, 7, 2},
        {ENCODER_CRS, 0, kHsiCourse, 3, -5, 358},
        {ENCODER_CRS, 0, kHsiCourse, 358, 2, 360},
        {ENCODER_OBS_2, 1, "sim/cockpit2/radios/actuators/nav2_obs_deg_mag_copilot", 90.4f, -10, 80},
        {ENCODER_ADF_RA, 0, "sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_pilot", 10, 3, 13},
        {ENCODER_ADF_RA, 0, "sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot", 20, -3, 0},
        {ENCODER_ALT, 1, kBarometer, 29.92f, -2, 29.90f},
        {ENCODER_ALT, 1, kBarometer, 39.99f, 3, 40.00f},
        {ENCODER_HDG, 1, "sim/cockpit/autopilot/heading_mag", 359, 2, 1},
        {ENCODER_ATTITUDE_REFERENCE, 0, "sim/cockpit/misc/ah_adjust", 4, 3, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dataref + " " + std::to_string(row.start));
        // Each row writes its own start value first, so rows on the same dataref do not depend on
        // one another.
        sim.datarefs.setFloat(row.dataref, row.start);
        turn(row.knob, row.detents, row.selector);
        runPasses(1);
        // The tolerance absorbs the float rounding of values such as 29.90, yet is a tenth of one
        // barometer step, so a lost detent still fails.
        EXPECT_NEAR(floatRef(row.dataref), row.expected, 0.001);
    }
    EXPECT_EQ(floatRef("sim/cockpit/autopilot/heading_mag2"), 1);  // the copilot's knob turns both bugs
}

TEST_F(InstrumentBlocksTest, ButtonsReplaceTheKnobsOfTheirPass) {
    startInstruments();
    sim.datarefs.setFloat(kBarometer, 30.10f);
    sim.datarefs.setFloat("sim/flightmodel/position/magpsi", 123.5f);
    // The turn and both presses are handled by the same single pass. Five steps up from 30.10
    // would give 30.15, so reading 29.92 shows that the button wins over the knob.
    turn(ENCODER_ALT, 5, 1);
    press(BUTTON_STANDARD_DAY, 1);
    press(BUTTON_HDG_SYNC);
    runPasses(1);
    EXPECT_FLOAT_EQ(floatRef(kBarometer), 29.92f);
    // The half degree has to survive: the sync copies the magnetic heading without the rounding
    // that a knob step applies.
    EXPECT_FLOAT_EQ(floatRef("sim/cockpit/autopilot/heading_mag"), 123.5f);
    EXPECT_FLOAT_EQ(floatRef("sim/cockpit/autopilot/heading_mag2"), 123.5f);
}

// The shared encoder bank keeps an unturned side's ring where it was; the
// other side's calibration is not lost to a 0.
TEST_F(InstrumentBlocksTest, TheTasRingsTurnEachOnItsOwn) {
    startInstruments();
    const std::string rings = "AXO/cockpit/gauges/airspeed_indicator/calibration_knob";
    turn(ENCODER_AIRSPEED, 3, 1);
    runPasses(1);
    const std::int32_t copilot = sim.datarefs.getIntArray(rings).at(1);
    EXPECT_GE(copilot, 1);
    turn(ENCODER_AIRSPEED, -2);
    runPasses(1);
    const std::vector<int> after = sim.datarefs.getIntArray(rings);
    EXPECT_EQ(after.at(1), copilot);
    // The test does not set a start value for the rings, so it checks the range 1 to 360 here and
    // not an exact position.
    EXPECT_GE(after.at(0), 1);
    EXPECT_LE(after.at(0), 360);
}

TEST_F(InstrumentBlocksTest, SelectorsSetTheSourcesAndTheNeedles) {
    startInstruments();
    struct Row {
        std::uint16_t item;
        std::uint8_t selector;
        std::uint16_t position;  // 2: a press of a button
        std::vector<std::pair<std::string, int>> expected;
    };
    // The rows run in order on one board and build on each other: three presses of the cycle
    // button give 1, 2 and then 0 again, and SWITCH_RMI_1 goes back to 0 after the row that moved
    // it to 1. Reordering them changes the expected values.
    const Row rows[] = {
        {SWITCH_CRS_NAV_SOURCE_SELECTOR, 1, 1, {{"sim/cockpit2/radios/actuators/HSI_source_select_copilot", 1}}},
        {BUTTON_CRS_NAV_SOURCE_CYCLE, 0, 2, {{"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 1}}},
        {BUTTON_CRS_NAV_SOURCE_CYCLE, 0, 2, {{"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 2}}},
        {BUTTON_CRS_NAV_SOURCE_CYCLE, 0, 2, {{"sim/cockpit2/radios/actuators/HSI_source_select_pilot", 0}}},
        {SWITCH_RMI_1, 0, 1,
         {{"sim/cockpit2/radios/actuators/RMI_left_use_adf_pilot", 1}, {"sim/cockpit2/EFIS/EFIS_1_selection_pilot", 0}}},
        {SWITCH_RMI_1, 0, 0,
         {{"sim/cockpit2/radios/actuators/RMI_left_use_adf_pilot", 0}, {"sim/cockpit2/EFIS/EFIS_1_selection_pilot", 2}}},
        {BUTTON_RMI_2, 1, 2,
         {{"sim/cockpit2/radios/actuators/RMI_right_use_adf_copilot", 1},
          {"sim/cockpit2/EFIS/EFIS_2_selection_copilot", 0}}},
        {BUTTON_HSI_SELECT_ROSE_ARC, 0, 2,
         {{"sim/cockpit2/switches/HSI_is_arc", 1}, {"sim/cockpit2/EFIS/map_mode_is_HSI", 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.front().first);
        if (row.position == 2) {
            press(row.item, row.selector);
        } else {
            setSwitch(row.item, row.position, row.selector);
        }
        runPasses(1);
        for (const auto& [name, value] : row.expected) EXPECT_EQ(intRef(name), value) << name;
    }
}

}  // namespace
}  // namespace axo::testing
