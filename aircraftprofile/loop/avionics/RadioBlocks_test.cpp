// The COM/NAV heads on an emulated board: tuning with both channel
// spacings, the radial mode, the swaps, the power button and a pulled
// breaker switching a radio off and blanking its display once.

#include "aircraftprofile/testsupport/AvionicsScenario.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "testing/OutputsLeftOn.h"

#include <gmock/gmock.h>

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
    // The rows carry no start value: each one steps from the result of the row before, beginning
    // at 11800, so their order matters.
    struct Row {
        bool is50kHz;
        std::uint16_t knob;
        std::int8_t detents;
        std::int32_t expected;
    };
    // With the fine spacing, steps run 00, 02, 05, 07 in the last two digits. Four steps down from
    // 11807 pass 11805, 11802 and 11800 and wrap to 11897, with 118 kept. Coarse down from 118
    // wraps to 136. With 50 kHz spacing, one step up from 13697 wraps to 13600, and one down gives
    // 13695.
    const Row rows[] = {
        {false, ENCODER_COM1_FINE_FREQUENCY, 1, 11802},   {false, ENCODER_COM1_FINE_FREQUENCY, 2, 11807},
        {false, ENCODER_COM1_FINE_FREQUENCY, -4, 11897},  {false, ENCODER_COM1_COARSE_FREQUENCY, -1, 13697},
        {true, ENCODER_COM1_FINE_FREQUENCY, 1, 13600},    {true, ENCODER_COM1_FINE_FREQUENCY, -1, 13695},
        {true, ENCODER_COM1_COARSE_FREQUENCY, 1, 11895},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Switches the spacing between passes, so the change itself must not alter the standby
        // frequency beyond the step taken.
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
    // Two fine steps from 10800 pass 10802 and reach 10805, and it is the standby that moves while
    // radial mode is off.
    EXPECT_EQ(intRef(kNav1Standby), 10805);
    press(BUTTON_NAV1_RADIAL);
    runPasses(1);
    // The turn and the swap press arrive in the same pass. The turn must tune the active frequency
    // from 11010 to 11110, and the swap must send no command.
    turn(ENCODER_NAV1_COARSE_FREQUENCY, 1);
    press(BUTTON_NAV1_ACTIVE_STANDBY);
    runPasses(1);
    EXPECT_EQ(intRef(kNav1Active), 11110);
    EXPECT_EQ(processed("sim/radios/nav1_standy_flip", XPLM_COMMAND_BEGIN), 0);
    // NAV1's radial mode must not lock the COM1 swap on the same head.
    press(BUTTON_COM1_ACTIVE_STANDBY);
    runPasses(1);
    EXPECT_EQ(processed("sim/radios/com1_standy_flip", XPLM_COMMAND_BEGIN), 1);
}

TEST_F(RadioBlocksTest, PowerButtonAndBreakerSwitchTheRadioOffAndBlankItOnce) {
    startRadios();
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 1);
    // The start may have blanked the group already, so blanks are counted from here.
    const int blanksBefore = blanksOf(kGroupCom1);
    pullBreaker(CB_COM_1);
    runPasses(3);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/nav1_power"), 1);  // NAV1 has its own breakers
    // Three passes without power must add exactly one blank; a second one would mean that the
    // blanked state was not remembered.
    EXPECT_EQ(blanksOf(kGroupCom1) - blanksBefore, 1);
    // Pushes the breaker back in. The head's switch was not touched, so COM1 must come back
    // without a button press.
    pullBreaker(CB_COM_1, false);
    runPasses(1);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 1);
    // Unlike the breaker, the button must take COM1 and NAV1 down together.
    press(BUTTON_COM1_ON);
    runPasses(2);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(intRef("sim/cockpit2/radios/actuators/nav1_power"), 0);
}

// Without avionics power the COM1 head and the preselector show no digits,
// not even after a knob turned: on a board that announces no group
// blanking and on a stack that blanks every group itself.
TEST_F(RadioBlocksTest, WithoutAvionicsPowerNoDisplayShowsDigits) {
    // The displays avionics bus 1 powers.
    const std::vector<OutputItem> displays = {
        {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_LEFT}, {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_RIGHT},
        {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT}, {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_VS}};
    PanelSpec stackSpec = panelSpec(0xD02F, {}, displays);
    // The stack announces blanking for groups 0 to 9, while the board below announces none, so the
    // two ways of clearing digits are both covered.
    for (std::uint8_t group = 0; group <= 9; ++group)
        stackSpec.firmwareRecords.push_back(demo::supportedAction(0, METADATA_BLANK_DEVICE, group));
    EmulatedPanel& stack = panels.add(stackSpec);
    // Nonzero values give the displays digits to show while they are powered.
    sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_frequency_hz", 12150);
    sim.datarefs.setFloat("sim/cockpit2/autopilot/altitude_dial_ft", 8000);
    EmulatedPanel& board = startBoard({breakerItem(CB_BUS_AVN_1, 0), encoderItem(ENCODER_ALT_PRESELECT_SET_ALT)}, displays);
    runPasses(2);
    // Proves first that digits do appear with power. Without this, the empty results at the end
    // could pass on displays that were never driven.
    for (EmulatedPanel* panel : {&board, &stack})
        ASSERT_THAT(displaysShowing(received(*panel)), ::testing::Not(::testing::IsEmpty())) << "powered, they show";
    pullBreaker(CB_BUS_AVN_1);
    runPasses(3);
    // Turning the preselector knob without power must not bring its digits back.
    turn(ENCODER_ALT_PRESELECT_SET_ALT, 1);
    runPasses(2);
    EXPECT_THAT(displaysShowing(received(board)), ::testing::IsEmpty()) << "the board";
    EXPECT_THAT(displaysShowing(received(stack)), ::testing::IsEmpty()) << "the stack";
}

}  // namespace
}  // namespace axo::testing
