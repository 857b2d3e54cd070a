// The GPS bezels on an emulated board: buttons and knobs command each
// unit, an owned unit leaves its controls to the outside program, and the
// raw controls reach the published arrays while they are asked for.

#include "aircraftprofile/testsupport/AvionicsScenario.h"

namespace axo::testing {
namespace {

// Builds an emulated board that carries just the controls these tests use, some on selector 0 and
// some on selector 1, so a command can be traced to the unit it belongs to.
class GpsBlocksTest : public AvionicsScenario {
protected:
    EmulatedPanel& startBezels() {
        return startBoard({switchItem(BUTTON_430_530_DIRECT_TO, 0), switchItem(BUTTON_430_530_DIRECT_TO, 0, 1),
                           switchItem(BUTTON_430_530_CLEAR, 0), switchItem(BUTTON_430_530_COM_FLIP, 0, 1),
                           encoderItem(ENCODER_430_530_COARSE_SELECT), encoderItem(ENCODER_430_530_FINE_SELECT, 1),
                           encoderItem(ENCODER_430_530_FINE_FREQUENCY), encoderItem(ENCODER_430_530_COM_VOLUME)});
    }
    // Counts begin phases since the scenario started, which gives one per command sent. The total
    // is cumulative, so a caller that wants one pass's share has to subtract an earlier count.
    int began(const std::string& name) { return processed(name, XPLM_COMMAND_BEGIN); }
};

TEST_F(GpsBlocksTest, ButtonsAndKnobsCommandEachUnit) {
    startBezels();
    // Holds before any control is touched, since an unowned unit 0 writes the power value by
    // itself.
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/gps_power"), 1);
    struct Row {
        std::uint16_t item;
        std::uint8_t selector;
        std::int8_t detents;  // 0: a press
        std::string command;
        int times;
    };
    // The detent sign selects the up or down command and its size the expected count: -2 on the
    // coarse knob means two chapter_dn commands.
    const Row rows[] = {
        {BUTTON_430_530_DIRECT_TO, 0, 0, "sim/GPS/g430n1_direct", 1},
        {BUTTON_430_530_DIRECT_TO, 1, 0, "sim/GPS/g430n2_direct", 1},
        {BUTTON_430_530_CLEAR, 0, 0, "sim/GPS/g430n1_clr", 1},
        {BUTTON_430_530_COM_FLIP, 1, 0, "sim/GPS/g430n2_com_ff", 1},
        {ENCODER_430_530_COARSE_SELECT, 0, 3, "sim/GPS/g430n1_chapter_up", 3},
        {ENCODER_430_530_COARSE_SELECT, 0, -2, "sim/GPS/g430n1_chapter_dn", 2},
        {ENCODER_430_530_FINE_SELECT, 1, -1, "sim/GPS/g430n2_page_dn", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        const int before = began(row.command);
        if (row.detents == 0) {
            press(row.item, row.selector);
        } else {
            turn(row.item, row.detents, row.selector);
        }
        runPasses(1);
        EXPECT_EQ(began(row.command) - before, row.times);
    }
}

TEST_F(GpsBlocksTest, TheFrequencyKnobTunesTheRadioTheUnitSelected) {
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 12000);
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", 11000);
    startBezels();
    // The selection array has not been set yet, and the expected result shows that unit 0 then
    // tunes COM: one fine detent moves 12000 to 12002.
    turn(ENCODER_430_530_FINE_FREQUENCY, 1);
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"), 12002);
    // Element 0 belongs to unit 0, so this moves its knob from COM to NAV while unit 1 stays on
    // COM.
    sim.datarefs.setIntArray("sim/cockpit/g430/g430_nav_com_sel", {1, 0});
    turn(ENCODER_430_530_FINE_FREQUENCY, 1);
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"), 11002);
}

TEST_F(GpsBlocksTest, AnOwnedBezelGoesToThePublishedArrays) {
    startBezels();
    // Owner value 1 takes unit 0's bezel but not its frequency controls, and unit 1 stays with the
    // simulator.
    sim.datarefs.setIntArray("AXO/avionics/axo_430/admin/axo_430_owner", {1, 0});
    sim.datarefs.setInt("AXO/avionics/axo_430/admin/update_hid_control_datarefs", 1);
    inject(board(), switchItem(BUTTON_430_530_DIRECT_TO, 1));
    turn(ENCODER_430_530_COARSE_SELECT, 2);
    // The volume knob is published without regard to the owner bits, so it would arrive even if
    // the bezel were not owned.
    turn(ENCODER_430_530_COM_VOLUME, -1);
    runPasses(1);
    // Zero since the start, not just in this pass: the press went to the array and never became a
    // command.
    EXPECT_EQ(began("sim/GPS/g430n1_direct"), 0);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/buttons/direct_to")[0], 1);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/encoders/coarse_select")[0], 2);
    EXPECT_EQ(sim.datarefs.getIntArray("AXO/avionics/axo_430/encoders/com_volume")[0], -1);
    EXPECT_EQ(began("sim/GPS/g430n1_chapter_up"), 0);
}

}  // namespace
}  // namespace axo::testing
