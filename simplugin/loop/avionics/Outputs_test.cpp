// Display, lamp and alert outputs: digits, the preselector displays, the
// altitude alerter, the autopilot disconnect and self-test, item banks.

#include "simplugin/loop/avionics/AlertOutputs.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"

#include "simplugin/testsupport/FlightPassScenario.h"
#include "simplugin/testsupport/PanelProductIds.h"
#include "simplugin/catalogue/BoundBindings.h"

#include <gmock/gmock.h>

#include <set>

namespace axo {
namespace {

using testing::EmulatedPanel;
using testing::FlightPassScenario;
using testing::OutputItem;
using testing::switchItem;

using testing::kMainAvionics;

TEST(DigitCount, CountsTheDigitsOfTheDisplays) {
    const std::pair<std::int32_t, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3},
                                                  {1000, 4}, {9999, 4}, {10000, 5}, {-5, 1}};
    for (const auto& [number, digits] : cases) EXPECT_EQ(digitCount(number), digits) << number;
}

TEST(EncoderBank, WrapsIntoItsModuloFromItsBase) {
    EXPECT_EQ(wrapEncoderValue(360, 1, 360, 1), 1);
    EXPECT_EQ(wrapEncoderValue(1, -1, 360, 1), 360);
    EXPECT_EQ(wrapEncoderValue(10, -25, 360, 1), 345);
    EXPECT_EQ(wrapEncoderValue(0, 725, 360, 0), 5);
}

class OutputsTest : public FlightPassScenario {
protected:
    EmulatedPanel& startWith(std::vector<OutputItem> outputs, std::vector<testing::PanelItem> items = {}) {
        return startWithPanel(kMainAvionics, std::move(items), outputs);
    }
    int commandsFor(EmulatedPanel& panel, std::uint8_t itemClass, std::uint16_t item) {
        return static_cast<int>(receivedFor(panel, itemClass, item).size());
    }
};

TEST_F(OutputsTest, ThePreselectorDisplaysSendOnlyWhatChangedAndShowZeroWithThreeDigits) {
    EmulatedPanel& panel = startWith({{CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT},
                                      {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_VS},
                                      {CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO}});
    panel.clearCommands();
    showAltitudeSelectorDisplays(*pass, 5000, 0, 0);
    EXPECT_EQ(commandsFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT), 1);
    EXPECT_EQ(commandsFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_VS), 0);
    EXPECT_EQ(commandsFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO), 1);
    showAltitudeSelectorDisplays(*pass, 5000, 0, 0);
    EXPECT_EQ(received(panel).size(), 2u) << "unchanged values send nothing";
    showAltitudeSelectorDisplays(*pass, 5000, -700, 1);
    EXPECT_EQ(commandsFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_VS), 1);
    EXPECT_EQ(commandsFor(panel, CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO), 2);
    EXPECT_EQ(pass->state.outputs.altitudeSelector.lastVerticalSpeed, 700);
}

TEST_F(OutputsTest, TheAlerterLightsAtAThousandFeetAndAgainAtCaptureForTwentySevenPasses) {
    EmulatedPanel& panel = startWith({{CLASS_INDICATOR, INDICATOR_ALT_ALERT}});
    auto alertAt = [&](float indicated) {
        sim.datarefs.setFloat("sim/cockpit2/gauges/indicators/altitude_ft_pilot", indicated);
        updateAltitudeAlerter(*pass, 5000, 0, 0, true, false, 0);
        return pass->state.outputs.altitudeSelector.alertLamp;
    };
    EXPECT_EQ(alertAt(3000), 0);
    EXPECT_EQ(alertAt(4000), 1);
    EXPECT_EQ(alertAt(4701), 0);
    int litPasses = 0;
    while (alertAt(4975) && litPasses < 100) ++litPasses;
    EXPECT_EQ(litPasses, 27);
    const auto lamp = receivedFor(panel, CLASS_INDICATOR, INDICATOR_ALT_ALERT);
    EXPECT_EQ(lamp.size(), 4u) << "on, off, on, off: sent on changes only";
}

TEST_F(OutputsTest, TheDisconnectActsOnlyWhileNoOtherOwnerFliesTheAutopilot) {
    startWith({});
    struct Case {
        std::int32_t owner;
        bool engage;
        int result;
        int mode;            // autopilot_mode afterwards
        int navCommands;     // sim/autopilot/NAV once
    };
    const Case cases[] = {{0, true, 1, 1, 0}, {0, false, 0, 0, 1}, {1, false, 0, 2, 0}, {1, true, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "owner " << c.owner << " engage " << c.engage);
        sim.commands.clearProcessed();
        sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 2);
        pass->state.frame.autopilotOwner = c.owner;
        pass->state.handover.autopilotArmedModes = 0x1;
        EXPECT_EQ(autopilotDisconnect(*pass, c.engage, false), c.result);
        EXPECT_EQ(sim.datarefs.getInt("sim/cockpit/autopilot/autopilot_mode"), c.mode);
        EXPECT_EQ(processed("sim/autopilot/NAV", XPLM_COMMAND_BEGIN), c.navCommands);
    }
}

TEST_F(OutputsTest, TheSelfTestRunsItsStatesToTheEndAndUnpoweredReturnsOne) {
    EmulatedPanel& panel = startWith({{CLASS_INDICATOR, INDICATOR_AUTOPILOT_TRIM}, {CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP}},
                                     {switchItem(BUTTON_AP_TEST, 0)});
    pass->state.outputs.autopilot.powered = 1;
    inject(panel, switchItem(BUTTON_AP_TEST, 1));
    std::set<std::int32_t> seen;
    std::int32_t state = 1;
    for (int i = 0; i < 400 && state != kTestFinished; ++i) {
        state = runAutopilotTest(*pass, state);
        seen.insert(state);
    }
    EXPECT_EQ(state, kTestFinished);
    EXPECT_THAT(seen, ::testing::IsSupersetOf({2, 4, 5, 7}));
    pass->state.outputs.autopilot.powered = 0;
    EXPECT_EQ(runAutopilotTest(*pass, 4), 1);
}

}  // namespace
}  // namespace axo
