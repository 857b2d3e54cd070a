// The radio block on emulated panels: knob turns retune the standby
// frequencies, swaps flip, pulled breakers switch a radio off and blank its
// head once, transponder knobs step the code, the reply lamp follows the
// injected draws.

#include "simplugin/testsupport/CockpitScenario.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "democockpit/PanelRecords.h"
#include "simplugin/loop/avionics/PanelBlanking.h"
#include "simplugin/loop/avionics/RadioBlocks.h"

#include <deque>

namespace axo {
namespace {

using testing::breakerItem;
using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::PanelItem;
using testing::PanelSpec;
using testing::switchItem;

using testing::kMainAvionics;

using testing::encoderTurn;

// Each test starts the radios on one emulated panel, injects knob, button or breaker reports, runs
// passes and then reads the datarefs, the commands processed or the reports the panel received.
class RadioBlocksTest : public FlightPassScenario {
protected:
    // Puts the panel in a known state: knobs at rest, breakers in, transponder mode switch at 2.
    // The datarefs are seeded before `start()`, so the first pass already finds COM1 on 121.50
    // with 118.00 on standby. The reference returned points to the panel held by `panels`, since
    // the spec itself is moved away.
    EmulatedPanel& startRadios() {
        PanelSpec spec;
        spec.productId = kMainAvionics;
        spec.items = {encoderTurn(ENCODER_COM1_COARSE_FREQUENCY, 0), encoderTurn(ENCODER_COM1_FINE_FREQUENCY, 0),
             encoderTurn(ENCODER_NAV1_FINE_FREQUENCY, 0), switchItem(BUTTON_COM1_ACTIVE_STANDBY, 0),
             switchItem(BUTTON_NAV1_RADIAL, 0), breakerItem(CB_COM_1, 0), breakerItem(CB_XPNDR, 0),
             encoderTurn(ENCODER_TRANSPONDER_DIGIT_1, 0), encoderTurn(ENCODER_TRANSPONDER_DIGIT_4, 0),
             switchItem(SWITCH_TRANSPONDER_MODE, 2)};
        // The tests look for digits on the COM1 right display and for blank commands to the COM1
        // group, so the panel announces both as supported.
        demo::announce(spec, {demo::supportedItem(CLASS_DIGITAL_DISPLAY, 0, DIGITAL_DISPLAY_COM1_LEFT),
                              demo::supportedItem(CLASS_DIGITAL_DISPLAY, 0, DIGITAL_DISPLAY_COM1_RIGHT),
                              demo::supportedItem(CLASS_DIGITAL_DISPLAY, 0, DIGITAL_DISPLAY_TRANSPONDER),
                              demo::supportedItem(CLASS_INDICATOR, 0, INDICATOR_TRANSPONDER_IDENT),
                              demo::supportedAction(0, METADATA_BLANK_DEVICE, kGroupCom1)});
        EmulatedPanel& board = panels.add(std::move(spec));
        sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_frequency_hz", 12150);
        sim.datarefs.setInt("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", 11800);
        sim.datarefs.setInt("sim/cockpit/radios/transponder_mode", 2);
        start();
        runPasses(2);
        return board;
    }
    // Down and up are both injected before the caller runs a pass, so the press has to count
    // although the button is already released again.
    void press(EmulatedPanel& board, std::uint16_t button) {
        inject(board, switchItem(button, 1));
        inject(board, switchItem(button, 0));
    }
    std::int32_t standby() { return sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"); }
};

TEST_F(RadioBlocksTest, KnobTurnsRetuneTheStandbyAndTheSwapFlips) {
    EmulatedPanel& board = startRadios();
    struct Case {
        std::uint16_t knob;
        std::int8_t detents;
        std::int32_t expected;
    };
    // The cases build on each other, each starting from the standby the one before left. From
    // 11807, channel 3, four detents back give channel -1, which wraps to 39 and so 11897. From
    // 11997, two MHz down pass below 118 and wrap to 136, giving 13697.
    const Case cases[] = {
        {ENCODER_COM1_FINE_FREQUENCY, 1, 11802},  {ENCODER_COM1_FINE_FREQUENCY, 2, 11807},
        {ENCODER_COM1_FINE_FREQUENCY, -4, 11897}, {ENCODER_COM1_COARSE_FREQUENCY, 1, 11997},
        {ENCODER_COM1_COARSE_FREQUENCY, -2, 13697},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        inject(board, encoderTurn(c.knob, c.detents));
        runPasses(1);
        EXPECT_EQ(standby(), c.expected);
    }
    press(board, BUTTON_COM1_ACTIVE_STANDBY);
    runPasses(1);
    // The spelling "standy" is the simulator's own command name and has to stay, or the command is
    // not found.
    EXPECT_EQ(processed("sim/radios/com1_standy_flip", XPLM_COMMAND_BEGIN), 1);
    // Further passes without a new press must not flip again, so the count stays at 1.
    runPasses(3);
    EXPECT_EQ(processed("sim/radios/com1_standy_flip", XPLM_COMMAND_BEGIN), 1);
    const auto shown = receivedFor(board, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_RIGHT);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(digitNibbles(shown.back())[9], 7);  // 136.97 last shown
}

TEST_F(RadioBlocksTest, APulledComBreakerSwitchesComOneOffAndBlanksItsHeadOnce) {
    EmulatedPanel& board = startRadios();
    // Counts over all commands received so far, which is why the test takes a count first and
    // compares the difference.
    const auto blanks = [&] {
        auto commands = received(board);
        return std::count_if(commands.begin(), commands.end(), [](const HidCommand& c) {
            return testing::isMetadata(METADATA_BLANK_DEVICE)(c) && c.bytes[2] == 0;
        });
    };
    const auto before = blanks();
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 1);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/audio_selection_com1"), 1);
    inject(board, breakerItem(CB_COM_1, 1));
    // Four passes rather than one, so that a blank command repeated on each pass would show up as
    // a difference above 1.
    runPasses(4);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/audio_selection_com1"), 0);
    EXPECT_EQ(blanks() - before, 1);
    inject(board, encoderTurn(ENCODER_COM1_FINE_FREQUENCY, 1));
    runPasses(1);
    EXPECT_EQ(standby(), 11800);  // an unpowered radio does not tune
    // Pushing the breaker in must bring the power back without a press of the power button.
    inject(board, breakerItem(CB_COM_1, 0));
    runPasses(2);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit2/radios/actuators/com1_power"), 1);
}

TEST_F(RadioBlocksTest, TransponderKnobsStepOnceADetentAndBoundedPerPass) {
    EmulatedPanel& board = startRadios();
    inject(board, encoderTurn(ENCODER_TRANSPONDER_DIGIT_1, -2));
    runPasses(1);
    EXPECT_EQ(processed("sim/transponder/transponder_thousands_down", XPLM_COMMAND_BEGIN), 2);
    // A hundred detents in one report still send only 8 commands in the pass, which bounds the
    // work a fast knob can cause.
    inject(board, encoderTurn(ENCODER_TRANSPONDER_DIGIT_4, 100));
    runPasses(1);
    EXPECT_EQ(processed("sim/transponder/transponder_ones_up", XPLM_COMMAND_BEGIN), 8);
    inject(board, breakerItem(CB_XPNDR, 1));
    // The pulled breaker gets a pass of its own, so the radio is already off when the knob turns.
    runPasses(1);
    inject(board, encoderTurn(ENCODER_TRANSPONDER_DIGIT_1, 1));
    runPasses(1);
    EXPECT_EQ(processed("sim/transponder/transponder_thousands_up", XPLM_COMMAND_BEGIN), 0);
    EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/radios/transponder_mode"), 0);
}

TEST_F(RadioBlocksTest, TheReplyLampLightsForOnePassOnALuckyDrawAndHoldsOne) {
    EmulatedPanel& board = startRadios();
    // Six draws serve eight passes: passes 2 and 6 draw 0 and 2978 and light the lamp, and passes
    // 3 and 7 hold it without drawing.
    std::deque<int> draws = {32767, 0, 32767, 32767, 2978, 2979};
    pass->context.random = [&] {
        const int draw = draws.empty() ? 32767 : draws.front();
        // Once the list is used up, each further draw is 32767, which never lights the lamp.
        if (!draws.empty()) draws.pop_front();
        return draw;
    };
    received(board);
    board.clearCommands();
    std::vector<int> lamp;
    for (int i = 0; i < 8; ++i) {
        runPasses(1);
        lamp.push_back(pass->state.radios.transponder.identLamp);
    }
    // A lucky draw lights it and the next pass holds it without a draw;
    // 2978 is still lucky, 2979 is not.
    EXPECT_EQ(lamp, (std::vector<int>{0, 1, 1, 0, 0, 1, 1, 0}));
    // An empty list shows that all six draws were asked for; with the lamp sequence above, this
    // places the two passes that drew nothing.
    EXPECT_TRUE(draws.empty());
}

}  // namespace
}  // namespace axo
