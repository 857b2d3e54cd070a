// The instrument switches and gauge knobs on emulated panels: each knob's
// rule on both selectors, wrapping, limits, the attitude reference's stop,
// the airspeed knob by menu, heading sync, the standard-day button, course
// source cycling, the RMI needles and the HSI mode.

#include "simplugin/loop/avionics/GaugeKnobs.h"
#include "simplugin/testsupport/CockpitScenario.h"

#include <gmock/gmock.h>

namespace axo {
namespace {

using ::testing::ElementsAre;
using testing::EmulatedPanel;
using testing::encoderTurn;
using testing::PanelItem;
using testing::switchItem;

// Values from above the range land in 1..360 and values from below it in 0..359, so the two ends
// are not interchangeable: 720 becomes 360 while -360 becomes 0.
TEST(WrapDegrees, TakesWholeTurnsOffOutsideZeroTo360) {
    // Several turns come off in one call: 1081 less three turns is 1, and -725 plus three turns is
    // 355. The pair 360 to 360 guards against a plain modulo, which would give 0.
    const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 0},     {360, 360}, {361, 1},  {362, 2}, {-1, 359},
                                                           {-360, 0},  {720, 360}, {1081, 1}, {-361, 359},
                                                           {180, 180}, {-725, 355}};
    for (const auto& [degrees, wrapped] : cases) EXPECT_EQ(wrapDegrees(degrees), wrapped) << degrees;
}

class GaugeKnobsTest : public testing::CockpitScenario {
protected:
    // Reads the emulated simulator's dataref, so an expectation sees what the plug-in has written
    // there, not its internal state.
    float value(const char* name) const { return sim.datarefs.getFloat(name); }
};

// One knob per rule, on the selector the case names.
TEST_F(GaugeKnobsTest, EachKnobStepsItsGaugeByItsRule) {
    // One row is a gauge value before the turn, the detents turned on the named selector, and the
    // value expected one pass later.
    struct Case {
        std::uint16_t encoder;
        std::uint8_t selector;
        const char* dataref;
        float before;
        std::int8_t detents;
        float after;
    };
    // Headings and courses wrap: 359 + 3 = 362 gives 2, and 0 - 1 gives 359. The radio altimeter
    // moves 10 ft a detent and stops at its limits, so 99995 + 10 ends at 100000 and 5 - 10 at 0.
    // The barometer moves 0.01 a detent and stops at 40, and the attitude reference stops at -5.
    // Fractions end on whole units: 358.6 turned by 2 gives 1, 100.4 turned by 1 gives 101.
    const Case cases[] = {
        {ENCODER_HDG, 0, "sim/cockpit/autopilot/heading_mag", 359.0f, 3, 2.0f},
        {ENCODER_HDG, 1, "sim/cockpit/autopilot/heading_mag", 0.0f, -1, 359.0f},
        {ENCODER_RA, 0, "sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot", 99995.0f, 1, 100000.0f},
        {ENCODER_RA, 1, "sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_copilot", 5.0f, -1, 0.0f},
        {ENCODER_ADF, 1, "sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_copilot", 358.6f, 2, 1.0f},
        {ENCODER_DG, 0, "sim/cockpit/gyros/dg_drift_vac_deg", 10.0f, -4, 6.0f},
        {ENCODER_DG, 1, "sim/cockpit/gyros/dg_drift_vac2_deg", 10.0f, 4, 14.0f},
        {ENCODER_CRS, 0, "sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot", 90.0f, 5, 95.0f},
        {ENCODER_CRS_DG, 1, "sim/cockpit/gyros/dg_drift_vac2_deg", 20.0f, -2, 18.0f},
        {ENCODER_OBS_1, 0, "sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 1.0f, -2, 359.0f},
        {ENCODER_OBS_2, 1, "sim/cockpit2/radios/actuators/nav2_obs_deg_mag_copilot", 100.4f, 1, 101.0f},
        {ENCODER_ALT, 1, "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_copilot", 29.92f, -2, 29.90f},
        {ENCODER_ALT, 0, "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 39.99f, 3, 40.0f},
        {ENCODER_ATTITUDE_REFERENCE, 0, "sim/cockpit/misc/ah_adjust", 4.6f, -1, 4.0f},
        {ENCODER_ATTITUDE_REFERENCE, 1, "sim/cockpit/misc/ah_adjust2", -4.4f, -3, -5.0f},
    };
    // The panel is built from the same table with zero detents, so a row added to the cases brings
    // its own knob along and the turns come later through inject.
    std::vector<PanelItem> items;
    for (const Case& c : cases) items.push_back(encoderTurn(c.encoder, 0, c.selector));
    sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 0);  // the attitude reference is free
    EmulatedPanel& panel = startCockpit(items);
    // The starting value is set right before its turn, after the cockpit has started. That keeps
    // the rows independent although some share a dataref, such as heading_mag or
    // dg_drift_vac2_deg, and although startup itself may round a gauge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataref);
        sim.datarefs.setFloat(c.dataref, c.before);
        inject(panel, encoderTurn(c.encoder, c.detents, c.selector));
        runPasses(1);
        EXPECT_FLOAT_EQ(value(c.dataref), c.after);
    }
    // The table names heading_mag alone. The second heading row is the last to turn that knob, so
    // its 359 must also stand in heading_mag2 when the loop is over.
    EXPECT_FLOAT_EQ(value("sim/cockpit/autopilot/heading_mag2"), 359.0f) << "both headings follow";
}

TEST_F(GaugeKnobsTest, KnobsActOnlyOnChangeOrOnARefreshPass) {
    // Both values are set before the cockpit starts, because the refresh at startup is what this
    // part observes: 360 must not be folded to 0, while 45.4 must come out as 45.
    sim.datarefs.setFloat("sim/cockpit/autopilot/heading_mag", 360.0f);
    sim.datarefs.setFloat("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 45.4f);
    startCockpit({encoderTurn(ENCODER_HDG, 0), encoderTurn(ENCODER_OBS_1, 0)});
    EXPECT_FLOAT_EQ(value("sim/cockpit/autopilot/heading_mag"), 360.0f) << "360 stays until turned";
    EXPECT_FLOAT_EQ(value("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot"), 45.0f) << "the refresh rounds";
    // The startup refresh has written already, so the write record is emptied before the quiet
    // passes are counted.
    sim.datarefs.forgetPluginWrites();
    // The fraction is put back on purpose. A plug-in that kept rounding without a turn would write
    // 45 again in one of the three passes and fail the count.
    sim.datarefs.setFloat("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 45.4f);
    runPasses(3);
    EXPECT_EQ(writesOf("sim/cockpit/autopilot/heading_mag"), 0);
    EXPECT_EQ(writesOf("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot"), 0);
}

TEST_F(GaugeKnobsTest, TheRadioAltimeterAndAdfKnobStepsBothGaugesAndTheCourseKnobFollowsTheHsi) {
    sim.datarefs.setFloat("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot", 200.0f);
    sim.datarefs.setFloat("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_pilot", 359.0f);
    // With has_hsi set, the shared course and gyro encoder steps the HSI course. The table test
    // above does not set it and sees the same encoder step the directional gyro.
    sim.datarefs.setInt("sim/aircraft/overflow/has_hsi", 1);
    sim.datarefs.setFloat("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot", 10.0f);
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_ADF_RA, 0), encoderTurn(ENCODER_CRS_DG, 0)});
    // One encoder moves two gauges with different rules by the same two detents: the altimeter bug
    // goes 200 + 2 * 10 = 220, and the ADF card goes 359 + 2 = 361, which wraps to 1.
    inject(panel, encoderTurn(ENCODER_ADF_RA, 2));
    inject(panel, encoderTurn(ENCODER_CRS_DG, 3));
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot"), 220.0f);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_pilot"), 1.0f);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot"), 13.0f);
}

TEST_F(GaugeKnobsTest, TheAttitudeReferenceStopsAtFiveAndIsLockedByAFlightDirector) {
    sim.datarefs.setInt("sim/aircraft/view/acf_has_SC_fd", 0);
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_ATTITUDE_REFERENCE, 0)});
    // The gauge is placed exactly on its upper stop after startup, so one more detent up has
    // nowhere to go. The test counts writes, because a repeated write of 5 would leave the value
    // looking right.
    sim.datarefs.setFloat("sim/cockpit/misc/ah_adjust", 5.0f);
    sim.datarefs.forgetPluginWrites();
    inject(panel, encoderTurn(ENCODER_ATTITUDE_REFERENCE, 1));
    runPasses(1);
    EXPECT_EQ(writesOf("sim/cockpit/misc/ah_adjust"), 0) << "at the stop nothing is written";

    // The lock is set in the pass's own state, in mid-run, while the dataref given before startup
    // still says there is no flight director.
    pass->state.outputs.autopilot.flightDirectorPresent = 1;
    inject(panel, encoderTurn(ENCODER_ATTITUDE_REFERENCE, -2));
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit/misc/ah_adjust"), 5.0f) << "locked by the flight director";
    // No new turn is injected after the menu choice. The -2 from the locked pass is what moves the
    // gauge once it is free: 5 - 2 = 3.
    menus.chooseSingleValue(SingleMenu::AiReference, 1);
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit/misc/ah_adjust"), 3.0f) << "the menu frees it";
}

TEST_F(GaugeKnobsTest, TheAirspeedKnobIsACalibrationKnobOrTheSelectedSpeedInWholeKnots) {
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_AIRSPEED, 0, 0), encoderTurn(ENCODER_AIRSPEED, 0, 1)});
    // With this menu value the knob turns a calibration entry chosen by the selector and wrapped
    // like a heading: entry 1 goes from 0 by -2 to 358.
    menus.chooseSingleValue(SingleMenu::AirspeedKnob, 1);
    inject(panel, encoderTurn(ENCODER_AIRSPEED, -2, 1));
    runPasses(1);
    const auto calibration = sim.datarefs.getIntArray("AXO/cockpit/gauges/airspeed_indicator/calibration_knob");
    EXPECT_EQ(calibration[1], 358);

    // With the other menu value both selectors work on one shared speed, so a pass on which both
    // are turned needs a winner.
    menus.chooseSingleValue(SingleMenu::AirspeedKnob, 0);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/airspeed_dial_kts_mach", 120.6f);
    sim.datarefs.setInt("sim/cockpit2/autopilot/airspeed_is_mach", 1);
    sim.datarefs.forgetPluginWrites();
    // Selector 1 asks for 4 up and selector 0 for 1 down in the same pass. The result of 120 from
    // 120.6 shows the single step down, rounded to whole knots, with nothing of the 4 added.
    inject(panel, encoderTurn(ENCODER_AIRSPEED, 4, 1));
    inject(panel, encoderTurn(ENCODER_AIRSPEED, -1, 0));
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/autopilot/airspeed_dial_kts_mach"), 120.0f) << "selector 0 wins";
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/autopilot/airspeed_is_mach"), 1);
    // The final value of 1 alone would not show that the unit was switched. Two writes do: one to
    // leave Mach for the step and one to return to it.
    EXPECT_EQ(writesOf("sim/cockpit2/autopilot/airspeed_is_mach"), 2) << "knots while stepping, Mach again";
}

TEST_F(GaugeKnobsTest, TheStandardDayPressBeatsTheKnobAndHeadingSyncTakesTheMagneticHeading) {
    sim.datarefs.setFloat("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 29.92f);
    sim.datarefs.setFloat("sim/flightmodel/position/magpsi", 123.4f);
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_ALT, 0), switchItem(BUTTON_STANDARD_DAY, 0),
                                      encoderTurn(ENCODER_HDG, 0), switchItem(BUTTON_HDG_SYNC, 0, 1)});
    // One fast detent counts as five steps here: 29.92 + 5 * 0.01 = 29.97.
    turnFast(panel, ENCODER_ALT, 1);
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"), 29.97f);
    // Turn and press reach the same pass. The knob alone would give 29.97 + 0.03 = 30.00, so
    // ending at 29.92 shows that the press has the last word.
    inject(panel, encoderTurn(ENCODER_ALT, 3));
    press(panel, BUTTON_STANDARD_DAY);
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"), 29.92f);

    // The sync button sits on selector 1 and the turn is on selector 0, yet the button wins for
    // both headings. The fraction of 123.4 is kept, unlike after a knob turn, which ends on whole
    // degrees.
    inject(panel, encoderTurn(ENCODER_HDG, 5));
    press(panel, BUTTON_HDG_SYNC, 1);
    runPasses(1);
    EXPECT_FLOAT_EQ(value("sim/cockpit/autopilot/heading_mag"), 123.4f);
    EXPECT_FLOAT_EQ(value("sim/cockpit/autopilot/heading_mag2"), 123.4f);
}

TEST_F(GaugeKnobsTest, TheCourseSourceCyclesAndTheSelectorFollowsItsSetting) {
    EmulatedPanel& panel = startCockpit({switchItem(BUTTON_CRS_NAV_SOURCE_CYCLE, 0), switchItem(SWITCH_CRS_NAV_SOURCE_SELECTOR, 0, 0),
                                      switchItem(SWITCH_CRS_NAV_SOURCE_SELECTOR, 0, 1)});
    // The cycle runs 0, 1, 2 and back to 0. Values outside it, such as 5 and -1, restart at 0
    // instead of being counted on from.
    const std::pair<int, int> cycle[] = {{0, 1}, {1, 2}, {2, 0}, {5, 0}, {-1, 0}};
    for (const auto& [from, to] : cycle) {
        sim.datarefs.setInt("sim/cockpit2/radios/actuators/HSI_source_select_pilot", from);
        press(panel, BUTTON_CRS_NAV_SOURCE_CYCLE);
        runPasses(1);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/HSI_source_select_pilot"), to) << from;
    }
    // The copilot's setting redirects that side's selector into the plug-in's own dataref, so the
    // copilot's HSI source must stay at 0, while the pilot's selector still writes the HSI source
    // directly.
    settings.copilotCrsSelector = 1;
    inject(panel, switchItem(SWITCH_CRS_NAV_SOURCE_SELECTOR, 2, 0));
    inject(panel, switchItem(SWITCH_CRS_NAV_SOURCE_SELECTOR, 1, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/HSI_source_select_pilot"), 2);
    EXPECT_EQ(sim.datarefs.getInt("AXO/avionics/gauges/crs_selector_copilot"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/HSI_source_select_copilot"), 0);
}

TEST_F(GaugeKnobsTest, WithACourseSelectorTheCourseKnobDrivesTheCourseArray) {
    settings.pilotCrsSelector = 1;
    sim.datarefs.setFloat("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_copilot", 50.0f);
    EmulatedPanel& panel = startCockpit({encoderTurn(ENCODER_CRS, 0, 0), encoderTurn(ENCODER_CRS, 0, 1)});
    // The test sets the pilot's setting but turns the knob on selector 1. The turn lands in entry
    // 1 of the course array and the copilot's HSI course stays at 50.
    inject(panel, encoderTurn(ENCODER_CRS, 3, 1));
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/gauges/crs_knob_value")[1], 3);
    EXPECT_FLOAT_EQ(value("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_copilot"), 50.0f);
}

// A switch at ADF and a press on the same pass leave the needle on VOR.
TEST_F(GaugeKnobsTest, RmiNeedlesFollowTheirSwitchAndTheButtonInvertsThem) {
    EmulatedPanel& panel = startCockpit({switchItem(SWITCH_RMI_1, 0, 0), switchItem(BUTTON_RMI_1, 0, 0),
                                      switchItem(BUTTON_RMI_2, 0, 1)});
    // The switch is applied first and the press then inverts it, so ADF becomes VOR again within
    // one pass. The second needle on selector 1 has a press alone and goes from VOR to ADF.
    inject(panel, switchItem(SWITCH_RMI_1, 1, 0));
    press(panel, BUTTON_RMI_1, 0);
    press(panel, BUTTON_RMI_2, 1);
    runPasses(1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/RMI_left_use_adf_pilot"), 0);
    // The EFIS selection has to agree with the needle: 2 goes with VOR and 0 with ADF.
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/EFIS/EFIS_1_selection_pilot"), 2);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/RMI_right_use_adf_copilot"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/EFIS/EFIS_2_selection_copilot"), 0);
    // The remembered state holds four needles, and the last entry is needle 2 on selector 1, the
    // one left on ADF.
    EXPECT_THAT(pass->state.gaugeKnobs.rmiAdf, ElementsAre(0, 0, 0, 1));
}

TEST_F(GaugeKnobsTest, TheRoseOrArcButtonTogglesBothHsiModes) {
    sim.datarefs.setInt("sim/cockpit2/switches/HSI_is_arc", 0);
    EmulatedPanel& panel = startCockpit({switchItem(BUTTON_HSI_SELECT_ROSE_ARC, 0)});
    for (const int expected : {1, 0}) {
        press(panel, BUTTON_HSI_SELECT_ROSE_ARC);
        // Two passes follow a press, so a press that counted twice would flip the mode back and
        // fail. The second round checks the way back to 0.
        runPasses(2);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/switches/HSI_is_arc"), expected);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/EFIS/map_mode_is_HSI"), expected);
    }
}

}  // namespace
}  // namespace axo
