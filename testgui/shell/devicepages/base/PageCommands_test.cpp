/*
 * Checks the shared command actions by clicking controls on a page built for the purpose and
 * comparing the library calls, the stored state and the painted text and colour. The fixture makes
 * that page, a plain DevicePage over the table and controls below, for the one device it starts
 * with. A row's box takes clicks only once the panel is known to carry its output, so most tests
 * first mark an item as supported and then call deviceReported. Items and views are global and
 * outlast a test, so a test reads their state or puts it back.
 */
#include "testgui/shell/devicepages/base/PageCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/base/TextFormat.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/base/DevicePage.h"
#include "testgui/shell/testsupport/DevicePageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using enum PageEvents;
using gui::ControlEvent;
using gui::ControlKind;

constexpr int kShapesDialog = 133;  // the page product 0xD012 gets

constexpr ToggleLook kBatteryLook{1702, "Sby TEST", yellow, "Sby Batt", offGrey};

// One row per shape, as a page declares its table.
constexpr PageCommand kShapeCommands[] = {
    {1067, ClickAndDouble, gearLightCycling(1)},
    {1311, Click, gearLightAutoTest()},
    {1928, Click, clockToggle()},
    {1611, ClickAndDouble, annunciatorToggle(0, ANN_MAST_CAUT)},
    {1238, ClickAndDouble, indicatorCycling(indicatorAutopilotHdg)},
    {2007, ClickAndDouble, breakerToggle(cbPfd)},
    {2953, Click, lampTest()},
    {1702, ClickAndDouble, supportedToggle(SupportQuery::Indicator, 0, INDICATOR_STANDBY_BATTERY, &kBatteryLook)},
};

// 1083 and 1084 have no row of their own; they are the other two gear lamps, painted together with
// 1067.
constexpr gui::ControlSpec kShapeControls[] = {
    {1067, ControlKind::Lamp}, {1083, ControlKind::Lamp}, {1084, ControlKind::Lamp},
    {1311, ControlKind::Button, "Auto"}, {1928, ControlKind::Lamp, "Clock"}, {1611, ControlKind::Lamp},
    {1238, ControlKind::Lamp}, {2007, ControlKind::Lamp},
    {2953, ControlKind::Label, "LAMP TEST OFF"}, {1702, ControlKind::Lamp, "Sby Batt"},
};

class ShapesTest : public DevicePageTest {
protected:
    void SetUp() override {
        startWith({0xD012}, [this](int dialogId) -> std::unique_ptr<CAXODialog> {
            // Other dialog ids get no page from this maker, so the tests see the shapes page
            // alone.
            if (dialogId != kShapesDialog) return nullptr;
            return std::make_unique<DevicePage>(gui::DialogSpec{dialogId, "shapes", kShapeControls},
                                                dialog->pageServices(), kShapeCommands);
        });
    }
    gui::RecordingWindow& shapes() { return page(kShapesDialog); }
};

TEST_F(ShapesTest, GearLightsCycleAndTheAutoTestRunsOnThePagesTimedTest) {
    // Both selectors are set because DevicePage looks for the gear lamps on 0 and 1; still, one
    // click makes a single library call.
    for (std::uint8_t selector : {0, 1}) vormel.setSupported(CLASS_INDICATOR, selector, INDICATOR_LANDING_GEAR_STATUS);
    manager().deviceReported(0);  // the panel's report announces its gear lamps
    const std::vector<std::string> cycled = clicked(kShapesDialog, 1067, ControlEvent::DoubleClicked);
    EXPECT_NE(outputs.gearLightsLeg1, 0);
    // The call takes leg 2, leg 3 and then leg 1, not the legs in number order.
    EXPECT_THAT(cycled, ElementsAre(formatText("SetLandingGearIndicators(%d, %d, %d)", outputs.gearLightsLeg2,
                                               outputs.gearLightsLeg3, outputs.gearLightsLeg1)));
    EXPECT_TRUE(shapes().control(1067)->painted);

    auto& page = dynamic_cast<DevicePage&>(*manager().pageAt(0));
    std::chrono::steady_clock::time_point now{};
    // The sequence reads now by reference, so the loop below moves its time without waiting. One
    // second covers the 1000 ms start pause as well as each 600 ms step, so a pause is due
    // whenever the timer fires.
    page.timedTest().sequence().setClock([&] { return now; });
    clicked(kShapesDialog, 1311);
    ASSERT_TRUE(page.timedTest().running());
    EXPECT_EQ(shapes().control(1311)->text, TimedTest::kStopCaption);
    while (page.timedTest().running()) {
        now += std::chrono::seconds(1);
        // The timer id is asked for on each pass, and the assertion ends the loop if no timer is
        // there to fire, which would otherwise spin forever.
        ASSERT_TRUE(toolkit.fireTimer(page.timedTest().sequence().timerId()));
    }
    EXPECT_EQ(shapes().control(1311)->text, "Auto");
    // The test darkens the legs first, so the earlier click on leg 1 does not count. Five steps
    // from 0 leave 1, 4 and 16, a different value for each leg, which would show a mix-up.
    EXPECT_EQ(outputs.gearLightsLeg1, 1);
    EXPECT_EQ(outputs.gearLightsLeg2, 4);
    EXPECT_EQ(outputs.gearLightsLeg3, 16);
}

TEST_F(ShapesTest, ClockAnnunciatorAndIndicatorToggleAndRepaint) {
    vormel.setSupported(CLASS_ACTUATOR, 0, ACTUATOR_CLOCK);
    manager().deviceReported(0);
    // The first click sends 0 and the caption reads OFF, so the clock stood on before it.
    EXPECT_THAT(clicked(kShapesDialog, 1928), ElementsAre("SetActuator(0, 14, 0)"));
    EXPECT_EQ(shownText(shapes(), 1928), "Clock OFF");

    // The panel's report announces the annunciator: its box takes clicks.
    vormel.setSupported(CLASS_ANNUNCIATOR, 0, ANN_MAST_CAUT);
    manager().deviceReported(0);
    EXPECT_THAT(clicked(kShapesDialog, 1611), ElementsAre("TurnOnAnnunciator(0, 10)"));
    EXPECT_TRUE(outputs.b200AnnFlags.isLit(1611));
    EXPECT_EQ(shownColour(shapes(), 1611), orange);
    EXPECT_THAT(clicked(kShapesDialog, 1611, ControlEvent::DoubleClicked), ElementsAre("TurnOffAnnunciator(0, 10)"));

    vormel.setSupported(CLASS_INDICATOR, 0, INDICATOR_AUTOPILOT_HDG);
    manager().deviceReported(0);
    // The expected state is worked out from the item's present one, since the global item may have
    // been moved by another test: 0 gives 1 and orange, 1 gives 0 and offGrey.
    const int next = (indicatorAutopilotHdg.getState() + 1) % 2;
    EXPECT_THAT(clicked(kShapesDialog, 1238),
                ElementsAre(formatText("SetIndicator(0, %d, %d)", INDICATOR_AUTOPILOT_HDG, next)));
    EXPECT_EQ(shownColour(shapes(), 1238), next ? orange : offGrey);
}

TEST_F(ShapesTest, BreakerToggleTripsAResetBreakerAndRepaintsItsView) {
    GuiControlView* view = boundViewOf(cbPfd, 2007);
    ASSERT_NE(view, nullptr);
    // The breaker is put at 0, its reset state, on selector 0, so the toggle has to send a trip.
    vormel.setBreaker(0, CB_PFD, 0);
    EXPECT_THAT(clicked(kShapesDialog, 2007), ElementsAre(formatText("TripCircuitBreaker(0, %d)", CB_PFD)));
    // The lamp's view is its breaker's: it shows the command just sent.
    EXPECT_EQ(shownText(shapes(), 2007), "Trip");
    EXPECT_EQ(shownColour(shapes(), 2007), orange);
    view->selectInput(0);  // back at rest for later tests
}

TEST_F(ShapesTest, LampTestFlipsOneProgramWideFlag) {
    EXPECT_THAT(clicked(kShapesDialog, 2953), ElementsAre("SetMetadata(32, 1)"));
    // The trailing space is part of the caption and makes it as long as "LAMP TEST OFF", 13
    // characters.
    EXPECT_EQ(shownText(shapes(), 2953), "LAMP TEST ON ");
    EXPECT_EQ(dialog->pageServices().state.lampTestOn, 1);
    // The second click also leaves the shared flag at 0 again.
    EXPECT_THAT(clicked(kShapesDialog, 2953), ElementsAre("SetMetadata(32, 0)"));
    EXPECT_EQ(shownText(shapes(), 2953), "LAMP TEST OFF");
}

TEST_F(ShapesTest, SupportedToggleDoesNothingWithoutTheItem) {
    // No panel carries the lamp yet, so neither a command nor a paint may follow the click.
    EXPECT_THAT(clicked(kShapesDialog, 1702), ::testing::IsEmpty());
    EXPECT_EQ(shownText(shapes(), 1702), "Sby Batt");
    EXPECT_FALSE(shapes().control(1702)->painted);

    EXPECT_FALSE(shapes().isEnabled(1702));
    vormel.setSupported(CLASS_INDICATOR, 0, INDICATOR_STANDBY_BATTERY);
    manager().deviceReported(0);  // the panel's report now announces the lamp
    // This also shows that the ignored click left the toggle's byte at 0: had it flipped, this
    // click would send TurnOffIndicator.
    EXPECT_THAT(clicked(kShapesDialog, 1702), ElementsAre("TurnOnIndicator(0, 78)"));
    EXPECT_EQ(shownText(shapes(), 1702), "Sby TEST");
    EXPECT_EQ(shownColour(shapes(), 1702), yellow);
    EXPECT_THAT(clicked(kShapesDialog, 1702, ControlEvent::DoubleClicked), ElementsAre("TurnOffIndicator(0, 78)"));
    EXPECT_EQ(shownText(shapes(), 1702), "Sby Batt");
    EXPECT_EQ(shownColour(shapes(), 1702), offGrey);
}

}  // namespace
}  // namespace axo::testgui
