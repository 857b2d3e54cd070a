// The COM/NAV heads on an emulated board: tuning with both channel
// spacings, the radial mode, the swaps, the power button and a pulled
// breaker switching a radio off and blanking its display once.

#include "aircraftprofile/testsupport/AvionicsScenario.h"
#include "simplugin/loop/avionics/PanelBlanking.h"

namespace axo::testing {
namespace {

const std::string kCom1Standby = "sim/cockpit2/radios/actuators/com1_standby_frequency_hz";
const std::string kNav1Active = "sim/cockpit2/radios/actuators/nav1_frequency_hz";
const std::string kNav1Standby = "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz";

class RadioBlocksTest : public AvionicsScenario {
protected:
    EmulatedPanel& startRadios() {
        sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_frequency_hz", 12150);
        sim.datarefs.setInt(kCom1Standby, 11800);
        sim.datarefs.setInt(kNav1Active, 11010);
        sim.datarefs.setInt(kNav1Standby, 10800);
        return startBoard({encoderItem(ENCODER_COM1_COARSE_FREQUENCY), encoderItem(ENCODER_COM1_FINE_FREQUENCY),
                           encoderItem(ENCODER_NAV1_COARSE_FREQUENCY), encoderItem(ENCODER_NAV1_FINE_FREQUENCY),
                           switchItem(BUTTON_COM1_ACTIVE_STANDBY, 0), switchItem(BUTTON_NAV1_ACTIVE_STANDBY, 0),
                           switchItem(BUTTON_NAV1_RADIAL, 0), switchItem(BUTTON_COM1_ON, 0), breakerItem(CB_COM_1, 0)},
                          {{CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_LEFT}, {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_RIGHT},
                           {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_NAV1_LEFT}, {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_NAV1_RIGHT}},
                          {kGroupCom1});
    }
};

TEST_F(RadioBlocksTest, KnobsStepTheStandbyInEitherSpacing) {
    startRadios();
    struct Row {
        bool is50kHz;
        std::uint16_t knob;
        std::int8_t detents;
        std::int32_t expected;
    };
    const Row rows[] = {
        {false, ENCODER_COM1_FINE_FREQUENCY, 1, 11802},   {false, ENCODER_COM1_FINE_FREQUENCY, 2, 11807},
        {false, ENCODER_COM1_FINE_FREQUENCY, -4, 11897},  {false, ENCODER_COM1_COARSE_FREQUENCY, -1, 13697},
        {true, ENCODER_COM1_FINE_FREQUENCY, 1, 13600},    {true, ENCODER_COM1_FINE_FREQUENCY, -1, 13695},
        {true, ENCODER_COM1_COARSE_FREQUENCY, 1, 11895},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        plugin->state().comIs50kHz = row.is50kHz;
        turn(row.knob, row.detents);
        runPasses(1);
        EXPECT_EQ(intRef(kCom1Standby), row.expected);
    }
}

TEST_F(RadioBlocksTest, TheRadialModeTunesTheActiveNavAndLocksTheSwap) {
    startRadios();
    turn(ENCODER_NAV1_FINE_FREQUENCY, 2);
    runPasses(1);
    EXPECT_EQ(intRef(kNav1Standby), 10805);
    press(BUTTON_NAV1_RADIAL);
    runPasses(1);
    turn(ENCODER_NAV1_COARSE_FREQUENCY, 1);
    press(BUTTON_NAV1_ACTIVE_STANDBY);
    runPasses(1);
    EXPECT_EQ(intRef(kNav1Active), 11110);
    EXPECT_EQ(processed("sim/radios/nav1_standy_flip", XPLM_COMMAND_BEGIN), 0);
    press(BUTTON_COM1_ACTIVE_STANDBY);
    runPasses(1);
    EXPECT_EQ(processed("sim/radios/com1_standy_flip", XPLM_COMMAND_BEGIN), 1);
}

TEST_F(RadioBlocksTest, PowerButtonAndBreakerSwitchTheRadioOffAndBlankItOnce) {
    startRadios();
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 1);
    const int blanksBefore = blanksOf(kGroupCom1);
    pullBreaker(CB_COM_1);
    runPasses(3);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/nav1_power"), 1);  // NAV1 has its own breakers
    EXPECT_EQ(blanksOf(kGroupCom1) - blanksBefore, 1);
    pullBreaker(CB_COM_1, false);
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 1);
    press(BUTTON_COM1_ON);
    runPasses(2);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/nav1_power"), 0);
}

}  // namespace
}  // namespace axo::testing
