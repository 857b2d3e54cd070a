// The audio panel page on the recording layer with the model's routines on
// a scripted library: each key lamp cycles its item and shows on every page
// that has it, the lamp test's order and pauses, and the reset.

#include "testgui/shell/devicepages/audio/CAXO1000AudioDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/testsupport/TimedPageFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAreArray;

class AudioPageTest : public TimedPageTest {
protected:
    // The order counts: the items are marked as supported and darkened before the report and the
    // refresh, and the calls are cleared last so that a test sees only its own.
    void SetUp() override {
        startWith({0xD00F});
        // The items are the program's own (set up by the first start), so
        // each test starts them dark.
        for (const AudioLamp& lamp : audioLamps()) {
            vormel.setSupported(7, 0, lamp.item->itemId());
            lamp.item->setFirstState(vormel);
        }
        dialog->dialogMgr().deviceReported(0);  // the panel's report announces its lamps
        model.refreshAllControlViews();
        vormel.clearCalls();
    }

    gui::RecordingWindow& window() { return page(161); }
    // Builds the text the scripted library records for a call on device 0, so expected and
    // recorded calls compare as plain strings.
    static std::string setIndicator(std::uint16_t item, int value) {
        return "SetIndicator(0, " + std::to_string(item) + ", " + std::to_string(value) + ")";
    }
};

// Each item has two states here: the click sends 1 and shows green, the double click brings it
// back to grey.
TEST_F(AudioPageTest, EachKeyLampCyclesItsItem) {
    for (const AudioLamp& lamp : audioLamps()) {
        vormel.clearCalls();
        window().fire(lamp.controlId, gui::ControlEvent::Clicked);
        EXPECT_THAT(vormel.calls(), ::testing::Contains(setIndicator(lamp.item->itemId(), 1))) << lamp.caption;
        EXPECT_EQ(window().control(lamp.controlId)->colour, green) << lamp.caption;
        window().fire(lamp.controlId, gui::ControlEvent::DoubleClicked);
        EXPECT_EQ(window().control(lamp.controlId)->colour, offGrey) << lamp.caption;
    }
    // "Sens" is the avionics stack's "Hi": both views follow the one item.
    window().fire(1927, gui::ControlEvent::Clicked);
    EXPECT_EQ(indicatorAudHi.itemId(), INDICATOR_AUD_HI);
    // One click on control 1927 must also move the view bound to control 1288, since both belong
    // to the same item.
    EXPECT_EQ(boundViewOf(indicatorAudHi, 1288)->outputCurrent(), 1);
    EXPECT_EQ(boundViewOf(indicatorAudHi, 1927)->outputCurrent(), 1);
}

// Steps through the whole test by hand, once with a unit that supports blanking and testing and
// once with one that supports neither, where no unit call may appear.
TEST_F(AudioPageTest, LampTestLightsEachLampInTurnWithItsPauses) {
    const struct {
        int blanking, testing;
        std::vector<std::string> unitCalls;
    } cases[] = {
        {1, 1, {"BlankDevice(9)", "TestDevice(9)"}},
        {0, 0, {}},
    };
    std::vector<int> sweep;
    std::vector<std::string> lit;
    for (const AudioLamp& lamp : audioLamps()) {
        sweep.push_back(lamp.pauseMs);
        lit.push_back(setIndicator(lamp.item->itemId(), 1));
    }
    // The pause after the blank comes first, then the table's pauses twice, for lighting and for
    // darkening: 1 + 23 + 23 = 47 waits.
    std::vector<int> expectedPauses{800};
    expectedPauses.insert(expectedPauses.end(), sweep.begin(), sweep.end());
    expectedPauses.insert(expectedPauses.end(), sweep.begin(), sweep.end());
    // Each lamp is lit twice in table order, once in the sweep and once in the final step, which
    // gives 46 calls.
    std::vector<std::string> expectedLit = lit;
    expectedLit.insert(expectedLit.end(), lit.begin(), lit.end());

    for (const auto& unit : cases) {
        vormel.setResult("IsBlankingSupported", unit.blanking);
        vormel.setResult("IsTestingSupported", unit.testing);
        vormel.clearCalls();
        TimedTest& test = timedTestOf(161);
        window().fire(IDC_AUDIO_AUTO, gui::ControlEvent::Clicked);
        EXPECT_EQ(window().control(IDC_AUDIO_AUTO)->text, TimedTest::kStopCaption);
        bool resetDisabled = true;
        std::vector<int> waits;
        // The wait is read before the step is taken, and an empty result means that the sequence
        // is over. The first wait is already the 800 ms one, because the opening step ran within
        // the click.
        while (const auto wait = test.sequence().timeToNextStep()) {
            waits.push_back(static_cast<int>(wait->count()));
            // Stays true only if Reset was disabled at every wait, not just at the start.
            resetDisabled = resetDisabled && !window().control(IDC_AUDIO_RESET)->enabled;
            ASSERT_TRUE(nextStep(test.sequence()));
        }
        EXPECT_EQ(waits, expectedPauses);
        EXPECT_TRUE(resetDisabled);
        EXPECT_EQ(window().control(IDC_AUDIO_AUTO)->text, "Auto");
        EXPECT_TRUE(window().control(IDC_AUDIO_RESET)->enabled);
        std::vector<std::string> unitCalls = callsStartingWith("BlankDevice(9)");
        for (const std::string& call : callsStartingWith("TestDevice")) unitCalls.push_back(call);
        EXPECT_EQ(unitCalls, unit.unitCalls);
        // The sweep lights lamp by lamp, then all are lit again at the end.
        const std::vector<std::string> sent = callsStartingWith("SetIndicator(0, ");
        std::vector<std::string> lighting;
        for (const std::string& call : sent) {
            // Keeps the calls that end in value 1. The darkening calls from the opening step and
            // the second sweep end in 0 and are dropped.
            if (call.ends_with(", 1)")) lighting.push_back(call);
        }
        EXPECT_THAT(lighting, ElementsAreArray(expectedLit));
        for (const AudioLamp& lamp : audioLamps()) EXPECT_EQ(window().control(lamp.controlId)->colour, green);
        // The test ends with all lamps lit and the items are global, so they are darkened before
        // the next case.
        for (const AudioLamp& lamp : audioLamps()) lamp.item->setFirstState(vormel);
    }
}

// Lights one lamp first, so that the grey colour afterwards can only come from the reset. Both
// buttons must be usable again, as the reset disables them while it works.
TEST_F(AudioPageTest, ResetBlanksAndDarkensTheStack) {
    window().fire(1264, gui::ControlEvent::Clicked);
    ASSERT_EQ(window().control(1264)->colour, green);
    vormel.clearCalls();
    window().fire(IDC_AUDIO_RESET, gui::ControlEvent::Clicked);
    EXPECT_THAT(vormel.calls(), ::testing::Contains("SetMarkerBeaconIndicators(0)"));
    EXPECT_THAT(vormel.calls(), ::testing::Contains(setIndicator(INDICATOR_AUD_COM1_MIC, 0)));
    EXPECT_EQ(window().control(1264)->colour, offGrey);
    EXPECT_TRUE(window().control(IDC_AUDIO_AUTO)->enabled);
    EXPECT_TRUE(window().control(IDC_AUDIO_RESET)->enabled);
}

// "Auto" clicked while the lamp test runs ends it: no lamp changes after.
TEST_F(AudioPageTest, ASecondClickEndsTheLampTest) {
    TimedTest& test = timedTestOf(161);
    window().fire(IDC_AUDIO_AUTO, gui::ControlEvent::Clicked);
    // Moves past the first pause, so the second click lands in the middle of the lighting sweep.
    ASSERT_TRUE(nextStep(test.sequence()));
    window().fire(IDC_AUDIO_AUTO, gui::ControlEvent::Clicked);
    EXPECT_FALSE(test.running());
    EXPECT_EQ(window().control(IDC_AUDIO_AUTO)->text, "Auto");
    EXPECT_TRUE(window().control(IDC_AUDIO_RESET)->enabled);
    vormel.clearCalls();
    // Ten seconds is longer than the whole 6.6 s test, so a step left in the queue would be due by
    // now. The timer must be gone and no indicator call may follow.
    now += std::chrono::seconds(10);
    EXPECT_FALSE(toolkit.fireTimer(test.sequence().timerId()));
    EXPECT_TRUE(callsStartingWith("SetIndicator(").empty());
    // Stopping leaves the lamps as they were, with the first one lit, so the shared items are
    // darkened here.
    for (const AudioLamp& lamp : audioLamps()) lamp.item->setFirstState(vormel);
}

}  // namespace
}  // namespace axo::testgui
