// A hub that drops out for a moment, on real widgets (offscreen) on the
// library's demo cockpit: an all-pages group unplugged and plugged back
// before the program's next tick, once and three times over, leaves every
// device and every tab of the start and the tab the tester had open, and nothing asks the library about a
// slot its panel left (each such question is a FAILURE line in its log).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <ostream>
#include <span>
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
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// What a tester sees of the cockpit: the open devices' product ids and the
// tabs, each sorted (a panel that comes back may take another slot, and its
// pages stand after those that stayed).
struct Cockpit {
    std::vector<int> products;
    std::vector<std::string> tabs;
    bool operator==(const Cockpit&) const = default;
};

void PrintTo(const Cockpit& cockpit, std::ostream* out) {
    *out << cockpit.products.size() << " devices, " << cockpit.tabs.size() << " tabs:";
    for (const std::string& tab : cockpit.tabs) *out << " [" << tab << "]";
}

class QuickReplugQt : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        if (const AXODemoCockpitControl* cockpit = libraryDemoCockpit())
            cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
        QCoreApplication::processEvents();
        theLogger().close();
    }

    Cockpit cockpitOf(CMainAXODlg& dialog) {
        Cockpit seen;
        for (int index = 0; index < kDeviceSlots; ++index) {
            if (const int productId = library.GetPid(index); productId != -1) seen.products.push_back(productId);
        }
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        for (int tab = 0; tab < window.tabCount(IDC_TABS); ++tab)
            seen.tabs.push_back(window.listItemText(IDC_TABS, tab));
        std::ranges::sort(seen.products);
        std::ranges::sort(seen.tabs);
        return seen;
    }
    // Every open device on a page, and nothing left to do.
    bool settled(CMainAXODlg& dialog) {
        if (dialog.hotPlugUnderWay()) return false;
        for (int index = 0; index < kDeviceSlots; ++index) {
            if (library.GetPid(index) == -1) continue;
            const bool shown = std::ranges::any_of(dialog.dialogMgr().pages(), [index](const auto& page) {
                return std::ranges::find(page->deviceIndices(), index) != page->deviceIndices().end();
            });
            if (!shown) return false;
        }
        return true;
    }
    bool pumpUntilSettledAs(CMainAXODlg& dialog, const Cockpit& expected) {
        return pumpUntil([&] { return settled(dialog) && cockpitOf(dialog) == expected; });
    }
    // The tester picks the last tab whose page only the group's panels have; its caption.
    std::string pickTabOfTheGroup(CMainAXODlg& dialog, std::span<const demo::AllPagesPanelRow> rows) {
        auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
        int picked = -1;
        for (int tab = 0; const CAXODialog* page = dialog.dialogMgr().pageAt(tab); ++tab) {
            const std::vector<int>& devices = page->deviceIndices();
            if (devices.empty()) continue;
            const auto ofTheGroup = [&](int index) {
                return std::ranges::any_of(rows, [&](const auto& row) { return row.productId == library.GetPid(index); });
            };
            if (std::ranges::all_of(devices, ofTheGroup)) picked = tab;
        }
        if (picked < 0) return {};
        window.setCurrentTab(IDC_TABS, picked);
        dialog.dialogMgr().onTabChange();
        return window.listItemText(IDC_TABS, picked);
    }
    int failureLines() {
        const std::string log = axo.read("Tolvane.txt");
        int count = 0;
        for (auto at = log.find("FAILURE"); at != std::string::npos; at = log.find("FAILURE", at + 1)) ++count;
        return count;
    }

    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    LinkedVormel library;
    ItemModelRoutines routines;
};

// Each run unplugs the group and plugs it back that many times between two
// ticks; the tab the tester had open, a page of the group's, is the one
// shown once its page stands again.
TEST_P(QuickReplugQt, AGroupPluggedBackBeforeATickKeepsEveryDeviceAndTabAndTheTestersTab) {
    const AXODemoCockpitControl* demo = libraryDemoCockpit();
    ASSERT_NE(demo, nullptr) << "AXO_HID must be emulated";
    const int group = GetParam();
    const auto rows = demo::allPagesRowsOfGroup(group, demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size());
    ASSERT_EQ(demo->plugAllPagesGroup(demo->cockpit, group), static_cast<int>(rows.size()));
    CTestConsoleDlg::resetFirstPoll();
    CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
    ASSERT_TRUE(dialog.start());
    ASSERT_TRUE(awaitStartPages(dialog));
    library.SetAXODebugLevel(5);  // the library logs every FAILURE
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog); }));
    const Cockpit atStart = cockpitOf(dialog);
    ASSERT_EQ(atStart.products.size(), demo::demoPanelRows().size() + rows.size());
    auto& window = dynamic_cast<gui::QtWindow&>(*dialog.window());
    const std::string testersTab = pickTabOfTheGroup(dialog, rows);
    ASSERT_FALSE(testersTab.empty());
    for (int replugs : {1, 3}) {
        SCOPED_TRACE(std::to_string(replugs) + " re-plugs");
        for (int replug = 0; replug < replugs; ++replug) {
            demo->plugAllPagesGroup(demo->cockpit, 0);
            demo->plugAllPagesGroup(demo->cockpit, group);
        }
        // Before the next tick, the library has emptied the group's slots
        // (it opens the arrivals only when the program asks).
        const auto ownPanels = static_cast<int>(demo::demoPanelRows().size());
        ASSERT_TRUE(testing::eventually([&] { return library.GetDeviceCount() == ownPanels; }));
        ASSERT_TRUE(pumpUntilSettledAs(dialog, atStart)) << ::testing::PrintToString(cockpitOf(dialog));
        EXPECT_EQ(window.listItemText(IDC_TABS, window.currentTab(IDC_TABS)), testersTab);
    }
    EXPECT_EQ(failureLines(), 0);
    dialog.OnCancel();
}

INSTANTIATE_TEST_SUITE_P(AllPagesGroups, QuickReplugQt, ::testing::Range(1, demo::allPagesGroupCount() + 1));

}  // namespace
}  // namespace axo::testgui
