// The console and instrument pages on the recording layer with the model's
// routines on a scripted library: the factory's classes by dialog id, each
// command table's calls and paints, the timed monitor keys and gear-light
// test on the test's clock, the flaps and the jet console.

#include "testgui/shell/devicepages/consoles/ConsolePages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeindex>

#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/TimedPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using gui::ControlEvent;
using Calls = std::vector<std::string>;

constexpr int kConsoleIndicatorClass = 7;
constexpr int kClassAnalogDisplay = 11;
constexpr const char* kFlapLimits = "GetAnalogDisplayLimits(0, 1, 25)";

class InstrumentPageTest : public TimedPageTest {};

TEST_F(InstrumentPageTest, FactoryMakesEachClassForItsDialogIds) {
    startWith({});
    struct Case {
        int dialogId;
        std::type_index page;
    };
    const Case cases[] = {
        {129, typeid(CAvionicsULVODlg)}, {130, typeid(CUlvo8Dialog)},      {162, typeid(CUlvo8Dialog)},
        {131, typeid(CEngineStartDlg)},  {132, typeid(CMasterTurboDlg)},   {135, typeid(CAXO430Dialog)},
        {137, typeid(CAXO430Dialog)},    {167, typeid(CAXO430Dialog)},     {138, typeid(CParkingBrakeDlg)},
        {139, typeid(CLightsDlg)},       {182, typeid(CLightsDlg)},        {140, typeid(CFlapsDlg)},
        {141, typeid(CLdgGearDlg)},      {143, typeid(CIosDlg)},           {199, typeid(CIosDlg)},
        {144, typeid(CAXO1000Dlg)},      {145, typeid(CAXO1000Dlg)},       {146, typeid(CFuelSelectorDlg)},
        {156, typeid(CMfdPitchAndRollDlg)}, {157, typeid(CJetMasterPanelDlg)}, {163, typeid(CG1000SicDlg)},
        {164, typeid(CG1000SicDlg)},
    };
    for (const Case& c : cases) {
        expectPageClass(c.dialogId, c.page);
        EXPECT_EQ(makeDevicePage(c.dialogId, dialog->pageServices())->progressEntryCount(),
                  c.dialogId == 156 ? 2 : 0) << c.dialogId;
    }
}

// Each row: a product, the page it gets, a control and event, the calls.
TEST_F(InstrumentPageTest, CommandTablesSendTheirCalls) {
    startWith({0xD007, 0xD00A, 0xD006, 0xD005, 0xD004, 0xD013});
    struct Case {
        int dialogId;
        int controlId;
        ControlEvent event;
        Calls calls;
    };
    // The gear words go out as (leg 2, leg 3, leg 1); the clock starts on.
    const Case cases[] = {
        {141, 1067, ControlEvent::Clicked, {"SetLandingGearIndicators(0, 0, 512)"}},
        {141, 1083, ControlEvent::DoubleClicked, {"SetLandingGearIndicators(2048, 0, 512)"}},
        {141, 1084, ControlEvent::Clicked, {"SetLandingGearIndicators(2048, 8192, 512)"}},
        {138, 1928, ControlEvent::Clicked, {"SetActuator(0, 14, 0)"}},
        {138, 1928, ControlEvent::DoubleClicked, {"SetActuator(0, 14, 1)"}},
        {143, 1928, ControlEvent::DoubleClicked, {"SetActuator(0, 14, 0)"}},
        {182, 1928, ControlEvent::DoubleClicked, {}},
        {182, 1928, ControlEvent::Clicked, {"SetActuator(0, 14, 1)"}},
        // DN twice: 3, then 0; the flap lamps repaint with the gauge's limits, no gear light goes out.
        {140, 1089, ControlEvent::Clicked, {"SetIndicator(0, 68, 3)", kFlapLimits}},
        {140, 1089, ControlEvent::DoubleClicked, {"SetIndicator(0, 68, 0)", kFlapLimits}},
        {140, 1074, ControlEvent::Clicked, {"SetIndicator(0, 68, 1)", kFlapLimits}},
        {140, 1088, ControlEvent::Clicked, {"SetIndicator(0, 68, 2)", kFlapLimits}},
        {167, 1933, ControlEvent::DoubleClicked, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dialogId << " " << c.controlId);
        EXPECT_EQ(clicked(c.dialogId, c.controlId, c.event), c.calls);
    }
    EXPECT_EQ(shownColour(page(141), 1067), red);
    EXPECT_EQ(shownColour(page(141), 1083), red);
    EXPECT_EQ(shownColour(page(140), 1088), blue);
    EXPECT_EQ(shownColour(page(140), 1089), offGrey);
    EXPECT_EQ(outputs.flapIndicatorState, 2);
}

TEST_F(InstrumentPageTest, MonitorKeysSendTheirCodeForOneHundredMilliseconds) {
    startWith({0xD013});
    TimedDevicePage& monitor = timedPage(167);
    const struct {
        int controlId;
        int code;
    } keys[] = {{1930, 21}, {1931, 22}, {1932, 23}, {1933, 24}, {1934, 25},
                {2199, 28}, {2202, 29}, {2200, 30}, {2201, 31}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.controlId);
        vormel.clearCalls();
        page(167).fire(key.controlId, ControlEvent::Clicked);
        runToEnd(monitor);
        const std::string on = "SetMetadata(" + std::to_string(key.code) + ", 1)";
        const std::string off = "SetMetadata(" + std::to_string(key.code) + ", 0)";
        EXPECT_THAT(vormel.calls(), ElementsAre(on, "Sleep(100)", off));
    }
}

// A key clicked while another is held waits for it to be let go.
TEST_F(InstrumentPageTest, KeyClickedMeanwhileWaitsForTheHeldOne) {
    startWith({0xD013});
    TimedDevicePage& monitor = timedPage(167);
    page(167).fire(1930, ControlEvent::Clicked);
    page(167).fire(2199, ControlEvent::Clicked);
    runToEnd(monitor);
    EXPECT_THAT(vormel.calls(), ElementsAre("SetMetadata(21, 1)", "Sleep(100)", "SetMetadata(21, 0)",
                                            "SetMetadata(28, 1)", "Sleep(100)", "SetMetadata(28, 0)"));
}

TEST_F(InstrumentPageTest, GearLightTestStepsEachLegWithItsPauses) {
    startWith({0xD007});
    TimedTest& gear = timedTestOf(141);
    page(141).fire(1311, ControlEvent::Clicked);
    EXPECT_EQ(page(141).control(1311)->text, TimedTest::kStopCaption);
    runToEnd(gear);
    EXPECT_EQ(page(141).control(1311)->text, "Auto");
    // All dark, 1 s, then five steps of each leg through its cycle, 600 ms apart.
    const Calls expected = {
        "SetLandingGearIndicators(0, 0, 0)",
        "Sleep(1000)",
        "SetLandingGearIndicators(0, 0, 512)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 2)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 515)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 256)", "Sleep(600)",
        "SetLandingGearIndicators(0, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(2048, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(8, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(2060, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(1024, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 0, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 8192, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 32, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 8240, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 4096, 1)", "Sleep(600)",
        "SetLandingGearIndicators(4, 16, 1)",
    };
    EXPECT_EQ(vormel.calls(), expected);
    EXPECT_EQ(shownColour(page(141), 1084), green);
}

// The Flap and Throttle's panel (0xD02A, another page) shows the flaps gauge
// too, between other ends: the Flaps page's slider moves only its own
// panel's gauge, scaled between that panel's ends (200 down to -200: 750 per
// mille is 200 + (-400 x 750 / 1000) = -100).
TEST_F(InstrumentPageTest, TheFlapsSliderMovesOnlyThePagesOwnGaugeBetweenItsOwnEnds) {
    vormel.setSupported(kClassAnalogDisplay, 0, ANALOG_DISPLAY_FLAPS_GAUGE);
    vormel.setDisplayLimits(ANALOG_DISPLAY_FLAPS_GAUGE, {{0, 1000}, {200, -200}});  // device 0's, then device 1's
    startWith({0xD02A, 0xD004});
    page(140).setSliderPosition(1926, 750);
    vormel.sent.clear();
    EXPECT_THAT(callsOf([&] { page(140).fire(1926, ControlEvent::SliderReleased, 750); }),
                Not(Contains(HasSubstr("SetAnalogDisplay"))));
    const HidCommand command = analogDisplayCommand(0, ANALOG_DISPLAY_FLAPS_GAUGE, -100);
    const std::vector<std::uint8_t> own(command.bytes.begin(), command.bytes.end());
    EXPECT_THAT(vormel.sent, ElementsAre(std::pair{1, own}));
}

TEST_F(InstrumentPageTest, FlapsSliderAndSegmentSendTheGauge) {
    // The main dialog gives the slider the range 0 to 1000 when the flaps gauge is there.
    vormel.setSupported(kClassAnalogDisplay, 0, ANALOG_DISPLAY_FLAPS_GAUGE);
    startWith({0xD004});
    // The handler reads the slider's own position.
    page(140).setSliderPosition(1926, 750);
    EXPECT_THAT(callsOf([&] { page(140).fire(1926, ControlEvent::SliderReleased, 750); }),
                ElementsAre("SetAnalogDisplay(0, 1, 750)"));
    // atol: leading blanks and a sign, digits up to the first other character.
    const struct {
        const char* typed;
        const char* sent;
    } segments[] = {
        {" -42x", "SetAnalogDisplaySegment(0, 1, 0, -42)"},
        {"", "SetAnalogDisplaySegment(0, 1, 0, 0)"},
        {"99999999999", "SetAnalogDisplaySegment(0, 1, 0, 2147483647)"},
    };
    for (const auto& segment : segments) {
        SCOPED_TRACE(segment.typed);
        page(140).userType(1995, segment.typed);
        EXPECT_THAT(clicked(140, 1996), ElementsAre(segment.sent));
    }
}

TEST_F(InstrumentPageTest, JetConsoleTogglesOnlyWhatTheSelectorCarries) {
    for (int item : {INDICATOR_ENGINE_STARTING, INDICATOR_IGNITION_CONTINUOUS}) {
        vormel.setSupported(kConsoleIndicatorClass, 0, static_cast<std::uint16_t>(item));
    }
    vormel.setSupported(kConsoleIndicatorClass, 1, INDICATOR_ENGINE_STARTING);
    startWith({0xD00E});
    EXPECT_THAT(clicked(157, 1912), IsEmpty());
    EXPECT_EQ(shownText(page(157), 1912), "R Ignition");
    EXPECT_THAT(clicked(157, 1913), ElementsAre("TurnOnIndicator(0, 80)"));
    EXPECT_EQ(shownText(page(157), 1913), "L Ingnition");
    EXPECT_EQ(shownColour(page(157), 1913), green);
    EXPECT_THAT(clicked(157, 1913, ControlEvent::DoubleClicked), ElementsAre("TurnOffIndicator(0, 80)"));
    EXPECT_EQ(shownColour(page(157), 1913), offGrey);
    EXPECT_THAT(clicked(157, 1911), ElementsAre("TurnOnIndicator(1, 79)"));
    EXPECT_EQ(shownText(page(157), 1911), "R Engine Start");
    EXPECT_EQ(shownColour(page(157), 1911), green);
    EXPECT_THAT(clicked(157, 1910), ElementsAre("TurnOnIndicator(0, 79)"));
}

// On resource 137 "Mode" switches the ALT/VS mode each time.
TEST_F(InstrumentPageTest, MonitorModeFlipsTheAltVsMode) {
    vormel.setSwitch(0, 115, 0);  // a monitor that reports item 115 gets resource 137
    startWith({0xD002});
    ASSERT_TRUE(page(137).control(1124));
    const int before = model.getAltVsMode();
    page(137).fire(1124, ControlEvent::Clicked);
    EXPECT_EQ(model.getAltVsMode(), before == 0 ? 1 : 0);
    page(137).fire(1124, ControlEvent::Clicked);
    EXPECT_EQ(model.getAltVsMode(), before);
}

}  // namespace
}  // namespace axo::testgui
