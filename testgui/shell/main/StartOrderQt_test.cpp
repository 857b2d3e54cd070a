// The start on the library's demo cockpit in every setting (AXO_DEMO unset,
// all:1, all:2, all:3), on real widgets (offscreen), played as the program
// runs: start, show the window, then the ticks. Whatever order the panels'
// full reports answer in, some after the start's grace, the tabs stand in
// the same order with the same captions and the window opens on the same
// tab; with the group that brings panels of several layouts (all:2) the
// cockpit's own King Air overhead panel (its report carries no layout) is on
// the B200 page its slot gives it.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"

namespace axo::testgui {
namespace {

constexpr int kLayoutsGroup = 2;
constexpr int kKingAirOverhead = 0xD057;
// The answers spread over twice the start's grace: some come after it.
constexpr int kLatestAnswerMs = 2 * static_cast<int>(CMainAXODlg::kStartGrace.count());

// What a tester sees once the start's pages stand.
struct StartTabs {
    std::vector<std::string> tabs;  // in tab order
    std::string shown;
    std::string ownOverheadTab;  // the tab of the cockpit's own 0xD057
    bool operator==(const StartTabs&) const = default;
};

void PrintTo(const StartTabs& start, std::ostream* out) {
    *out << start.tabs.size() << " tabs, shown [" << start.shown << "], own overhead on [" << start.ownOverheadTab
         << "]:";
    for (const std::string& tab : start.tabs) *out << " [" << tab << "]";
}

class StartOrderQt : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        cockpit = libraryDemoCockpit();
        ASSERT_NE(cockpit, nullptr) << "AXO_HID must be emulated";
        cockpit->plugAllPagesGroup(cockpit->cockpit, GetParam());
    }
    void TearDown() override {
        if (!cockpit) return;
        delayProducts({});
        cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        QCoreApplication::processEvents();
        theLogger().close();
    }

    // The products of the cockpit's panels, each once (a delay goes to a product's first panel).
    std::vector<std::uint16_t> products() const {
        std::set<std::uint16_t> seen;
        for (const demo::DemoPanelRow& row : demo::demoPanelRows()) seen.insert(row.productId);
        const std::size_t room = demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size();
        for (const demo::AllPagesPanelRow& row : demo::allPagesRowsOfGroup(GetParam(), room))
            seen.insert(row.productId);
        return {seen.begin(), seen.end()};
    }
    // The products in that order answer their full reports one after
    // another over kLatestAnswerMs; the others at once.
    void delayProducts(const std::vector<std::uint16_t>& order) {
        for (std::uint16_t product : products()) cockpit->delayAnswers(cockpit->cockpit, product, 0, 0);
        for (std::size_t at = 0; at < order.size(); ++at) {
            const auto delay = static_cast<int>(kLatestAnswerMs * (at + 1) / order.size());
            cockpit->delayAnswers(cockpit->cockpit, order[at], delay, 0);
        }
    }

    bool settled(CMainAXODlg& dialog, LinkedVormel& library) {
        if (dialog.hotPlugUnderWay()) return false;
        for (int index = 0; index < kDeviceSlots; ++index) {
            if (library.GetPid(index) == -1) continue;
            const bool onAPage = std::ranges::any_of(dialog.dialogMgr().pages(), [index](const auto& page) {
                return std::ranges::find(page->deviceIndices(), index) != page->deviceIndices().end();
            });
            if (!onAPage) return false;
        }
        return true;
    }

    // The program's own order: the start, the window shown, then the ticks.
    StartTabs startAndLook() {
        StartTabs seen;
        testing::TempAxoDir axo;
        LinkedVormel library;
        ItemModelRoutines routines;
        CTestConsoleDlg::resetFirstPoll();
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        EXPECT_TRUE(dialog.start());
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        window.show();
        EXPECT_TRUE(pumpUntil([&] { return settled(dialog, library); }));
        for (int tab = 0; tab < window.tabCount(IDC_TABS); ++tab)
            seen.tabs.push_back(window.listItemText(IDC_TABS, tab));
        seen.shown = window.listItemText(IDC_TABS, window.currentTab(IDC_TABS));
        for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
            for (int index : page->deviceIndices()) {
                if (library.GetPid(index) == kKingAirOverhead && library.GetLayoutOfDevice(index) < 0)
                    seen.ownOverheadTab = seen.tabs[static_cast<std::size_t>(tab)];
            }
        }
        dialog.OnCancel();
        QCoreApplication::processEvents();
        return seen;
    }

    const AXODemoCockpitControl* cockpit = nullptr;
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
};

TEST_P(StartOrderQt, TheStartsTabsAndLayoutsAreTheSameWhateverOrderTheReportsAnswerIn) {
    const StartTabs atOnce = startAndLook();
    if (GetParam() == kLayoutsGroup) {
        EXPECT_EQ(atOnce.ownOverheadTab, "Overhead Gauges B200");
    }
    EXPECT_EQ(std::set<std::string>(atOnce.tabs.begin(), atOnce.tabs.end()).size(), atOnce.tabs.size())
        << "a caption stands twice";
    // Each run's order comes from the test program's seed (--gtest_random_seed), so a failing one plays again.
    std::mt19937 random(static_cast<std::mt19937::result_type>(::testing::UnitTest::GetInstance()->random_seed()));
    for (int run = 1; run <= 3; ++run) {
        std::vector<std::uint16_t> order = products();
        std::ranges::shuffle(order, random);
        SCOPED_TRACE("run " + std::to_string(run) + ", first delayed product " + std::to_string(order.front()));
        delayProducts(order);
        EXPECT_EQ(startAndLook(), atOnce);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySetting, StartOrderQt, ::testing::Range(0, demo::allPagesGroupCount() + 1));

}  // namespace
}  // namespace axo::testgui
