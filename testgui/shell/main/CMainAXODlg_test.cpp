#include "testgui/shell/main/CMainAXODlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include <deque>
#include <mutex>
#include <fstream>
#include <sstream>

#include "democockpit/DemoCockpit.h"
#include "hidcore/base/TextFormat.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidlib/Vormel.h"
#include "platform/paths/HeldLog.h"
#include "testgui/model/library/ScriptedVormel.h"
#include "testgui/shell/testsupport/ShellFixture.h"
#include "testgui/shell/testsupport/StartPages.h"
#include "testing/WritesPastFail.h"

namespace axo::testgui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The title forms, on a library that does not open (the dialog then stays
// inert: no device, no page, no tick).
TEST(MainDialogTitle, FormsByWhatCanBeRead) {
    testing::TempAxoDir axo;
    struct Case {
        ProgramFiles files;
        const char* starts;
        bool dllVersion;
    };
    const std::filesystem::path library = version::fileContaining(reinterpret_cast<const void*>(&OpenVormel));
    const Case cases[] = {
        {{axo.path() / "no-such-program", {}}, "AXO Test GUI (", false},
        {{version::ownExecutable(), axo.path() / "no-such-library"}, "AXO Test GUI Version 1.2.3.4 (", false},
        {{version::ownExecutable(), library}, "AXO Test GUI Version 1.2.3.4 (", true},
    };
    for (const Case& c : cases) {
        gui::RecordingToolkit toolkit;
        ScriptedVormel vormel;
        vormel.setResult("OpenVormel", -1);
        ModelRoutines routines;
        CMainAXODlg dialog(toolkit, vormel, routines, c.files);
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        EXPECT_THAT(dialog.titleText(), StartsWith(c.starts));
        EXPECT_EQ(dialog.titleText().find("  DLL Version ") != std::string::npos, c.dllVersion) << dialog.titleText();
        EXPECT_EQ(toolkit.windowOf(kMainDialogId)->title(), dialog.titleText());
        EXPECT_FALSE(dialog.opened());
        EXPECT_FALSE(dialog.pacer().running());
        EXPECT_EQ(vormel.calls().back(), "OpenVormel(2, 1, 50)");
        dialog.OnCancel();
        EXPECT_EQ(vormel.calls().back(), "CloseVormel(1)");
    }
    theLogger().close();
}

// Start-up with no device: the calls in order, illuminators on, blank all,
// debug level "NO OUTPUT", the backlight groups, and the log with its title.
TEST_F(ShellTest, StartupCallsInOrderWithNoDevice) {
    {
        ConfigurationFile config;
        config.load();
        ASSERT_TRUE(config.setDoubleById(4003, 1, 12.34));
        ASSERT_TRUE(config.save());
    }
    SlotVormel& vormel = slotVormel;
    start(false, &vormel);
    CMainAXODlg& dialog = *this->dialog;
    const std::vector<std::string>& calls = vormel.calls();
    auto at = [&](const std::string& call) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(call); }) -
               calls.begin();
    };
    EXPECT_LT(at("SetVormelLogfileName("), at("OpenVormel(2, 1, 50)"));
    EXPECT_LT(at("OpenVormel(2, 1, 50)"), at("AddAllVormelDevices(1)"));
    EXPECT_LT(at("AddAllVormelDevices(1)"), at("AddVidEnumerationRequest(1003, 29447)"));
    EXPECT_LT(at("AddVidEnumerationRequest(1003, 29462)"), at("StartPollingDevices()"));
    EXPECT_LT(at("StartPollingDevices()"), at("SetIlluminator(0, 4, 1)"));
    std::vector<std::string> lights;
    for (const std::string& call : calls) {
        if (call.starts_with("SetIlluminator(")) lights.push_back(call);
    }
    ASSERT_EQ(lights.size(), 6u + 14u);
    EXPECT_THAT(std::vector<std::string>(lights.begin(), lights.begin() + 6),
                ElementsAre("SetIlluminator(0, 4, 1)", "SetIlluminator(1, 4, 1)", "SetIlluminator(0, 2, 1)",
                            "SetIlluminator(1, 2, 1)", "SetIlluminator(0, 3, 1)", "SetIlluminator(1, 3, 1)"));
    EXPECT_EQ(lights[6], "SetIlluminator(0, 1, 255)");
    EXPECT_EQ(lights.back(), "SetIlluminator(13, 1, 255)");
    EXPECT_LT(at("SetAXODebugLevel(1)"), at("SetElevatorTrimHandTurns(1234)"));
    EXPECT_LT(at("SetElevatorTrimTakeoffRange("), at("BlankDevice(14)"));
    EXPECT_TRUE(dialog.window()->isChecked(IDC_LOG_NONE));
    EXPECT_EQ(dialog.window()->listCount(IDC_BACKLIGHT_GROUP), 14);
    EXPECT_EQ(dialog.window()->listItemText(IDC_BACKLIGHT_GROUP, 13), "CLOCK_BACKLIGHT");
    EXPECT_EQ(dialog.window()->tabCount(IDC_TABS), 0);
    EXPECT_EQ(dialog.window()->listCount(IDC_DEVICE_INFO), 0);
    EXPECT_TRUE(dialog.pacer().running());
    dialog.OnCancel();
    EXPECT_FALSE(dialog.pacer().running());
    EXPECT_THAT(fileText(axo.path() / "AXO_Test_GUI_LOG.txt"), HasSubstr(" - " + dialog.titleText() + "\n"));
}

// A trim setting the configuration gives wrongly is sent and shown as its
// default, and the log says which and what was used.
TEST_F(ShellTest, AWrongTrimSettingIsLoggedAndTheDefaultSent) {
    {
        ConfigurationFile config;
        config.load();
        ASSERT_TRUE(config.setString("ElevatorTrim", "HandTurns", "abc"));
        ASSERT_TRUE(config.setString("ElevatorTrim", "TravelTime", "-5"));
        ASSERT_TRUE(config.save());
    }
    start(false, &slotVormel);
    EXPECT_EQ(dialog->settings().trimHandTurns, 1000);
    EXPECT_EQ(dialog->settings().trimTravelTime, 500);
    const std::vector<std::string>& calls = slotVormel.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetElevatorTrimTravelTime(500)"), calls.end());
    dialog->OnCancel();
    const std::string log = fileText(axo.path() / "AXO_Test_GUI_LOG.txt");
    EXPECT_THAT(log, HasSubstr("ElevatorTrim HandTurns=\"abc\" is not a number from 0 to 655.35; 10 is used in its place"));
    EXPECT_THAT(log, HasSubstr("ElevatorTrim TravelTime=\"-5\" is not a number from 0 to 655.35; 5 is used in its place"));
}

// The About box names the version the build stamped and where the log is.
TEST_F(ShellTest, TheAboutBoxShowsTheVersionAndTheLog) {
    start(false, &slotVormel);
    std::unique_ptr<gui::Window> about = dialog->createAboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(IDC_ABOUT_VERSION), "Version 1.2.3.4");
    EXPECT_EQ(about->text(IDC_ABOUT_LOG), "Log: " + (axo.path() / "AXO_Test_GUI_LOG.txt").string());
}

// A log written elsewhere than asked, or none, is told in the status line
// at the start's end and in the About box. Folders stand in the log's
// names, which no user may write.
TEST_F(ShellTest, ALogNotWrittenOrWrittenElsewhereIsToldInTheStatusLineAndTheAboutBox) {
    const std::filesystem::path log = axo.path() / "AXO_Test_GUI_LOG.txt";
    const std::filesystem::path second = axo.path() / "AXO_Test_GUI_LOG.2.txt";
    const std::string folderInTheWay = log.string() + " cannot be written (Is a directory)";
    struct Case {
        const char* name;
        int folders;  // at the log's name and its numbered ones
        bool heldByAnother;
        std::string status;
        std::string aboutLog;
    };
    const Case cases[] = {
        {"a folder at the name", 1, false, folderInTheWay + "; this one logs to " + second.string(),
         "Log: " + second.string()},
        {"every name a folder", 9, false, "No log is written: " + folderInTheWay, "No log is written: " + folderInTheWay},
        {"another Tolvane", 0, true,
         "Another Tolvane runs beside this one and writes " + log.string() + "; this one logs to " + second.string(),
         "Log: " + second.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int number = 1; number <= c.folders; ++number) {
            std::filesystem::create_directory(number == 1 ? log : axo.path() / formatText("AXO_Test_GUI_LOG.%d.txt", number));
        }
        paths::HeldLog other;
        if (c.heldByAnother) {
            ASSERT_TRUE(other.take(log));
        }
        start(false, &slotVormel);
        EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), c.status);
        std::unique_ptr<gui::Window> about = dialog->createAboutBox();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->text(IDC_ABOUT_LOG), c.aboutLog);
        dialog->OnCancel();
        dialog.reset();
        theLogger().close();
        other.release();
        for (int number = 1; number <= 9; ++number) {
            std::filesystem::remove_all(number == 1 ? log : axo.path() / formatText("AXO_Test_GUI_LOG.%d.txt", number));
        }
    }
}

// A write of the log that fails while the program runs (a full disk) is
// told once in the status line, and the About box names it in the log's place.
TEST_F(ShellTest, ALogWriteThatFailsIsToldOnceInTheStatusLineAndTheAboutBox) {
    const std::filesystem::path log = axo.path() / "AXO_Test_GUI_LOG.txt";
    start(false, &slotVormel);
    const std::string failure = "No log is written: " + log.string() + " (File too large)";
    {
        const testing::WritesPastFail full(std::filesystem::file_size(log));
        arriveAndTick(slotVormel, 0xD001);  // its page's lines are logged
    }
    ASSERT_TRUE(tickUntil([&] { return mainWindow().text(AXODialogMgr::kStatusLineId) == failure; }));
    std::unique_ptr<gui::Window> about = dialog->createAboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(IDC_ABOUT_LOG), failure);

    manager().setControlText(AXODialogMgr::kStatusLineId, "later news");
    arriveAndTick(slotVormel, 0xD02A);
    ASSERT_TRUE(tickUntilSettled());
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), "later news");
}

// The start hands AddAllVidDevices room for every index the library can
// write; the sanitizer build stops on any overrun.
TEST_F(ShellTest, LegacyDevicesFillTheirIndexRoomWithoutOverrun) {
    SlotVormel& vormel = slotVormel;
    vormel.vidInstances = VORMEL_MAX_VID_INSTANCES + 30;  // writes the bound, no more
    start(false, &vormel);
    const std::vector<std::string>& calls = vormel.calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("AddAllVidDevices(1003, "); }),
              3);
}

// A typed backlight level is clamped to 0..255, as the slider's are.
TEST_F(ShellTest, TypedBacklightLevelsAreClamped) {
    SlotVormel& vormel = slotVormel;
    start(false, &vormel);
    gui::RecordingWindow& window = *toolkit.windowOf(kMainDialogId);
    window.userSelect(IDC_BACKLIGHT_GROUP, 4);
    EXPECT_EQ(routines.group, 4);
    const std::pair<const char*, const char*> cases[] = {
        {"300", "SetIlluminator(4, 1, 255)"}, {"-5", "SetIlluminator(4, 1, 0)"},
        {"128", "SetIlluminator(4, 1, 128)"}, {"99999999999999999999", "SetIlluminator(4, 1, 255)"},
        {"abc", "SetIlluminator(4, 1, 0)"},
    };
    for (const auto& [typed, sent] : cases) {
        vormel.clearCalls();
        window.userType(IDC_BACKLIGHT_EDIT, typed);
        window.fire(IDC_BACKLIGHT_SET, gui::ControlEvent::Clicked);
        EXPECT_THAT(vormel.calls(), ElementsAre(sent)) << typed;
    }
    vormel.clearCalls();
    window.fire(IDC_BACKLIGHT_SLIDER, gui::ControlEvent::SliderReleased, 77);
    EXPECT_THAT(vormel.calls(), ElementsAre("SetIlluminator(4, 1, 77)"));

}

// The demo cockpit: a page per row of the device table, the console tab
// last, the device-info lines with their firmware texts, the clipboard copy,
// the trim texts on every page.
TEST_F(ShellTest, StartupOnTheDemoCockpit) {
    start();
    EXPECT_TRUE(dialog->opened());
    EXPECT_EQ(routines.binds, 1);
    // A page per panel (the twin-turboprop set has eight), the console last.
    const std::vector<std::string> captions = tabCaptions();
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "Protocol Data");
    EXPECT_THAT(captions, ::testing::IsSupersetOf({"Master Turbo", "Flaps", "Breakers 3 x 9", "G1000 Audio",
                                                   "Joystick with Actuator Switches", "Flap and Throttle",
                                                   "Avionics Stack D02F", "Main Avionics Board", "B200 Main",
                                                   "B200 Annunciators", "B200 Copilot CB", "B200 Environment",
                                                   "B200 Fuel", "B200 Ignition", "B200 Lights", "B200 Pilot CB",
                                                   "Kodiak Lower CB", "Bell 407 Fwd CB"}));
    EXPECT_THAT(captions, ::testing::IsSupersetOf({"737 Auto Brake", "GMC 710"}));
    const auto joystick = std::find(captions.begin(), captions.end(), "Joystick with Actuator Switches");
    EXPECT_EQ(manager().secondJoystickPage(), manager().pageAt(static_cast<int>(joystick - captions.begin())));
    const std::vector<std::string> lines = listLines(mainWindow(), IDC_DEVICE_INFO);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Turbo Master Panel Device 0xD001: Version 1 (Y=2024)");
    EXPECT_THAT(lines, ::testing::Contains("        Slave count: 0"));
    mainWindow().fire(IDC_COPY_DEVICE_INFO, gui::ControlEvent::Clicked);
    std::string expected;
    for (const std::string& line : lines) expected += line + "\r\n";
    EXPECT_EQ(toolkit.clipboard(), expected);
    for (const auto& page : manager().pages()) {
        if (page->hasControl(1320)) {
            EXPECT_EQ(page->window()->text(1320), formatText("%.2f", dialog->settings().trimHandTurns / 100.0));
        }
    }
    EXPECT_TRUE(manager().pageAt(0)->window()->isShown());
    EXPECT_FALSE(manager().pageAt(1)->window()->isShown());
}

// Removals and arrivals between ticks: every queued removal in one tick,
// pages and tabs follow, the console tab stays last, the page of the newly
// selected tab is shown, a device in a higher slot than a freed one is still
// walked, and a panel that comes back gets its page back where it stood.
TEST_F(ShellTest, HotPlugFollowsPagesAndTabs) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xC200);
    vormel.plug(0xD001);
    vormel.plug(0xD02A);
    start(false, &vormel);
    ASSERT_THAT(tabCaptions(), ElementsAre("Main Avionics Board", "Master Turbo", "Flap and Throttle",
                                           "Protocol Data"));
    vormel.queueRemoval(0);
    vormel.queueRemoval(1);
    dialog->OnTimer(0);
    EXPECT_THAT(tabCaptions(), ElementsAre("Flap and Throttle", "Protocol Data"));
    CAXODialog* shown = manager().selectedPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->window()->isShown());
    EXPECT_EQ(manager().pageAt(1), static_cast<CAXODialog*>(manager().consolePage()));
    EXPECT_EQ(manager().consolePage()->getTabIndex(), 1);

    // Slot 2 is still polled, listed and sent to with slots 0 and 1 free.
    vormel.clearCalls();
    dialog->OnTimer(0);
    EXPECT_THAT(vormel.calls(), ::testing::Contains("GetInputData(2)"));
    manager().consolePage()->executeCommand("l");
    EXPECT_EQ(listLines(*manager().consolePage()->window(), IDC_CONSOLE_RESPONSES).back(),
              "Index  2: Cessna Flap and Throttle Console (0xD02A)");

    arriveAndTick(vormel, 0xD001);
    EXPECT_THAT(tabCaptions(), ElementsAre("Master Turbo", "Flap and Throttle", "Protocol Data"));
    EXPECT_EQ(vormel.GetPid(0), 0xD001);

    vormel.queueRemoval(2);
    vormel.queueRemoval(0);
    dialog->OnTimer(0);
    dialog->OnTimer(0);
    EXPECT_TRUE(manager().pages().empty()) << "the console page goes with the last device page";
    EXPECT_EQ(mainWindow().tabCount(IDC_TABS), 0);
}

// Two panels leave and another arrives before the removals are taken: the
// library gives the arrival the lower freed slot while that slot's removal
// still waits behind the other. The new panel keeps its slot and gets its
// pages; the old ones' pages go.
TEST_F(ShellTest, ARemovalTakenAfterAnArrivalInItsSlotLeavesTheNewPanel) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xC200);
    vormel.plug(0xD02A);
    start(false, &vormel);
    ASSERT_THAT(tabCaptions(), ElementsAre("Main Avionics Board", "Flap and Throttle", "Protocol Data"));
    vormel.queueRemoval(1);
    vormel.queueRemoval(0);
    vormel.queueArrival(0xD001);
    ASSERT_TRUE(tickUntilSettled());
    EXPECT_EQ(vormel.GetPid(0), 0xD001);
    EXPECT_THAT(tabCaptions(), ElementsAre("Master Turbo", "Protocol Data"));
}

// An arrival's tick waits on no device: the device is opened, its full
// report read and, once the run of arrivals is over, the trim settings sent,
// each elsewhere (held here), and the pages come with the tick that takes the
// report's answer. A device that leaves before its answers are taken gets no pages.
TEST_F(ShellTest, AnArrivalsTickWaitsOnNoDevice) {
    SlotVormel& vormel = slotVormel;
    start(false, &vormel);
    holdRequests();
    const auto runHeld = [&] {
        vormel.clearCalls();
        runHeldRequests();
        return vormel.calls();
    };
    const auto waits = [](const std::vector<std::string>& calls) {
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("GetFullReportFromDevice(") || call.starts_with("SetElevatorTrim");
        });
    };
    vormel.queueArrival(0xD001);
    vormel.clearCalls();
    dialog->OnTimer(0);
    EXPECT_EQ(waits(vormel.calls()), 0);
    EXPECT_EQ(vormel.GetPid(0), -1) << "the device was opened on the tick";
    runHeld();
    EXPECT_EQ(vormel.GetPid(0), 0xD001);
    vormel.clearCalls();
    dialog->OnTimer(0);
    EXPECT_EQ(waits(vormel.calls()), 0);
    EXPECT_TRUE(manager().pages().empty());
    EXPECT_THAT(runHeld(), ElementsAre("GetFullReportFromDevice(0)"));
    vormel.clearCalls();
    dialog->OnTimer(0);
    EXPECT_EQ(waits(vormel.calls()), 0);
    EXPECT_THAT(tabCaptions(), ElementsAre("Master Turbo", "Protocol Data"));
    vormel.clearCalls();
    for (int tick = 0; tick < 4; ++tick) dialog->OnTimer(0);  // after the run: the list, the boxes, the settings
    EXPECT_EQ(waits(vormel.calls()), 0);
    EXPECT_THAT(runHeld(), ::testing::IsSupersetOf({StartsWith("SetElevatorTrimHandTurns("),
                                                   StartsWith("SetElevatorTrimTakeoffRange(")}));

    // Gone before the answer to its report is taken, and before the answer to its opening.
    for (const bool opened : {true, false}) {
        vormel.queueArrival(0xD02A);
        dialog->OnTimer(0);
        runHeld();
        if (opened) dialog->OnTimer(0);  // its report asked
        vormel.queueRemoval(1);
        dialog->OnTimer(0);
        runHeld();
        dialog->OnTimer(0);
        EXPECT_THAT(tabCaptions(), ElementsAre("Master Turbo", "Protocol Data")) << (opened ? "opened" : "opening");
        EXPECT_EQ(vormel.GetPid(1), -1);
    }
}

// A hub that drops out and comes back: opened arrivals whose panels left
// again before the tick took them are all taken in one tick, cost it nothing
// and send nothing; the report of the panel that stayed, queued behind them,
// is asked in that same tick, and its pages bring the power lamps once.
TEST_F(ShellTest, StaleArrivalsAreTakenInOneTickAndHoldNoPresentPanelBack) {
    SlotVormel& vormel = slotVormel;
    start(false, &vormel);
    holdRequests();
    constexpr int kStale = 12;
    for (int arrival = 0; arrival < kStale; ++arrival) vormel.queueArrival(0xD002 + arrival);
    vormel.queueArrival(0xD001);
    dialog->OnTimer(0);
    runHeldRequests();  // every panel opened, the one that stays last
    ASSERT_EQ(vormel.GetPid(kStale), 0xD001);
    for (int index = 0; index < kStale; ++index) vormel.queueRemoval(index);
    const int lampSends = routines.powerLampSends;
    vormel.clearCalls();
    dialog->OnTimer(0);
    EXPECT_EQ(heldRequests.size(), 1u) << "the present panel's full report, asked in the tick";
    EXPECT_EQ(routines.powerLampSends, lampSends);
    for (const std::string& call : vormel.calls()) EXPECT_THAT(call, Not(HasSubstr("Illuminator"))) << call;
    ASSERT_TRUE(tickUntil([&] { return runHeldRequests(), !dialog->hotPlugUnderWay(); }));
    EXPECT_THAT(tabCaptions(), ElementsAre("Master Turbo", "Protocol Data"));
    EXPECT_EQ(routines.powerLampSends, lampSends + 1);
}

// A page's devices are a set: a device added twice stands once (also the
// twice-added layout page and the fuel-selector walk), and its removal takes
// the page away.
TEST_F(ShellTest, APageHoldsEachDeviceOnce) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xD001);
    start(false, &vormel);
    CAXODialog* page = manager().pageAt(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(manager().processDialogAddition(0, "again", page->getDialogId(), -1), page);
    manager().addSlavePanels();
    EXPECT_EQ(page->deviceIndices(), std::vector<int>{0});
    EXPECT_EQ(manager().removeDevice(0), 0);
    EXPECT_TRUE(manager().pages().empty());
}

// Panels whose pages have one caption: a later tab names its device's
// product id, and a number where that is taken too, so that the tabs can be
// told apart.
TEST_F(ShellTest, ATabWhoseCaptionIsTakenGetsTheProductId) {
    slotVormel.plug(0xD002);
    slotVormel.plug(0xD013);
    start(false, &slotVormel);
    // A second page of that caption for the same panel (as an avionics
    // stack's pages at two selectors).
    ASSERT_NE(manager().processDialogAddition(1, "GPS 430/530", 137, 1), nullptr);
    EXPECT_THAT(tabCaptions(),
                ElementsAre("GPS 430/530", "GPS 430/530 (D013)", "GPS 430/530 (D013, 2)", "Protocol Data"));
}

// The layout is read for each device after its own full report: a device
// without layouts gets 0, whatever the device before it had.
TEST_F(ShellTest, TheLayoutIsReadPerDevice) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xD050);
    vormel.plug(0xB201);
    vormel.setResult("GetLayoutOfDevice", 1);
    start(false, &vormel);
    EXPECT_THAT(tabCaptions(), ElementsAre("GCU 476", "B200 Main", "B200 Annunciators", "B200 Copilot CB",
                                           "B200 Environment", "B200 Fuel", "B200 Ignition", "B200 Lights",
                                           "B200 Pilot CB", "Protocol Data"));
}

// A panel with layouts whose report carries none takes the layout of the
// nearest lower panel whose report carried one (else 0), at the start and
// when it arrives, whatever report the library decoded last.
TEST_F(ShellTest, APanelWithoutItsOwnLayoutTakesTheNearestLowerOne) {
    struct LayoutVormel : SlotVormel {
        std::map<int, int> layouts;  // by slot: the layout its report carries
        int GetLayoutOfDevice(int index) override {
            const auto found = layouts.find(index);
            return found == layouts.end() ? VORMEL_NOTHING_THERE : found->second;
        }
    } vormel;
    vormel.plug(0xD050);
    vormel.layouts[vormel.plug(0xD050)] = 2;
    const int third = vormel.plug(0xD050);
    start(false, &vormel);
    EXPECT_THAT(tabCaptions(), ElementsAre("GCU 475", "GCU 477", "Protocol Data"));
    arriveAndTick(vormel, 0xD050);
    ASSERT_TRUE(tickUntilSettled());
    EXPECT_THAT(tabCaptions(), ElementsAre("GCU 475", "GCU 477", "Protocol Data"));
    EXPECT_THAT(manager().pageAt(1)->deviceIndices(), UnorderedElementsAre(1, third, third + 1));
    dialog.reset();  // before the test's own library goes
}

// Joystick and console tabs stay last while device pages come and go; the
// joystick tab goes with the last joystick device.
TEST_F(ShellTest, JoystickAndConsoleTabsStayLast) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xD014);
    start(true, &vormel);
    EXPECT_THAT(tabCaptions(), ElementsAre("Joystick with Actuator Switches", "Joystick Info",
                                           "Protocol Data"));
    arriveAndTick(vormel, 0xD001);
    EXPECT_THAT(tabCaptions(), ElementsAre("Joystick with Actuator Switches", "Master Turbo",
                                           "Joystick Info", "Protocol Data"));
    mainWindow().userSelect(IDC_TABS, 2);
    EXPECT_TRUE(manager().joystickPage()->window()->isShown());
    vormel.queueRemoval(1);
    dialog->OnTimer(0);
    EXPECT_EQ(manager().joystickPage()->getTabIndex(), 1);
    EXPECT_TRUE(manager().joystickPage()->window()->isShown());
    vormel.queueRemoval(0);
    dialog->OnTimer(0);
    EXPECT_TRUE(manager().pages().empty());
}

// Errors (page families that do not exist yet, such as the Master Turbo
// panel's) go to the log and the status line; no modal box is shown, so no
// tick runs inside another.
TEST_F(ShellTest, ErrorsGoToTheLogAndTheStatusLine) {
    dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
    dialog->dialogMgr().setPageMakers({}, {});
    ASSERT_TRUE(dialog->start());
    ASSERT_TRUE(awaitStartPages(*dialog));
    EXPECT_TRUE(toolkit.messageBoxes().empty());
    EXPECT_THAT(mainWindow().text(AXODialogMgr::kStatusLineId), StartsWith("Could not add dialog for device "));
    EXPECT_THAT(tabCaptions(), ::testing::Contains("Protocol Data"));
    EXPECT_THAT(fileText(axo.path() / "AXO_Test_GUI_LOG.txt"), HasSubstr("Error: Could not add dialog 84"));
}

// A problem found at start (a mistyped AXO_HID, an unusable AXO folder) is
// logged, stays in the status line and is shown once as a message box, after
// the start; an empty one shows nothing.
TEST_F(ShellTest, AStartProblemIsLoggedShownInTheStatusLineAndOnceInABox) {
    start();
    toolkit.runPending();
    const size_t boxes = toolkit.messageBoxes().size();
    const std::string problem = "AXO_HID is \"emu\", which names no HID backend";
    dialog->showStartProblem("");
    dialog->showStartProblem(problem);
    EXPECT_EQ(toolkit.messageBoxes().size(), boxes) << "the box waits for the loop";
    toolkit.runPending();
    ASSERT_EQ(toolkit.messageBoxes().size(), boxes + 1);
    EXPECT_EQ(toolkit.messageBoxes().back(), (gui::MessageBoxRecord{problem, "Tolvane", gui::MessageKind::Warning}));
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), problem);
    EXPECT_THAT(fileText(axo.path() / "AXO_Test_GUI_LOG.txt"), HasSubstr(problem));
}

// What the library noted for the user (a panel that may not be opened, a
// damaged configuration kept aside) is logged and shown in the status line,
// each text once; the first of each kind also in a box, after the start.
// A refused panel plugged in later is told as it arrives.
TEST_F(ShellTest, TheLibrarysNoticesAreShownOnceEach) {
    const std::string refused[] = {
        "permission denied opening /dev/hidraw3: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
        "logged-in user access to the devices; install it with scripts/install-udev-rule",
        "permission denied opening /dev/hidraw4: the udev rule \"/etc/udev/rules.d/70-axo-hid.rules\" gives the "
        "logged-in user access to the devices; install it with scripts/install-udev-rule",
    };
    const std::string kept = (axo.path() / "AXOConfiguration.xml").string() + " could not be read (line 1); it is kept as " +
                             (axo.path() / "AXOConfiguration.xml.unreadable").string();
    slotVormel.plug(0xD001);
    slotVormel.notices = {{VORMEL_NOTICE_DEVICE_REFUSED, refused[0]},
                          {VORMEL_NOTICE_CONFIGURATION_KEPT, kept},
                          {VORMEL_NOTICE_DEVICE_REFUSED, refused[0]}};
    start(false, &slotVormel);
    EXPECT_TRUE(toolkit.messageBoxes().empty()) << "the boxes wait for the loop";
    toolkit.runPending();
    constexpr gui::MessageKind warning = gui::MessageKind::Warning;
    EXPECT_EQ(toolkit.messageBoxes(),
              (std::vector<gui::MessageBoxRecord>{{refused[0], "Tolvane", warning}, {kept, "Tolvane", warning}}));
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), kept);

    slotVormel.notices = {{VORMEL_NOTICE_DEVICE_REFUSED, refused[1]}};
    slotVormel.queueArrival(0xD006);
    ASSERT_TRUE(tickUntil([&] { return slotVormel.notices.empty(); }));
    toolkit.runPending();
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), refused[1]);
    EXPECT_EQ(toolkit.messageBoxes().size(), 2u) << "one box for the refusals";
    dialog->OnCancel();
    const std::string log = fileText(axo.path() / "AXO_Test_GUI_LOG.txt");
    for (const std::string& notice : {refused[0], refused[1], kept}) {
        const std::size_t first = log.find(notice);
        EXPECT_NE(first, std::string::npos) << notice;
        EXPECT_EQ(log.find(notice, first + 1), std::string::npos) << "once: " << notice;
    }
}

// A panel gone again before its open costs the tick nothing and sends
// nothing: the arrival behind it is taken in the same tick. A real refusal
// after it is boxed.
TEST_F(ShellTest, AnArrivalWhosePanelIsGoneCostsNoTickAndARefusalIsBoxed) {
    slotVormel.plug(0xD001);
    start(false, &slotVormel);
    toolkit.runPending();
    ASSERT_TRUE(tickUntilSettled());
    const std::size_t boxes = toolkit.messageBoxes().size();
    slotVormel.notOpened = {0xD006};
    slotVormel.queueArrival(0xD006);
    slotVormel.queueArrival(0xD002);
    const int lampSends = routines.powerLampSends;
    dialog->OnTimer(0);
    EXPECT_TRUE(slotVormel.arrivals.empty()) << "both in the first tick";
    ASSERT_TRUE(tickUntilSettled());
    EXPECT_EQ(routines.powerLampSends, lampSends + 1) << "the second arrival's lamps, with its pages";

    slotVormel.clearCalls();
    slotVormel.notOpened = {0xD006};
    slotVormel.queueArrival(0xD006);
    const int settledSends = routines.powerLampSends;
    ASSERT_TRUE(tickUntilSettled());
    EXPECT_EQ(routines.powerLampSends, settledSends);
    for (const std::string& call : slotVormel.calls()) EXPECT_THAT(call, Not(HasSubstr("Trim"))) << call;
    toolkit.runPending();
    EXPECT_EQ(toolkit.messageBoxes().size(), boxes) << "nothing to tell of a panel gone";

    const std::string refused = "permission denied opening /dev/hidraw5";
    slotVormel.notOpened = {0xD003};
    slotVormel.notices = {{VORMEL_NOTICE_DEVICE_REFUSED, refused}};
    slotVormel.queueArrival(0xD003);
    ASSERT_TRUE(tickUntil([&] { return slotVormel.notices.empty(); }));
    toolkit.runPending();
    ASSERT_EQ(toolkit.messageBoxes().size(), boxes + 1);
    EXPECT_EQ(toolkit.messageBoxes().back(), (gui::MessageBoxRecord{refused, "Tolvane", gui::MessageKind::Warning}));
}

// The library notes a panel whose full report ran out, as the real one
// does: on the thread that asked for the report.
class SilentPanelVormel : public SlotVormel {
public:
    explicit SilentPanelVormel(int silentProduct) : silentProduct_(silentProduct) {}
    static std::string noticeFor(int index) {
        return formatText("Device index %d, PID 0xD006, path /DEV/HIDRAW%d did not answer its full report within 5000 ms",
                          index, index);
    }
    int GetFullReportFromDevice(int index) override {
        if (GetPid(index) == silentProduct_) {
            std::lock_guard lock(mutex_);
            notices.push_back({VORMEL_NOTICE_NO_FULL_REPORT, noticeFor(index)});
        }
        return SlotVormel::GetFullReportFromDevice(index);
    }
    int TakeVormelNotice(int* kind, char* text, int size) override {
        std::lock_guard lock(mutex_);
        return SlotVormel::TakeVormelNotice(kind, text, size);
    }

private:
    const int silentProduct_;
    std::mutex mutex_;
};

// A panel that did not answer its full report is named in the status line
// and the log, at start and as it arrives, each time, and boxed never.
TEST_F(ShellTest, APanelThatDidNotAnswerItsFullReportIsNamed) {
    SilentPanelVormel vormel(0xD006);
    vormel.plug(0xD001);
    vormel.plug(0xD006);
    start(false, &vormel);
    toolkit.runPending();
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), SilentPanelVormel::noticeFor(1));
    arriveAndTick(vormel, 0xD006);
    EXPECT_EQ(mainWindow().text(AXODialogMgr::kStatusLineId), SilentPanelVormel::noticeFor(2));
    toolkit.runPending();
    EXPECT_TRUE(toolkit.messageBoxes().empty());
    dialog->OnCancel();
    dialog.reset();  // before the test's own library goes
    const std::string log = fileText(axo.path() / "AXO_Test_GUI_LOG.txt");
    for (int index : {1, 2}) EXPECT_THAT(log, HasSubstr("Tolvane: " + SilentPanelVormel::noticeFor(index)));
}

// With no panel at all the user is told, once, where to go on; a refused
// panel says more than that, and a panel opened needs no word.
TEST_F(ShellTest, NoDeviceAtAllIsToldOnceInTheStatusLineAndTheLog) {
    const std::string noDevice =
        "No AXO device found: plug one in (see Real devices in the README), or try the demo cockpit with "
        "AXO_HID=emulated";
    struct Case {
        int plugged;  // 0: none
        bool refused;
        bool told;
    };
    for (const Case c : {Case{0, false, true}, Case{0, true, false}, Case{0xD001, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.plugged << " " << c.refused);
        SlotVormel vormel;
        if (c.plugged) vormel.plug(c.plugged);
        if (c.refused) vormel.notices = {{VORMEL_NOTICE_DEVICE_REFUSED, "permission denied opening /dev/hidraw3"}};
        start(false, &vormel);
        toolkit.runPending();
        EXPECT_EQ(dialog->window()->text(AXODialogMgr::kStatusLineId) == noDevice, c.told);
        dialog->OnCancel();
        dialog.reset();
        theLogger().close();
        const std::string log = fileText(axo.path() / "AXO_Test_GUI_LOG.txt");
        EXPECT_EQ(log.find(noDevice) != std::string::npos, c.told) << log;
        EXPECT_EQ(log.find(noDevice), log.rfind(noDevice));
    }
    EXPECT_TRUE(std::none_of(toolkit.messageBoxes().begin(), toolkit.messageBoxes().end(),
                             [&](const gui::MessageBoxRecord& box) { return box.text == noDevice; }));
}

// The tick is paced by one GUI timer: starting again adds none, each firing
// is one poll.
TEST_F(ShellTest, TicksComeFromTheGuiTimerOneAtATime) {
    start();
    const int timer = dialog->pacer().timerId();
    ASSERT_NE(timer, 0);
    dialog->pacer().start();
    EXPECT_EQ(dialog->pacer().timerId(), timer);
    EXPECT_EQ(toolkit.runningTimers(), std::vector<int>{timer});
    const int polls = routines.polls;
    for (int tick = 1; tick <= 3; ++tick) {
        ASSERT_TRUE(toolkit.fireTimer(timer));
        EXPECT_EQ(routines.polls, polls + tick);
    }
}

// Closing with the tick's timer running: the timer goes at once, a firing
// that was due does nothing, the library is closed.
TEST_F(ShellTest, ShutdownInTheMiddleOfATick) {
    SlotVormel& vormel = slotVormel;
    vormel.plug(0xD001);
    start(false, &vormel);
    const int timer = dialog->pacer().timerId();
    ASSERT_TRUE(dialog->pacer().running());
    const int polls = routines.polls;
    mainWindow().fire(IDC_MAIN_CLOSE, gui::ControlEvent::Clicked);
    EXPECT_FALSE(dialog->pacer().running());
    EXPECT_EQ(vormel.calls().back(), "CloseVormel(1)");
    EXPECT_FALSE(toolkit.fireTimer(timer));
    toolkit.runPending();
    EXPECT_EQ(routines.polls, polls);
}

}  // namespace
}  // namespace axo::testgui
