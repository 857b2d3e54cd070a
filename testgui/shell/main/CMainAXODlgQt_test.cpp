// The main dialog with the model's routines on real Qt widgets (offscreen) on the demo cockpit: the
// timer's ticks fill the protocol console, a command typed into its
// box is answered, and Close ends it. With AXO_SCREENSHOT set, the window is
// saved there as a PNG (the README's picture).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "hidlib/Vormel.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/gui/qt/WindowSystemClose.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

// libVormel.so hands its demo cockpit over when it is loaded.
namespace {
const AXODemoCockpitControl* demoCockpit = nullptr;
}
extern "C" void AXODemoCockpitAttached(const AXODemoCockpitControl* control) { demoCockpit = control; }
const AXODemoCockpitControl* libraryDemoCockpit() { return demoCockpit; }

namespace axo::testgui {
namespace {

// The caption of a control of the main dialog or of the first page that has it.
std::string captionOf(CMainAXODlg& dialog, int control) {
    if (dialog.hasControl(control)) return dialog.window()->text(control);
    for (const auto& page : dialog.dialogMgr().pages()) {
        if (page->hasControl(control)) return page->window()->text(control);
    }
    return "<on no page>";
}

TEST(MainDialogQt, RunsOnTheDemoCockpitOnRealWidgets) {
    CTestConsoleDlg::resetFirstPoll();  // an earlier dialog of the process may have listed the devices
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        window.widget()->resize(1100, 720);
        EXPECT_THAT(window.title(), ::testing::StartsWith("AXO Test GUI Version 1.2.3.4 ("));
        // The console's tab is the last; the device pages stand before it.
        const int tabs = window.tabCount(IDC_TABS);
        ASSERT_GE(tabs, 1);
        CTestConsoleDlg* console = dialog.dialogMgr().consolePage();
        ASSERT_NE(console, nullptr);
        EXPECT_EQ(dialog.dialogMgr().pageAt(tabs - 1), console);
        window.setCurrentTab(IDC_TABS, tabs - 1);
        dialog.dialogMgr().onTabChange();
        auto& page = dynamic_cast<gui::QtWindow&>(*console->window());
        EXPECT_TRUE(page.widget()->isVisible());
        ASSERT_TRUE(pumpUntil([&] { return page.listCount(IDC_CONSOLE_RESPONSES) >= 5; }));

        auto* commands = dynamic_cast<QPlainTextEdit*>(page.controlWidget(IDC_CONSOLE_COMMANDS));
        ASSERT_NE(commands, nullptr);
        commands->setFocus();
        QTest::keyClicks(commands, "l 0");
        QTest::keyClick(commands, Qt::Key_Return);
        ASSERT_TRUE(pumpUntil([&] {
            const int last = page.listCount(IDC_CONSOLE_RESPONSES) - 1;
            return page.listItemText(IDC_CONSOLE_RESPONSES, last) == "Index  0: Turbo Master Panel (0xD001)";
        }));
        EXPECT_EQ(console->lastLineCount(), 2);
        if (const char* file = std::getenv("AXO_SCREENSHOT")) {
            EXPECT_TRUE(window.widget()->grab().save(file, "PNG"));
        }
        QWidget* close = window.controlWidget(IDC_MAIN_CLOSE);
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        EXPECT_FALSE(dialog.pacer().running());
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

// A box open at the start (a wrong AXO_DEMO, a damaged configuration) does
// not hold the window: its close from the title bar ends the program as
// Close does, and the box goes with it.
TEST(MainDialogQt, TheWindowsCloseEndsItWhileAStartBoxIsOpen) {
    CTestConsoleDlg::resetFirstPoll();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        dialog.showStartProblem("AXO_DEMO=all:9 names no group");
        gui::closeOnceABoxIsUp(*dynamic_cast<gui::QtWindow&>(*dialog.window()).widget());
        bool held = false;
        const int guard = toolkit.startTimer(
            std::chrono::duration_cast<std::chrono::milliseconds>(axo::testing::kHangBound), [&] {
                held = true;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(top)) box->reject();
                }
                dialog.OnCancel();
            });
        dialog.run();
        toolkit.stopTimer(guard);
        EXPECT_FALSE(held) << "the close was lost while the box was open";
        EXPECT_FALSE(dialog.pacer().running());
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

// With nothing new on the panels the GUI thread rests instead of ticking a
// hundred times a second, and a switch moved meanwhile is shown through the
// wake its record brings. The rest tick is off here; the only other news is
// the yoke's sweep, once a second, which would show the lamp too when the
// switch's wake were lost. So the device news is counted: the lamp must come
// with the switch's record's news alone. A move starts just after a sweep, and one
// that still met a sweep (a slow machine) is tried again; a lost wake meets
// one every time.
TEST(MainDialogQt, AnIdleDialogRestsUntilADeviceHasNews) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    ASSERT_NE(demoCockpit, nullptr) << "AXO_HID must be emulated";
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        dialog.pacer().setRestPeriod(std::chrono::hours(1));
        // The 737 auto-brake panel's fuel-flow switch: "FF: Reset" at 0, "FF:Used" at 2.
        constexpr int kFuelFlowLamp = 1956;
        const auto newsCount = [&] { return library.WaitForDeviceNews(-1, 0); };
        ASSERT_TRUE(pumpUntil([&] { return dialog.pacer().resting(); }));
        EXPECT_EQ(captionOf(dialog, kFuelFlowLamp), "FF: Reset");
        // A move's record counts twice: queued by the panel's device, then
        // taken into the library's record list.
        constexpr int kNewsOfAMove = 2;
        constexpr int kTries = 5;
        int alone = 0;
        for (int attempt = 0; attempt < kTries && alone == 0; ++attempt) {
            for (const auto& [position, caption] : {std::pair{2, "FF:Used"}, std::pair{0, "FF: Reset"}}) {
                const int before = newsCount();
                library.WaitForDeviceNews(before, VORMEL_MAX_NEWS_WAIT_MS);  // a sweep, or a second
                ASSERT_TRUE(pumpUntil([&] { return dialog.pacer().resting(); }));
                const int seen = newsCount();
                ASSERT_EQ(demoCockpit->operate(demoCockpit->cockpit, 0xD017, CLASS_DIGITAL_CONTROL, 0,
                                               SWITCH_FUEL_FLOW, static_cast<std::uint16_t>(position)),
                          1);
                EXPECT_TRUE(pumpUntil([&] { return captionOf(dialog, kFuelFlowLamp) == caption; }));
                if (newsCount() == seen + kNewsOfAMove) ++alone;
            }
        }
        EXPECT_GT(alone, 0) << "every move was shown only with other news: its wake was lost";
        dialog.OnCancel();
    }
    QCoreApplication::processEvents();
    theLogger().close();
}

// The open devices that no page shows.
std::vector<int> devicesWithoutAPage(CMainAXODlg& dialog, VormelApi& library) {
    std::vector<int> missing;
    for (int index = 0; index < kDeviceSlots; ++index) {
        if (library.GetPid(index) == -1) continue;
        const auto& pages = dialog.dialogMgr().pages();
        const bool shown = std::ranges::any_of(pages, [index](const auto& page) {
            return std::ranges::find(page->deviceIndices(), index) != page->deviceIndices().end();
        });
        if (!shown) missing.push_back(index);
    }
    return missing;
}

// An all-pages group plugged in while the program runs, identical panels
// among them arriving together: all fifty devices open and each gets its
// page.
TEST(MainDialogQt, AnAllPagesGroupPluggedInWhileItRunsIsOpenedWholeWithItsPages) {
    ASSERT_NE(demoCockpit, nullptr) << "AXO_HID must be emulated";
    CTestConsoleDlg::resetFirstPoll();
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    {
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        const int atStart = library.GetDeviceCount();
        ASSERT_TRUE(pumpUntil([&] { return devicesWithoutAPage(dialog, library).empty(); }));
        ASSERT_EQ(demoCockpit->plugAllPagesGroup(demoCockpit->cockpit, 1), 36);
        EXPECT_TRUE(pumpUntil([&] { return library.GetDeviceCount() == 50; }))
            << atStart << " at the start, " << library.GetDeviceCount() << " now";
        EXPECT_TRUE(pumpUntil([&] { return devicesWithoutAPage(dialog, library).empty(); }))
            << ::testing::PrintToString(devicesWithoutAPage(dialog, library));
        dialog.OnCancel();
    }
    demoCockpit->plugAllPagesGroup(demoCockpit->cockpit, 0);
    QCoreApplication::processEvents();
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
