#include "testgui/shell/devicepages/avionics/CAvionicsStackDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/outputs/DigitalDisplays.h"
#include "testgui/model/outputs/MarqueeTests.h"
#include "testgui/model/outputs/ViewRefresh.h"
#include "testgui/shell/devicepages/avionics/AvionicsStackResource.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/manager/PageFactory.h"
#include "testgui/shell/testsupport/ShellFixture.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAreArray;
using Trace = std::vector<std::string>;

constexpr int kClassIndicator = 7, kClassDigitalDisplay = 12;

// The model's own routines, their repaints and resets noted among the library's calls.
class NotingRoutines : public ItemModelRoutines {
public:
    NotingRoutines(OutputState& state, ScriptedVormel& log) : ItemModelRoutines(state), log_(log) {}
    void refreshAllControlViews() override {
        log_.note("refresh");
        ItemModelRoutines::refreshAllControlViews();
    }
    // The page's own library goes with its calls (its outputs reach its panels only).
    void blankAllDisplaysThrough(VormelApi& library, int deviceIndex) override {
        log_.note("blankAllDisplays(" + std::to_string(deviceIndex) + ")");
        ItemModelRoutines::blankAllDisplaysThrough(library, deviceIndex);
    }
    void resetAvionicsStackItemsThrough(VormelApi& library, std::uint8_t noRepaint) override {
        log_.note("resetAvionicsStackItems(" + std::to_string(noRepaint) + ")");
        ItemModelRoutines::resetAvionicsStackItemsThrough(library, noRepaint);
    }

private:
    ScriptedVormel& log_;
};

// Every library call of the page must come from the GUI thread (the test's).
class GuiThreadVormel : public SlotVormel {
public:
    int SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) override {
        checkThread();
        return SlotVormel::SetIndicator(selector, item, value);
    }
    int EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text, int point,
                                   std::uint8_t flag) override {
        checkThread();
        return SlotVormel::EncodeDigitalDisplayString(selector, item, text, point, flag);
    }
    int BlankDevice(std::uint8_t id) override {
        checkThread();
        return SlotVormel::BlankDevice(id);
    }
    void checkThread() {
        if (std::this_thread::get_id() != guiThread) ++otherThreadCalls;
    }
    std::thread::id guiThread = std::this_thread::get_id();
    int otherThreadCalls = 0;
};

// Trace pieces.
Trace operator+(Trace first, const Trace& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
Trace sleep(int ms) { return {"Sleep(" + std::to_string(ms) + ")"}; }
std::string call(const char* name, int value) { return std::string(name) + "(" + std::to_string(value) + ")"; }
std::string lamp(int item, int value) {
    return "SetIndicator(0, " + std::to_string(item) + ", " + std::to_string(value) + ")";
}
Trace marquee(int digits, int display, int points, int ms) {
    Trace trace;
    for (const MarqueeFrame& frame : marqueeFrames(digits, static_cast<std::uint8_t>(points))) {
        trace.push_back("EncodeDigitalDisplayString(0, " + std::to_string(display) + ", \"" + frame.text + "\", " +
                        std::to_string(frame.point) + ", 0)");
        trace.push_back("Sleep(" + std::to_string(ms) + ")");
    }
    return trace;
}
Trace lamps(const std::vector<int>& items, int value) {
    Trace trace;
    for (int item : items) trace.push_back(lamp(item, value));
    return trace;
}
Trace eachWithRefresh(const Trace& steps) {
    Trace trace;
    for (const std::string& step : steps) trace = trace + Trace{step, "refresh"};
    return trace;
}
Trace repeated(const std::string& line, std::size_t count) { return Trace(count, line); }
// Each lamp set, a repaint, 100 ms (or the longer pause after the given
// positions), 500 ms after the last.
Trace sweep(const std::vector<int>& items, int value, std::vector<std::size_t> longer = {}, int lastMs = 500) {
    Trace trace;
    for (std::size_t i = 0; i < items.size(); ++i) {
        int ms = std::find(longer.begin(), longer.end(), i) != longer.end() ? 200 : 100;
        if (i + 1 == items.size()) ms = lastMs;
        trace = trace + Trace{lamp(items[i], value), "refresh"} + sleep(ms);
    }
    return trace;
}

const std::vector<int> kDmeLamps = {INDICATOR_DME_NM, INDICATOR_DME_KT, INDICATOR_DME_MHZ, INDICATOR_DME_MIN};
const std::vector<int> kAdfLamps = {INDICATOR_ADF_BFO, INDICATOR_ADF_ADF, INDICATOR_ADF_ANT};
const std::vector<int> kAltLamps = {INDICATOR_ALT_VS,      INDICATOR_ALT_ALERT, INDICATOR_ALT_UP_ARROW,
                                    INDICATOR_ALT_DN_ARROW, INDICATOR_ALT_ARM,  INDICATOR_ALT_CAPT};
const std::vector<int> kAltVsLamps = {INDICATOR_ALT_VS,       INDICATOR_ALT_ALERT, INDICATOR_ALT_UP_ARROW,
                                      INDICATOR_ALT_DN_ARROW, INDICATOR_ALT_ARM,   INDICATOR_ALT_CAPT,
                                      INDICATOR_ALT_FT_PER_MIN};
const std::vector<int> kAudioLamps = {
    INDICATOR_AUD_MKR_MUTE,  INDICATOR_AUD_COM1,     INDICATOR_AUD_COM2,     INDICATOR_AUD_NAV1,
    INDICATOR_AUD_NAV2,      INDICATOR_AUD_DME,      INDICATOR_AUD_ADF,      INDICATOR_AUD_TEST,
    INDICATOR_AUD_HI,        INDICATOR_AUD_LO,       INDICATOR_AUD_SENS,     INDICATOR_AUD_COM1_MIC,
    INDICATOR_AUD_COM2_MIC,  INDICATOR_AUD_COM1_COM2_SPLIT, INDICATOR_AUD_SPKR, INDICATOR_AUD_PILOT,
    INDICATOR_AUD_COPILOT,   INDICATOR_AUD_TEST_ALL};
const std::vector<int> kAutopilotLamps = {
    INDICATOR_AUTOPILOT_FD,  INDICATOR_AUTOPILOT_ALT, INDICATOR_AUTOPILOT_HDG, INDICATOR_AUTOPILOT_GS,
    INDICATOR_AUTOPILOT_NAV, INDICATOR_AUTOPILOT_APR, INDICATOR_AUTOPILOT_BC,  INDICATOR_AUTOPILOT_TRIM,
    INDICATOR_AUTOPILOT_AP,  INDICATOR_AUTOPILOT_YD};

constexpr int kUnitButtons[] = {1098, 1142, 1166, 1165, 1168, 1167, 1175, 1174, 1185, 1184,
                                1192, 1191, 1730, 1202, 1201, 1216, 1215, 1229, 1228, 1270};

// The page on the scripted library with the model's routines, made by the
// page manager for an arriving avionics stack; its tests run on a clock of
// the test's, the pauses noted among the calls.
class AvionicsStackTest : public ShellTest {
protected:
    void SetUp() override {
        start(false, &vormel, &model);
        dialog->pacer().stop();  // the test ticks itself; only the page's timers run
        manager().setPageMakers([this](int dialogId) { return makeDevicePage(dialogId, dialog->pageServices()); },
                                nullptr);
        arriveAndTick(vormel, 0xD02F);
        page = dynamic_cast<CAvionicsStackDlg*>(manager().pageAt(0));
        ASSERT_NE(page, nullptr);
        page->sequence().setClock([this] { return now; });
        window = toolkit.windowOf(kAvionicsStackDialogId);
        ASSERT_NE(window, nullptr);
        resetAvionicsStackItems(vormel, 1);
        vormel.clearCalls();
    }
    ~AvionicsStackTest() override {
        if (dialog) dialog->OnCancel();
        dialog.reset();
    }

    void support(int itemClass, std::initializer_list<int> items) {
        for (int item : items) vormel.setSupported(itemClass, 0, static_cast<std::uint16_t>(item));
    }
    void supportEveryLamp() {
        for (const auto* list : {&kDmeLamps, &kAdfLamps, &kAltVsLamps, &kAudioLamps, &kAutopilotLamps}) {
            for (int item : *list) vormel.setSupported(kClassIndicator, 0, static_cast<std::uint16_t>(item));
        }
        support(kClassIndicator, {INDICATOR_TRANSPONDER_IDENT});
    }
    void supportEveryDisplay() { support(kClassDigitalDisplay, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17}); }
    void click(int id) { window->fire(id, gui::ControlEvent::Clicked); }
    // One pause of the page's sequence: noted, waited on the test's clock.
    bool nextStep() {
        const auto wait = page->sequence().timeToNextStep();
        if (!wait) return false;
        vormel.note("Sleep(" + std::to_string(wait->count()) + ")");
        now += *wait;
        return toolkit.fireTimer(page->sequence().timerId());
    }
    void runToEnd() {
        for (int step = 0; step < 10000 && nextStep(); ++step) {
        }
    }
    Trace calls() const { return vormel.calls(); }
    bool enabled(int id) const { return window->control(id)->enabled; }

    GuiThreadVormel vormel;
    OutputState outputs;
    NotingRoutines model{outputs, vormel};
    std::chrono::steady_clock::time_point now{};
    CAvionicsStackDlg* page = nullptr;
    gui::RecordingWindow* window = nullptr;
};

// Each unit test's commands, lamps, repaints and pauses in their order; its
// buttons are disabled while it runs and enabled after it.
TEST_F(AvionicsStackTest, UnitTestsRunTheirStepsInOrderWithTheirPauses) {
    supportEveryLamp();
    supportEveryDisplay();
    vormel.setResult("IsBlankingSupported", 1);
    const int ftPerMin = INDICATOR_ALT_FT_PER_MIN;
    struct Case {
        int autoId;
        int setId;
        Trace expected;
    };
    const auto radio = [](int left, int target) {
        return Trace{call("BlankDevice", target)} + marquee(5, left, 1, 175) + marquee(5, left + 1, 1, 175) +
               Trace{call("TestDevice", target)};
    };
    const Case cases[] = {
        {1168, 1167, radio(1, 0)},
        {1185, 1184, radio(3, 1)},
        {1175, 1174, radio(5, 2)},
        {1192, 1191, radio(7, 3)},
        {1216, 1215,
         Trace{"BlankDevice(4)", "refresh"} + sleep(500) + marquee(3, 9, 1, 175) + marquee(5, 10, 1, 175) +
             sweep(kDmeLamps, 1) + sweep(kDmeLamps, 0) + lamps(kDmeLamps, 1) + Trace{"TestDevice(4)", "refresh"}},
        {1202, 1201,
         Trace{"BlankDevice(5)", "refresh", "refresh", "refresh"} + sleep(500) + marquee(4, 11, 1, 175) +
             marquee(5, 12, 1, 175) + sweep(kAdfLamps, 1) + sweep(kAdfLamps, 0) + lamps(kAdfLamps, 1) +
             Trace{"TestDevice(5)", "refresh"}},
        {1229, 1228,
         Trace{"BlankDevice(7)"} + sleep(200) + marquee(4, 13, 0, 350) +
             Trace{lamp(INDICATOR_TRANSPONDER_IDENT, 1), "refresh"} + sleep(500) +
             Trace{lamp(INDICATOR_TRANSPONDER_IDENT, 0), "refresh"} + sleep(500) +
             Trace{lamp(INDICATOR_TRANSPONDER_IDENT, 1), "refresh", "TestDevice(7)"}},
        {1166, 1165,
         Trace{"BlankDevice(8)"} + sleep(800) + marquee(5, 16, 1, 175) + marquee(5, 17, 1, 175) + Trace{"refresh"} +
             sweep(kAltLamps, 1, {}, 100) + Trace{lamp(ftPerMin, 2)} + sleep(500) +
             Trace{lamp(ftPerMin, 3), "refresh"} + sleep(500) + Trace{lamp(ftPerMin, 1), "refresh"} + sleep(500) +
             sweep(kAltVsLamps, 0) + lamps(kAltVsLamps, 1) + Trace{"refresh", "TestDevice(8)"}},
        {1098, 1142,
         Trace{"SetMarkerBeaconIndicators(3)"} + sleep(500) + Trace{"SetMarkerBeaconIndicators(1)"} + sleep(500) +
             Trace{"SetMarkerBeaconIndicators(2)"} + sleep(500) + Trace{"SetMarkerBeaconIndicators(4)"}},
        {1730, 0,
         Trace{"refresh", "IsBlankingSupported(9)", "BlankDevice(9)"} + sleep(800) +
             sweep(kAudioLamps, 1, {7, 8, 9}) + sweep(kAudioLamps, 0, {7, 8, 9}) + Trace{"IsTestingSupported(9)"} +
             lamps(kAudioLamps, 1) + Trace{"refresh"}},
        {1270, 0,
         Trace{"BlankDevice(6)"} + repeated("refresh", kAutopilotLamps.size()) + sweep(kAutopilotLamps, 1) +
             sweep(kAutopilotLamps, 0) + eachWithRefresh(lamps(kAutopilotLamps, 1)) + Trace{"TestDevice(6)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoId);
        resetAvionicsStackItems(vormel, 1);
        vormel.clearCalls();
        click(c.autoId);
        EXPECT_FALSE(enabled(c.autoId));
        if (c.setId) {
            EXPECT_FALSE(enabled(c.setId));
        }
        runToEnd();
        EXPECT_THAT(calls(), ElementsAreArray(c.expected));
        EXPECT_TRUE(enabled(c.autoId));
        if (c.setId) {
            EXPECT_TRUE(enabled(c.setId));
        }
        EXPECT_FALSE(page->sequence().busy());
    }
    EXPECT_EQ(vormel.otherThreadCalls, 0);
}

// A unit the device lacks does nothing; the ADF of a device with the
// five-digit display walks that one; the audio panel skips the blank and
// test it lacks.
TEST_F(AvionicsStackTest, UnitTestsFollowWhatTheDeviceCarries) {
    for (int id : {1168, 1185, 1175, 1192, 1216, 1202, 1229, 1166, 1270}) {
        click(id);
        EXPECT_TRUE(enabled(id)) << id;
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(page->sequence().busy());

    support(kClassDigitalDisplay, {15});
    click(1202);
    runToEnd();
    const Trace adf = calls();
    const Trace fiveDigits = marquee(5, 15, 1, 175);
    EXPECT_NE(std::search(adf.begin(), adf.end(), fiveDigits.begin(), fiveDigits.end()), adf.end());
    EXPECT_EQ(std::count(adf.begin(), adf.end(), "EncodeDigitalDisplayString(0, 11, \"    \", 0, 0)"), 0);

    vormel.clearCalls();
    click(1730);
    runToEnd();
    const Trace audio = calls();
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "BlankDevice(9)"), 0);
    EXPECT_EQ(std::count(audio.begin(), audio.end(), "TestDevice(9)"), 0);
    EXPECT_EQ(audio[1], "IsBlankingSupported(9)");
    EXPECT_EQ(audio[2], "Sleep(800)");
}

// A command given while a unit test runs waits until it has ended, as
// behind a busy GUI thread.
TEST_F(AvionicsStackTest, ACommandDuringAUnitTestWaitsForItsEnd) {
    support(kClassDigitalDisplay, {1, 2, 3, 4});
    click(1168);
    click(1185);
    EXPECT_TRUE(enabled(1185));
    runToEnd();
    const Trace trace = calls();
    const auto com1End = std::find(trace.begin(), trace.end(), "TestDevice(0)");
    const auto com2Start = std::find(trace.begin(), trace.end(), "BlankDevice(1)");
    ASSERT_NE(com2Start, trace.end());
    EXPECT_LT(com1End, com2Start);
    EXPECT_EQ(trace.back(), "TestDevice(1)");
}


// Each Set reads its edits and draws through the display routines, after
// blanking its unit; without its display it does nothing.
TEST_F(AvionicsStackTest, EachSetDrawsItsEditsWhereTheDisplayIsThere) {
    struct Case {
        int setId;
        std::vector<std::pair<int, std::string>> typed;
        std::function<void(VormelApi&)> expected;
    };
    const Case cases[] = {
        {1167, {{1144, "12345"}, {1160, "11990"}},
         [](VormelApi& v) { v.BlankDevice(0); guiShowCom1Frequencies(v, 12345, 11990); }},
        {1184, {{1179, "12170"}, {1091, "abc"}}, [](VormelApi& v) { v.BlankDevice(1); guiShowCom2Frequencies(v, 12170, 0); }},
        {1174, {{1169, "10810"}, {1170, " 11395x"}},
         [](VormelApi& v) { v.BlankDevice(2); guiShowNav1Frequencies(v, 10810, 11395, 0); }},
        {1191, {{1187, "11030"}, {1188, "10900"}},
         [](VormelApi& v) { v.BlankDevice(3); guiShowNav2Frequencies(v, 11030, 10900, 0); }},
        {1215, {{1210, "123"}, {1211, "45"}}, [](VormelApi& v) { v.BlankDevice(4); showDmeLeft(v, 123); showDmeRight(v, 45, 0, 0); }},
        {1201, {{1196, "1750"}, {1197, "7"}},
         [](VormelApi& v) { v.BlankDevice(5); showDisplayNumber(v, 1750, 11); showAdfRight(v, 7, 0); }},
        // Thousands, hundreds, tens and ones from edits 1223, 1225, 1224, 1226.
        {1228, {{1223, "1"}, {1225, "2"}, {1224, "3"}, {1226, "4"}},
         [](VormelApi& v) { v.BlankDevice(7); showTransponderCode(v, 1234); }},
        {1165, {{1122, "-1500"}}, [](VormelApi& v) { showAltitudeVs(v, -1500, 4 | 2); }},
    };
    const auto press = [&](const Case& c) {
        for (const auto& [id, text] : c.typed) window->userType(id, text);
        vormel.clearCalls();
        click(c.setId);
        return calls();
    };
    for (const Case& c : cases) EXPECT_TRUE(press(c).empty()) << c.setId;

    support(kClassDigitalDisplay, {1, 3, 5, 7, 9, 11, 13, 16, 17});
    for (const Case& c : cases) {
        ScriptedVormel expected;
        c.expected(expected);
        EXPECT_THAT(press(c), ElementsAreArray(expected.calls())) << c.setId;
    }
}

// The ALT/VS Set's mask names the displays there (1: 14, 2: 16, 4: 17);
// the ADF's left display is the five-digit one where it is there.
TEST_F(AvionicsStackTest, AltVsMaskAndAdfDisplayFollowTheDevice) {
    window->userType(1122, "2500");
    support(kClassDigitalDisplay, {16});
    click(1165);
    ScriptedVormel expected;
    showAltitudeVs(expected, 2500, 2);
    EXPECT_THAT(calls(), ElementsAreArray(expected.calls()));

    support(kClassDigitalDisplay, {15});
    window->userType(1196, "17500");
    vormel.clearCalls();
    click(1201);
    ScriptedVormel adf;
    adf.BlankDevice(5);
    showDisplayNumber(adf, 17500, 15);
    showAdfRight(adf, 0, 0);
    EXPECT_THAT(calls(), ElementsAreArray(adf.calls()));
}

// The marker Set turns the lamps off, then lights the checked one unless it
// was the one of the last press.
TEST_F(AvionicsStackTest, MarkerSetTogglesTheCheckedLamp) {
    const std::pair<int, Trace> presses[] = {
        {1139, {"SetMarkerBeaconIndicators(0)", "SetMarkerBeaconIndicators(1)"}},
        {1139, {"SetMarkerBeaconIndicators(0)"}},
        {1139, {"SetMarkerBeaconIndicators(0)", "SetMarkerBeaconIndicators(1)"}},
        {1140, {"SetMarkerBeaconIndicators(0)", "SetMarkerBeaconIndicators(2)"}},
        {1141, {"SetMarkerBeaconIndicators(0)", "SetMarkerBeaconIndicators(3)"}},
    };
    for (const auto& [checked, expected] : presses) {
        window->checkRadioButton(1139, 1141, checked);
        vormel.clearCalls();
        click(1142);
        EXPECT_THAT(calls(), ElementsAreArray(expected)) << checked;
    }
}

// Reset blanks every display and puts the lamps back, repainting each time;
// the ALT/VS lamp flips the mode.
TEST_F(AvionicsStackTest, ResetAndAltVsMode) {
    support(kClassIndicator, {INDICATOR_AUD_COM1});
    click(1255);
    vormel.clearCalls();
    click(3);
    const Trace trace = calls();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace.front(), "blankAllDisplays(0)");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "resetAvionicsStackItems(0)"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), lamp(INDICATOR_AUD_COM1, 0)), trace.end());

    const int mode = model.getAltVsMode();
    click(1124);
    EXPECT_EQ(model.getAltVsMode(), mode == 0 ? 1 : 0);
}

// Start AUTO: the buttons go, the caption turns orange, Reset runs with
// repaints and the round starts on the GUI thread without any; a lamp then
// cycles unrepainted. Stop shows "Stopping" at once, without waiting; the
// unit that runs ends, then everything is repainted and given back.
TEST_F(AvionicsStackTest, StartAndStopAuto) {
    supportEveryLamp();
    supportEveryDisplay();
    support(kClassIndicator, {INDICATOR_AUD_COM1});
    click(4);
    EXPECT_TRUE(page->isAutoTestRunning());
    EXPECT_EQ(window->text(4), "Stop AUTO");
    EXPECT_EQ(window->control(4)->colour, gui::rgb(255, 165, 0));
    for (int id : kUnitButtons) EXPECT_FALSE(enabled(id)) << id;
    Trace trace = calls();
    const auto worker = std::find(trace.begin(), trace.end(), "resetAvionicsStackItems(1)");
    ASSERT_NE(worker, trace.end());
    EXPECT_EQ(trace.front(), "blankAllDisplays(0)");
    EXPECT_LT(std::find(trace.begin(), trace.end(), "resetAvionicsStackItems(0)"), worker);
    EXPECT_EQ(*(worker + 1), "BlankDevice(8)") << "the round starts with the ALT/VS unit";

    for (int step = 0; step < 20; ++step) ASSERT_TRUE(nextStep());
    vormel.clearCalls();
    click(1255);
    EXPECT_THAT(calls(), ElementsAreArray(Trace{lamp(INDICATOR_AUD_COM1, 1)}));
    for (int id : kUnitButtons) EXPECT_FALSE(enabled(id)) << id;

    click(4);
    EXPECT_EQ(window->text(4), "Stopping");
    EXPECT_EQ(window->control(4)->colour, gui::rgb(255, 0, 255));
    EXPECT_TRUE(page->sequence().busy()) << "the press returns before the unit ends";
    EXPECT_TRUE(page->isAutoTestRunning());
    runToEnd();
    trace = calls();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "refresh"), 1) << "only the stop repaints";
    EXPECT_EQ(trace.back(), "refresh");
    EXPECT_EQ(*(trace.end() - 2), "TestDevice(8)") << "the ALT/VS unit ends, no other starts";
    EXPECT_FALSE(page->isAutoTestRunning());
    EXPECT_FALSE(page->autoTestRunning);
    EXPECT_EQ(window->text(4), "Start AUTO");
    EXPECT_EQ(window->control(4)->colour, gui::rgb(235, 235, 210));
    for (int id : kUnitButtons) EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(toolkit.runningTimers().empty());
    EXPECT_EQ(vormel.otherThreadCalls, 0);
}

// The stack announces every lamp and display as it arrives, as its full
// report does: the manager learns what a page's devices carry when the page
// is made, and paints a lamp there only if they carry it.
class AvionicsStackAnnouncingAllTest : public AvionicsStackTest {
protected:
    void SetUp() override {
        supportEveryLamp();
        supportEveryDisplay();
        AvionicsStackTest::SetUp();
    }
};

// What a test sends to a display shows in the display's edit as it goes,
// and during the automatic test each lamp it sets is repainted.
TEST_F(AvionicsStackAnnouncingAllTest, ThePageFollowsWhatTheTestsSend) {
    click(1168);  // COM1's Auto
    const std::vector<MarqueeFrame> frames = marqueeFrames(5, 1);
    ASSERT_FALSE(frames.empty());
    for (int step = 0; step < 50 && window->text(1144).empty(); ++step) ASSERT_TRUE(nextStep());
    EXPECT_EQ(window->text(1144), frames.front().text);
    runToEnd();
    EXPECT_EQ(window->text(1160), frames.back().text) << "the right display's last frame";

    window->clearRecords();
    click(4);
    const auto paintedFtPerMin = [&] {
        const std::vector<gui::Paint>& paints = window->paints();
        return std::any_of(paints.begin(), paints.end(), [](const gui::Paint& p) { return p.controlId == 1138; });
    };
    for (int step = 0; step < 2000 && !paintedFtPerMin(); ++step) ASSERT_TRUE(nextStep());
    EXPECT_TRUE(paintedFtPerMin()) << "the ALT/VS unit's ft/min lamp";
    click(4);
    runToEnd();
}

// The general repaint shows the running test of this stack page (0xD02F,
// not the 0xC201 page the manager names) as running.
TEST_F(AvionicsStackTest, TheGeneralRepaintShowsTheRunningTest) {
    support(kClassDigitalDisplay, {1, 2});
    click(4);
    ASSERT_TRUE(nextStep());
    dialog->OnPaint();
    EXPECT_EQ(window->text(4), "Stop AUTO");
    EXPECT_EQ(window->control(4)->colour, gui::rgb(255, 165, 0));
    click(4);
    runToEnd();
    dialog->OnPaint();
    EXPECT_EQ(window->text(4), "Start AUTO");
}

// A round runs the units in their order and starts again; meanwhile no
// unit gives its buttons back.
TEST_F(AvionicsStackTest, TheAutomaticTestRunsItsRoundOverAndOver) {
    supportEveryLamp();
    supportEveryDisplay();
    click(4);
    const Trace firsts = {"BlankDevice(8)", "SetMarkerBeaconIndicators(3)", "IsBlankingSupported(9)",
                          "BlankDevice(0)", "BlankDevice(2)", "BlankDevice(1)", "BlankDevice(3)",
                          "BlankDevice(4)", "BlankDevice(5)", "BlankDevice(7)", "BlankDevice(6)"};
    Trace started;
    std::size_t seen = 0;
    bool round = false;
    const auto scan = [&] {
        for (const Trace& trace = vormel.calls(); seen < trace.size(); ++seen) {
            if (trace[seen] == "resetAvionicsStackItems(1)") round = true;
            else if (round && std::find(firsts.begin(), firsts.end(), trace[seen]) != firsts.end())
                started.push_back(trace[seen]);
        }
        return started.size();
    };
    for (int step = 0; step < 20000 && scan() <= firsts.size(); ++step) ASSERT_TRUE(nextStep());
    EXPECT_THAT(started, ElementsAreArray(firsts + Trace{"BlankDevice(8)"}));
    for (int id : kUnitButtons) EXPECT_FALSE(enabled(id)) << id << ": the units leave their buttons alone";
    click(4);
    runToEnd();
    EXPECT_FALSE(page->isAutoTestRunning());
}

// A page whose panel leaves while its test runs is kept aside with the test
// running, for the panel's return; the test goes with the page when the
// dialog goes.
TEST_F(AvionicsStackTest, APageKeptAsideKeepsItsRunningTestUntilTheDialogGoes) {
    support(kClassDigitalDisplay, {1, 2});
    click(4);
    ASSERT_TRUE(nextStep());
    vormel.queueRemoval(0);
    dialog->OnTimer(0);
    EXPECT_EQ(manager().pageAt(0), nullptr);
    EXPECT_TRUE(page->isAutoTestRunning());
    dialog->OnCancel();
    dialog.reset();
    EXPECT_EQ(toolkit.windowOf(kAvionicsStackDialogId), nullptr);
    EXPECT_TRUE(toolkit.runningTimers().empty());
}

}  // namespace
}  // namespace axo::testgui
