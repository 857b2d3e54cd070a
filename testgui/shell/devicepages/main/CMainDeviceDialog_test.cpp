/*
 * Drives the main device page through simulated clicks and typing, and compares the library calls,
 * captions and colours that result. The fixture starts a dialog with a fake library, vormel, that
 * records calls; helpers type, click and filter that record. Timed behaviour runs on a clock and
 * timer the tests move by hand, so the gear-light test needs no real waiting. Further tests cover
 * the page factory, the settings resent on an arrival, and two pages that hold the same control
 * ids.
 */
#include "testgui/shell/devicepages/main/CMainDeviceDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/TimedPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using gui::ControlEvent;

constexpr int kMainPage = 133;  // product 0xD012

class MainDevicePageTest : public TimedPageTest {
protected:
    void SetUp() override {
        // Set before the start, so the limits are in place for whatever the start and later clicks
        // read. The odd span of 801 also makes the centre key show its rounding.
        vormel.limits = TrimLimits::make(100, 901, 450, 550, 1);
        startWith({0xD012});
    }
    // Returns what the click caused; the typing is done before the recorded click begins.
    std::vector<std::string> typedAndClicked(int edit, const std::string& text, int button) {
        page(kMainPage).userType(edit, text);
        return clicked(kMainPage, button);
    }
    // Matches by prefix and keeps the order. Callers include the opening bracket in the name, so a
    // longer function name with the same start is not counted.
    std::vector<std::string> callsStarting(const std::vector<std::string>& calls, const std::string& name) {
        std::vector<std::string> kept;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(kept),
                     [&](const std::string& call) { return call.starts_with(name); });
        return kept;
    }
};

TEST_F(MainDevicePageTest, FactoryMakesThePageClassesByDialogId) {
    EXPECT_THAT(tabCaptions(), ElementsAre("Main Device D012", "Protocol Data"));
    auto* page = dynamic_cast<CMainDeviceDialog*>(manager().pageAt(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->progressEntryCount(), 3);

    PageServices& services = dialog->pageServices();
    struct Case {
        int dialogId;
        bool mainPage;
        bool breakerPage;
        int progressEntries;
    };
    const Case cases[] = {
        {136, true, false, 3}, {176, true, false, 0}, {259, true, false, 0},
        {155, false, true, 0}, {248, false, true, 0}, {132, false, false, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CAXODialog> made = makeDevicePage(c.dialogId, services);
        EXPECT_EQ(dynamic_cast<CMainDeviceDialog*>(made.get()) != nullptr, c.mainPage) << c.dialogId;
        EXPECT_EQ(dynamic_cast<CMfdCbPanelDlg*>(made.get()) != nullptr, c.breakerPage) << c.dialogId;
        // A case may yield no page at all, as 132 expects neither class; the bar count is checked
        // just for pages that were made.
        if (made) {
            EXPECT_EQ(made->progressEntryCount(), c.progressEntries) << c.dialogId;
        }
    }
}

TEST_F(MainDevicePageTest, FlapLampsToggleTheirStateAndRepaint) {
    // Each use performs one more click, so the expectations below depend on their order: on, off,
    // on, then straight from 1 to 3 without passing through 0.
    auto flapCalls = [&](int control) { return callsStarting(clicked(kMainPage, control), "SetIndicator("); };
    EXPECT_THAT(flapCalls(1074), ElementsAre("SetIndicator(0, 68, 1)"));
    EXPECT_THAT(flapCalls(1074), ElementsAre("SetIndicator(0, 68, 0)"));
    EXPECT_THAT(flapCalls(1074), ElementsAre("SetIndicator(0, 68, 1)"));
    EXPECT_THAT(flapCalls(1089), ElementsAre("SetIndicator(0, 68, 3)"));
    EXPECT_EQ(outputs.flapIndicatorState, 3);
    // A double click must act like a single one, here replacing state 3 with 2.
    EXPECT_THAT(callsStarting(clicked(kMainPage, 1088, ControlEvent::DoubleClicked), "SetIndicator("),
                ElementsAre("SetIndicator(0, 68, 2)"));
    // The flap action also refreshes the gear lights, which must reach the library once for this
    // click.
    EXPECT_THAT(callsStarting(vormel.calls(), "SetLandingGearIndicators("), ::testing::SizeIs(1));
}

// "Auto" runs the gear-light test as timed steps on the GUI thread's timer:
// the click returns with the legs dark and the button reading "Stop", each
// leg's step reaches the panel only when its time has come, and a second
// click or the close ends the test where it stands.
TEST_F(MainDevicePageTest, GearLightTestRunsOnTheClockAndEndsOnASecondClickOrTheClose) {
    // Both selectors must announce the gear output before the report on the next line, which makes
    // the dialog take up what is supported.
    for (std::uint8_t selector : {0, 1}) vormel.setSupported(CLASS_INDICATOR, selector, INDICATOR_LANDING_GEAR_STATUS);
    manager().deviceReported(0);
    TimedTest& test = timedTestOf(kMainPage);
    const auto gearCalls = [&] { return callsStarting(vormel.calls(), "SetLandingGearIndicators(").size(); };
    int paused = 0;
    // Replaces the blocking pause with a counter; it must stay at 0, since a wait inside the click
    // would hold up the GUI thread.
    dialog->pageServices().pause = [&](std::chrono::milliseconds) { ++paused; };

    EXPECT_THAT(clicked(kMainPage, 1311), ElementsAre("SetLandingGearIndicators(0, 0, 0)"));
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(page(kMainPage).control(1311)->text, TimedTest::kStopCaption);
    EXPECT_TRUE(page(kMainPage).control(1311)->enabled);
    toolkit.fireTimer(test.sequence().timerId());  // the clock has not moved: nothing is due
    EXPECT_EQ(gearCalls(), 1u);
    runToEnd(test);
    // All dark, 1 s, then five steps of each of the three legs, 600 ms apart.
    std::vector<std::string> expected{"SetLandingGearIndicators(", "Sleep(1000)"};
    // Counts the steps that are followed by a wait: 14 here, and the fifteenth after the loop has
    // none. With the opening dark call that makes 16 gear calls.
    for (int step = 1; step < 15; ++step) {
        expected.push_back("SetLandingGearIndicators(");
        expected.push_back("Sleep(600)");
    }
    expected.push_back("SetLandingGearIndicators(");
    // Drops the arguments of the gear calls and ignores other calls, so the comparison covers just
    // the order and the waits.
    std::vector<std::string> seen;
    for (const std::string& call : vormel.calls()) {
        if (call.starts_with("SetLandingGearIndicators(")) seen.push_back("SetLandingGearIndicators(");
        else if (call.starts_with("Sleep(")) seen.push_back(call);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(page(kMainPage).control(1311)->text, "Auto");

    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closed" : "clicked again");
        clicked(kMainPage, 1311);
        ASSERT_TRUE(test.running());
        // Noted while the test runs, so that the same timer can be tried after the end.
        const int timer = test.sequence().timerId();
        // Takes one step first, so the test is ended midway and not at its opening.
        ASSERT_TRUE(nextStep(test.sequence()));
        if (byClose) dialog->OnCancel();
        else clicked(kMainPage, 1311);
        EXPECT_FALSE(test.running());
        EXPECT_EQ(page(kMainPage).control(1311)->text, "Auto");
        // Counted after the end, so calls made by ending the test do not matter. Ten seconds is
        // longer than the whole run of 1 s plus 14 waits of 600 ms, 9.4 s, so a step left over
        // would be due by then.
        const std::size_t ended = gearCalls();
        now += std::chrono::seconds(10);
        EXPECT_FALSE(toolkit.fireTimer(timer));
        EXPECT_EQ(gearCalls(), ended);
    }
}

// Limits 100..901, takeoff 450..550: what each trim key sends and leaves in edit 1318.
TEST_F(MainDevicePageTest, TrimKeysSendAndShowTheirTarget) {
    struct Case {
        int button;
        const char* typed;  // into 1318 first, when not null
        const char* sent;
        const char* shown;
    };
    // The order matters little, since each key sets edit 1318 anew. The centre is 100 + 801 / 2 =
    // 500. Empty text counts as 0 and "  42 knots" as 42, both below the minimum, so both give
    // 100; 600 lies inside the limits and stays as typed.
    const Case cases[] = {
        {1312, nullptr, "SetActuator(0, 1, 2)", "901"},
        {1314, nullptr, "SetActuator(0, 1, 1)", "100"},
        {1317, nullptr, "SetActuator(0, 1, 0)", "0"},
        {1313, nullptr, "SetElevatorTrim(500)", "500"},
        {1315, nullptr, "SetElevatorTrim(450)", "450"},
        {1316, nullptr, "SetElevatorTrim(550)", "550"},
        {1319, "", "SetElevatorTrim(100)", "100"},
        {1319, "600", "SetElevatorTrim(600)", "600"},
        {1319, "5000", "SetElevatorTrim(901)", "901"},
        // Clamped before narrowing: neither through 65531 to the maximum
        // nor through the low 16 bits (100) past the clamp.
        {1319, "-5", "SetElevatorTrim(100)", "100"},
        {1319, "65636", "SetElevatorTrim(901)", "901"},
        {1319, "  42 knots", "SetElevatorTrim(100)", "100"},
    };
    for (const Case& c : cases) {
        if (c.typed) page(kMainPage).userType(1318, c.typed);
        // ElementsAre with one entry demands that the click records this call and no other.
        EXPECT_THAT(clicked(kMainPage, c.button), ElementsAre(c.sent)) << c.button << " " << (c.typed ? c.typed : "");
        EXPECT_EQ(shownText(page(kMainPage), 1318), c.shown) << c.button << " " << (c.typed ? c.typed : "");
    }
}

TEST_F(MainDevicePageTest, TrimSettingsAreKeptAndSentAgainAfterAnArrival) {
    // Hand turns and travel time are kept in hundredths, so 3.333 becomes 333; the takeoff range
    // is kept in tenths, so 45.04 becomes 450. Digits beyond that are lost.
    EXPECT_THAT(typedAndClicked(1320, "12.5", 1321), ElementsAre("SetElevatorTrimHandTurns(1250)"));
    EXPECT_THAT(typedAndClicked(2040, "3.333", 2038), ElementsAre("SetElevatorTrimTravelTime(333)"));
    page(kMainPage).userType(2012, "45.04");
    EXPECT_THAT(typedAndClicked(2013, "55", 2039), ElementsAre("SetElevatorTrimTakeoffRange(450, 550)"));
    EXPECT_EQ(dialog->settings().trimHandTurns, 1250);
    EXPECT_EQ(dialog->settings().trimTravelTime, 333);

    // A second device arrives after the values were typed. Contains is used below because the
    // arrival brings other calls along with the three settings.
    vormel.queueArrival(0xD00C);
    // The arrival's ticks, then the ticks after the run of arrivals (the list, the boxes, the settings).
    const std::vector<std::string> calls = callsOf([&] { EXPECT_TRUE(tickUntilSettled()); });
    EXPECT_THAT(calls, ::testing::Contains("SetElevatorTrimHandTurns(1250)"));
    EXPECT_THAT(calls, ::testing::Contains("SetElevatorTrimTravelTime(333)"));
    EXPECT_THAT(calls, ::testing::Contains("SetElevatorTrimTakeoffRange(450, 550)"));
}

TEST_F(MainDevicePageTest, BacklightKeysSendTheirGroupClamped) {
    struct Case {
        int edit;
        const char* typed;
        int button;
        const char* sent;
    };
    // Covers both ends of the byte range, a value inside it, and text without a number, which
    // counts as 0. The first argument follows the key's group, 1 to 4.
    const Case cases[] = {
        {2025, "300", 2029, "SetIlluminator(1, 1, 255)"},
        {2024, "-5", 2028, "SetIlluminator(2, 1, 0)"},
        {2023, "128", 2027, "SetIlluminator(3, 1, 128)"},
        {2022, "dim", 2026, "SetIlluminator(4, 1, 0)"},
    };
    for (const Case& c : cases) EXPECT_THAT(typedAndClicked(c.edit, c.typed, c.button), ElementsAre(c.sent));
    EXPECT_THAT(clicked(kMainPage, 2183), ElementsAre("SetIlluminator(0, 6, 1)"));
    EXPECT_THAT(clicked(kMainPage, 2184), ElementsAre("SetIlluminator(0, 6, 0)"));
}

// Two main-device pages (a pilot's and a copilot's panel): each key sends
// what was typed on its own page, whatever the other page holds.
class TwoMainDevicePages : public MainDevicePageTest {
protected:
    // Replaces the base set-up, so the trim limits are not set here; the cases below use keys that
    // do not read them.
    void SetUp() override { startWith({0xD012, 0xC203}); }
};

TEST_F(TwoMainDevicePages, EachPageSendsWhatWasTypedOnIt) {
    constexpr int kOtherPage = 136;  // made after the first, so the one a broadcast read ends on
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        int button;
        const char* sent;
    };
    const Case cases[] = {
        {{{1320, "4.25"}}, 1321, "SetElevatorTrimHandTurns(425)"},
        {{{2040, "7.5"}}, 2038, "SetElevatorTrimTravelTime(750)"},
        {{{2012, "40"}, {2013, "60"}}, 2039, "SetElevatorTrimTakeoffRange(400, 600)"},
        {{{2025, "17"}}, 2029, "SetIlluminator(1, 1, 17)"},
    };
    for (const Case& c : cases) {
        for (const auto& [edit, text] : c.typed) {
            // The other page gets a different number in the same edit, so reading the wrong page
            // would show: hand turns would send 100 instead of 425, and the backlight 1 instead of
            // 17.
            page(kOtherPage).userType(edit, "1");
            page(kMainPage).userType(edit, text);
        }
        EXPECT_THAT(clicked(kMainPage, c.button), ElementsAre(c.sent));
    }
}

TEST_F(MainDevicePageTest, PowerTogglesNeedTheirActuator) {
    // Before the actuator is announced, a click must send nothing and the control must explain
    // itself by its tooltip.
    EXPECT_THAT(clicked(kMainPage, 1701), ::testing::IsEmpty());
    EXPECT_EQ(page(kMainPage).control(1701)->toolTip, CAXODialog::kNotCarriedTip);
    vormel.setSupported(CLASS_ACTUATOR, 0, ACTUATOR_MFD);
    vormel.setSupported(CLASS_ACTUATOR, 0, ACTUATOR_PFD);
    dialog->dialogMgr().deviceReported(0);  // the panel's report now announces them
    struct Case {
        int control;
        const char* sent;
        const char* shown;
        gui::ColourRef colour;
    };
    // The last case returns to the MFD after the PFD was switched on, which shows that the two
    // keep separate states: the MFD goes off on its own second click.
    const Case cases[] = {
        {1701, "SetActuator(0, 9, 1)", "MFD Power ON", yellow},
        {1700, "SetActuator(0, 8, 1)", "PFD Power ON", yellow},
        {1701, "SetActuator(0, 9, 0)", "MFD Power OFF", offGrey},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(clicked(kMainPage, c.control), ElementsAre(c.sent));
        EXPECT_EQ(shownText(page(kMainPage), c.control), c.shown);
        EXPECT_EQ(shownColour(page(kMainPage), c.control), c.colour);
    }
}

}  // namespace
}  // namespace axo::testgui
