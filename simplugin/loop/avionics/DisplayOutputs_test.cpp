// The radio and navigation-aid displays on a board that carries them: which
// display each routine writes, with how many digits and where the point
// stands; the ADF display's fallback; the switch and encoder banks.

#include "simplugin/loop/avionics/DisplayOutputs.h"

#include "hidcore/model/DigitalDisplayEncoding.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::OutputItem;
using testing::PanelItem;

using testing::kMainAvionics;
// Passed as the decimal argument for whole numbers such as a radial, an ADF frequency or a
// transponder code; the frequency cases pass 2 and the DME distance passes 1.
constexpr int kNoPoint = -1;

// One number a display is expected to receive. The fields are the arguments from which expectShown
// encodes a command, so a wrong digit count or point fails the test just as a wrong number does.
struct Shown {
    std::uint16_t display;
    std::int32_t number;
    int digits;
    int decimal;
};

// One row of the table test: the call label names the row in a failure trace, and show runs the
// routine and hands back its send result, which has to be 0.
struct DisplayCase {
    std::string call;
    std::function<int(VormelDevices&)> show;
    std::vector<Shown> expected;  // in the order sent
};

// Runs the display routines against one emulated board, so the checks look at the commands that
// reach the panel rather than at values inside the program.
class DisplayOutputsTest : public FlightPassScenario {
protected:
    // Builds a main avionics board with just the given displays and input items, then starts the
    // scenario. Call it once at the top of a test, before anything uses the devices.
    EmulatedPanel& startBoard(const std::vector<std::uint16_t>& displays, std::vector<PanelItem> items = {}) {
        std::vector<OutputItem> outputs;
        for (std::uint16_t display : displays) outputs.push_back({CLASS_DIGITAL_DISPLAY, display});
        EmulatedPanel& panel = panels.add(testing::panelSpec(kMainAvionics, std::move(items), outputs));
        start();
        awaitOpenPanelsReports();
        // Start-up may have sent commands of its own; dropping them leaves only what the routine
        // under test sends.
        panel.clearCommands();
        return panel;
    }
    // Checks number, order and content of the display commands received since the last
    // clearCommands. It does not clear them itself, so a test that calls it repeatedly must do so
    // in between.
    void expectShown(EmulatedPanel& panel, const std::vector<Shown>& expected) {
        std::vector<HidCommand> sent = received(panel);
        // Commands of other item classes do not count, so only display traffic has to match.
        std::erase_if(sent, [](const HidCommand& c) { return c.itemClass() != CLASS_DIGITAL_DISPLAY; });
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const Shown& e = expected[i];
            // The expected bytes come from the shared encoder, so this proves which arguments a
            // routine chose, not that the encoding itself is right.
            EXPECT_EQ(sent[i].bytes, digitalDisplayNumberCommand(0, e.display, e.number, e.digits, e.decimal, false).bytes)
                << "display " << e.display;
        }
    }
};

TEST_F(DisplayOutputsTest, EachRoutineWritesItsDisplaysWithTheirDigitsAndPoint) {
    // Every display in the table is on the one board, so a routine that wrote a wrong display
    // would show up as a mismatch.
    EmulatedPanel& panel = startBoard({DIGITAL_DISPLAY_COM1_LEFT, DIGITAL_DISPLAY_COM1_RIGHT, DIGITAL_DISPLAY_COM2_LEFT,
                                       DIGITAL_DISPLAY_COM2_RIGHT, DIGITAL_DISPLAY_NAV1_LEFT, DIGITAL_DISPLAY_NAV1_RIGHT,
                                       DIGITAL_DISPLAY_NAV2_LEFT, DIGITAL_DISPLAY_NAV2_RIGHT, DIGITAL_DISPLAY_DME_LEFT,
                                       DIGITAL_DISPLAY_DME_RIGHT, DIGITAL_DISPLAY_ADF_LEFT, DIGITAL_DISPLAY_ADF_RIGHT,
                                       DIGITAL_DISPLAY_TRANSPONDER});
    using D = VormelDevices;
    // Both NAV routines send the right display before the left, unlike COM. The combined DME value
    // is the first number times 100 plus the second, capped at 99: 123 and 17 give 12317, 140 and
    // 250 give 14099. Uncombined, the second number is dropped, so 11350 and 40 show 11350.
    const DisplayCase cases[] = {
        {"COM1", [](D& d) { return showCom1Frequencies(d, 11800, 12345); },
         {{DIGITAL_DISPLAY_COM1_LEFT, 11800, 5, 2}, {DIGITAL_DISPLAY_COM1_RIGHT, 12345, 5, 2}}},
        {"COM2", [](D& d) { return showCom2Frequencies(d, 13697, 12000); },
         {{DIGITAL_DISPLAY_COM2_LEFT, 13697, 5, 2}, {DIGITAL_DISPLAY_COM2_RIGHT, 12000, 5, 2}}},
        {"NAV1 frequencies", [](D& d) { return showNav1Frequencies(d, 11090, 10800, false); },
         {{DIGITAL_DISPLAY_NAV1_RIGHT, 10800, 5, 2}, {DIGITAL_DISPLAY_NAV1_LEFT, 11090, 5, 2}}},
        {"NAV1 radial", [](D& d) { return showNav1Frequencies(d, 11090, 270, true); },
         {{DIGITAL_DISPLAY_NAV1_RIGHT, 270, 3, kNoPoint}, {DIGITAL_DISPLAY_NAV1_LEFT, 11090, 5, 2}}},
        {"NAV2 radial", [](D& d) { return showNav2Frequencies(d, 11700, 45, true); },
         {{DIGITAL_DISPLAY_NAV2_RIGHT, 45, 3, kNoPoint}, {DIGITAL_DISPLAY_NAV2_LEFT, 11700, 5, 2}}},
        {"ADF active", [](D& d) { return showAdfFrequency(d, 350); }, {{DIGITAL_DISPLAY_ADF_LEFT, 350, 3, kNoPoint}}},
        {"ADF standby", [](D& d) { return showAdfRight(d, 1234, false); },
         {{DIGITAL_DISPLAY_ADF_RIGHT, 1234, 4, kNoPoint}}},
        {"ADF timer", [](D& d) { return showAdfRight(d, 75, true); }, {{DIGITAL_DISPLAY_ADF_RIGHT, 75, 5, kNoPoint}}},
        {"DME distance", [](D& d) { return showDmeDistance(d, 125); }, {{DIGITAL_DISPLAY_DME_LEFT, 125, 3, 1}}},
        {"DME speed and time", [](D& d) { return showDmeRight(d, 123, 17, true); },
         {{DIGITAL_DISPLAY_DME_RIGHT, 12317, 5, 2}}},
        {"DME time above 99", [](D& d) { return showDmeRight(d, 140, 250, true); },
         {{DIGITAL_DISPLAY_DME_RIGHT, 14099, 5, 2}}},
        {"DME frequency", [](D& d) { return showDmeRight(d, 11350, 40, false); },
         {{DIGITAL_DISPLAY_DME_RIGHT, 11350, 5, 2}}},
        {"transponder", [](D& d) { return showTransponderCode(d, 1200); },
         {{DIGITAL_DISPLAY_TRANSPONDER, 1200, 4, kNoPoint}}},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.show(*devices), 0);
        expectShown(panel, c.expected);
        // The rows share one panel; without this the next row would also count this row's
        // commands.
        panel.clearCommands();
    }
}

// The board carries only the five-digit ADF display, so the routine has to choose it by what is
// connected; 10250 needs all five digits.
TEST_F(DisplayOutputsTest, TheAdfFrequencyGoesToTheFiveDigitDisplayWhenNoDeviceHasTheOther) {
    EmulatedPanel& panel = startBoard({DIGITAL_DISPLAY_ADF_LEFT_5});
    EXPECT_EQ(showAdfFrequency(*devices, 10250), 0);
    expectShown(panel, {{DIGITAL_DISPLAY_ADF_LEFT_5, 10250, 5, kNoPoint}});
}

// Published banks: a switch bank writes all 20 entries when any selector
// changed (0 where none did); an encoder bank without a modulo writes the
// sum of the counts where a selector turned and 0 elsewhere, with a modulo
// it keeps the entries of selectors that did not turn.
TEST_F(DisplayOutputsTest, TheBanksWriteTheSelectorsThatChanged) {
    // Selectors 0 and 3 of the button bank start released. The coarse knob has selectors 0 and 2
    // but no 1, which leaves a gap inside the array written later.
    EmulatedPanel& panel = startBoard({}, {testing::switchItem(BUTTON_430_530_MENU, 0, 0),
                                           testing::switchItem(BUTTON_430_530_MENU, 0, 3),
                                           {CLASS_ENCODER, 0, ENCODER_430_530_COARSE_FREQUENCY, 0},
                                           {CLASS_ENCODER, 2, ENCODER_430_530_COARSE_FREQUENCY, 0},
                                           {CLASS_ENCODER, 0, ENCODER_AIRSPEED, 0},
                                           {CLASS_ENCODER, 1, ENCODER_AIRSPEED, 0}});
    // Reads the array back from the simulator's side and cuts or zero-pads it to count entries, so
    // a comparison can look at the leading entries alone.
    const auto published = [this](const char* name, std::size_t count) {
        std::vector<int> values = sim.datarefs.getIntArray(name);
        values.resize(count);
        return values;
    };
    SimDataIntArray& buttons = boundIntArray<"AXO/avionics/axo_430/buttons/menu">(*bindings);
    // Uses up the changes from the first report; otherwise the next read would still find them and
    // overwrite the marks.
    readSwitchBankToArray(*devices, BUTTON_430_530_MENU, buttons);  // the full report's positions
    // A bank write would put 0 for these released buttons, so surviving sevens prove that no write
    // took place.
    const std::int32_t before[3] = {7, 7, 7};
    buttons.setIntArray(before, 3);
    readSwitchBankToArray(*devices, BUTTON_430_530_MENU, buttons);
    EXPECT_THAT(published("AXO/avionics/axo_430/buttons/menu", 3), ::testing::ElementsAre(7, 7, 7))
        << "nothing changed, nothing written";
    inject(panel, testing::switchItem(BUTTON_430_530_MENU, 1, 3));
    readSwitchBankToArray(*devices, BUTTON_430_530_MENU, buttons);
    // Selector 3 alone went to 1, yet the whole bank is written: the sevens at 0 to 2 must turn to
    // 0 as well.
    std::vector<int> expected(kSwitchBankSelectors, 0);
    expected[3] = 1;
    EXPECT_EQ(published("AXO/avionics/axo_430/buttons/menu", kSwitchBankSelectors), expected);

    SimDataIntArray& knobs = boundIntArray<"AXO/avionics/axo_430/encoders/coarse_freq">(*bindings);
    const std::int32_t counts[3] = {4, 4, 4};
    knobs.setIntArray(counts, 3);
    inject(panel, {CLASS_ENCODER, 2, ENCODER_430_530_COARSE_FREQUENCY, 2});
    // Modulo 0 selects the plain sum: selector 2 goes from 4 to 4 + 2 = 6, while the fours of the
    // others are replaced by 0.
    applyEncoderBankToArray(*devices, ENCODER_430_530_COARSE_FREQUENCY, knobs, 3, 0, 0);
    EXPECT_THAT(published("AXO/avionics/axo_430/encoders/coarse_freq", 3), ::testing::ElementsAre(0, 0, 6));

    SimDataIntArray& calibration = boundIntArray<"AXO/cockpit/gauges/airspeed_indicator/calibration_knob">(*bindings);
    const std::int32_t settings[2] = {100, 200};
    calibration.setIntArray(settings, 2);
    inject(panel, {CLASS_ENCODER, 0, ENCODER_AIRSPEED, 3});
    // With modulo 360 and base 1 the pilot's entry becomes 100 + 3 = 103, still short of wrapping.
    applyEncoderBankToArray(*devices, ENCODER_AIRSPEED, calibration, 2, 360, 1);
    EXPECT_THAT(published("AXO/cockpit/gauges/airspeed_indicator/calibration_knob", 2),
                ::testing::ElementsAre(103, 200))
        << "the copilot's knob keeps its setting";
}

}  // namespace
}  // namespace axo
