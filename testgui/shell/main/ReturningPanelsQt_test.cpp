// Panels that leave and come back while the program runs, on real widgets
// (offscreen) on the library's demo cockpit: a panel of one page gets that
// page back where its tab stood, showing what the tester set on it; a hub
// re-plugged brings every page back in the start's order, also where a
// panel answered after the start's wait; and a hub re-plugged a hundred
// times in a few seconds brings every page back with the start's captions,
// sends no lamp command for an arrival passed over, and fills neither log.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/log/Logger.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testgui/shell/testsupport/StartPages.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

constexpr int kStackPanel = 0xD02F;
constexpr int kComLeftEdit = 1144;
constexpr int kAltVsLamp = 1124;
constexpr int kStartAuto = 4;

int countOf(std::string_view text, std::string_view what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

std::string joined(const std::vector<std::string>& captions) {
    std::string text;
    for (const std::string& caption : captions) text += "[" + caption + "] ";
    return text;
}

class ReturningPanelsQt : public ::testing::Test {
protected:
    void SetUp() override {
        demo = libraryDemoCockpit();
        ASSERT_NE(demo, nullptr) << "AXO_HID must be emulated";
    }
    void TearDown() override {
        if (demo) {
            demo->plugAllPagesGroup(demo->cockpit, 0);
            demo->setPlugged(demo->cockpit, kStackPanel, 0, 1);
        }
        QCoreApplication::processEvents();
        theLogger().close();
    }

    // `afterStartPages` runs once the start's own pages stand (its wait for the reports is over).
    void startDialog(const std::function<void()>& afterStartPages = [] {}) {
        CTestConsoleDlg::resetFirstPoll();
        dialog = std::make_unique<CMainAXODlg>(toolkit, library, routines, ProgramFiles{version::ownExecutable(), {}});
        ASSERT_TRUE(dialog->start());
        ASSERT_TRUE(awaitStartPages(*dialog));
        afterStartPages();
        window().show();
        ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    }
    gui::QtWindow& window() { return dynamic_cast<gui::QtWindow&>(*dialog->window()); }
    std::vector<std::string> tabs() {
        std::vector<std::string> captions;
        for (int tab = 0; tab < window().tabCount(IDC_TABS); ++tab)
            captions.push_back(window().listItemText(IDC_TABS, tab));
        return captions;
    }
    // Every open panel on a page, and nothing left to do.
    bool settled() {
        if (dialog->hotPlugUnderWay()) return false;
        for (int index = 0; index < kDeviceSlots; ++index) {
            if (library.GetPid(index) == -1) continue;
            const bool shown = std::ranges::any_of(dialog->dialogMgr().pages(), [index](const auto& page) {
                return std::ranges::find(page->deviceIndices(), index) != page->deviceIndices().end();
            });
            if (!shown) return false;
        }
        return true;
    }
    int tabOfProduct(int productId) {
        for (int tab = 0; const CAXODialog* page = dialog->dialogMgr().pageAt(tab); ++tab) {
            const std::vector<int>& devices = page->deviceIndices();
            if (devices.size() == 1 && library.GetPid(devices.front()) == productId) return tab;
        }
        return -1;
    }
    void click(gui::QtWindow& page, int id) {
        QWidget* widget = page.controlWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    std::size_t logLines() {
        return static_cast<std::size_t>(countOf(axo.read("Tolvane.txt"), "\n") +
                                        countOf(axo.read("AXO_Test_GUI_LOG.txt"), "\n"));
    }

    const AXODemoCockpitControl* demo = nullptr;
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
    std::unique_ptr<CMainAXODlg> dialog;
};

// What the tester set on the stack's page (a typed frequency, the ALT/VS
// lamp, the automatic test running) stands there again once the panel is
// back, on the same tab.
TEST_F(ReturningPanelsQt, APanelOfOnePageGetsItsPageBackInItsPlaceShowingWhatTheTesterSet) {
    startDialog();
    const int tab = tabOfProduct(kStackPanel);
    ASSERT_GE(tab, 0) << "the stack has a page of its own";
    CAXODialog* page = dialog->dialogMgr().pageAt(tab);
    window().setCurrentTab(IDC_TABS, tab);
    dialog->dialogMgr().onTabChange();
    auto& shown = dynamic_cast<gui::QtWindow&>(*page->window());
    QWidget* edit = shown.controlWidget(kComLeftEdit);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "12345");
    click(shown, kAltVsLamp);
    click(shown, kStartAuto);
    ASSERT_TRUE(page->isAutoTestRunning());
    const std::vector<std::string> before = {shown.text(kComLeftEdit), shown.text(kAltVsLamp), shown.text(kStartAuto)};
    ASSERT_EQ(before.front(), "12345");
    const std::vector<std::string> captions = tabs();

    ASSERT_EQ(demo->setPlugged(demo->cockpit, kStackPanel, 0, 0), 1);
    ASSERT_TRUE(pumpUntil([&] { return tabs().size() == captions.size() - 1 && settled(); }));
    ASSERT_EQ(demo->setPlugged(demo->cockpit, kStackPanel, 0, 1), 1);
    ASSERT_TRUE(pumpUntil([&] { return tabOfProduct(kStackPanel) >= 0 && settled(); }));

    EXPECT_EQ(tabs(), captions);
    EXPECT_EQ(tabOfProduct(kStackPanel), tab);
    EXPECT_EQ(dialog->dialogMgr().pageAt(tab), page);
    const std::vector<std::string> after = {shown.text(kComLeftEdit), shown.text(kAltVsLamp), shown.text(kStartAuto)};
    EXPECT_EQ(after, before);
    EXPECT_TRUE(page->isAutoTestRunning());
    dialog->OnCancel();
}

// A panel that shares a page with panels in higher slots answers its full
// report only after the start's wait, so the shared page, made for those,
// moves before them when it joins; the hub re-plugged once brings every
// page back in the order the start ended with.
TEST_F(ReturningPanelsQt, PagesOfAPanelThatAnsweredLateComeBackInTheStartsOrder) {
    constexpr int kGroup = 1;
    constexpr int kHeldMs = 600000;  // far beyond the start's wait: the panel answers when let go
    const auto rows =
        demo::allPagesRowsOfGroup(kGroup, demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size());
    ASSERT_EQ(demo->plugAllPagesGroup(demo->cockpit, kGroup), static_cast<int>(rows.size()));
    constexpr std::uint16_t late = 0xD00B;  // the G1000 pilot side, which shares the audio page with two above it
    ASSERT_GE(demo->delayAnswers(demo->cockpit, late, kHeldMs, 0), 1);
    startDialog([&] { demo->delayAnswers(demo->cockpit, late, 0, 0); });
    const std::vector<std::string> atStart = tabs();
    demo->plugAllPagesGroup(demo->cockpit, 0);
    ASSERT_TRUE(pumpUntil([&] { return settled() && dialog->dialogMgr().parkedPageCount() > 0; }));
    demo->plugAllPagesGroup(demo->cockpit, kGroup);
    ASSERT_TRUE(pumpUntil([&] { return settled() && tabs().size() == atStart.size(); }));
    EXPECT_EQ(tabs(), atStart) << joined(tabs()) << "\nat start:\n" << joined(atStart);
    dialog->OnCancel();
}

// The hub of an all-pages group, re-plugged a hundred times in a few
// seconds with the ticks running, "Info Msgs" chosen: every page comes back
// with the start's captions in the start's order; the power lamps go only
// with the pages of panels that answered; and the logs take a line or two
// for a panel that came and went, not one for each question asked about it.
TEST_F(ReturningPanelsQt, AHubRepluggedAHundredTimesBringsEveryPageBackWithItsCaption) {
    constexpr int kGroup = 1;
    const auto rows =
        demo::allPagesRowsOfGroup(kGroup, demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size());
    ASSERT_EQ(demo->plugAllPagesGroup(demo->cockpit, kGroup), static_cast<int>(rows.size()));
    startDialog();
    library.SetAXODebugLevel(Logger::kInfo);
    theLogger().setLevel(Logger::kInfo);
    const std::vector<std::string> atStart = tabs();
    constexpr int kReplugs = 100;
    constexpr auto kBetweenPlugs = std::chrono::milliseconds(15);  // the hub's pace: the ticks run meanwhile
    const std::string ownLog = "AXO_Test_GUI_LOG.txt";
    const std::size_t beforeChurn = logLines();
    const std::string logBefore = axo.read(ownLog);
    for (int round = 0; round < kReplugs; ++round) {
        for (int group : {0, kGroup}) {
            demo->plugAllPagesGroup(demo->cockpit, group);
            for (const auto until = std::chrono::steady_clock::now() + kBetweenPlugs;
                 std::chrono::steady_clock::now() < until;)
                QCoreApplication::processEvents();
        }
    }
    const auto lastPlug = std::chrono::steady_clock::now();
    EXPECT_TRUE(pumpUntil([&] { return settled() && tabs() == atStart; }))
        << (settled() ? "settled" : "not settled") << ":\n" << joined(tabs()) << "\nat start:\n" << joined(atStart);
    const double settledAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastPlug).count();
    const std::size_t churn = logLines() - beforeChurn;
    const std::string churnLog = axo.read(ownLog).substr(logBefore.size());
    std::printf("after the last plug every page stood in %.2f s; the logs grew by %zu lines\n", settledAfter, churn);
    EXPECT_LT(churn, 2 * kReplugs * rows.size());
    EXPECT_LE(countOf(churnLog, "SetIlluminator"), 6 * countOf(churnLog, "Device arrival: "))
        << "three power-lamp groups on two selectors, only with the pages of panels that answered";
    dialog->OnCancel();
}

}  // namespace
}  // namespace axo::testgui
