// The breaker-grid pages as the program shows them on the library's own demo
// cockpit (real panels behind the emulated HID layer, every AXO_DEMO group in
// turn): each breaker the page's panel reports stands in its cell, no other
// cell holds a breaker, and a breaker the panel pulls turns its cell to
// tripped on that page and back.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/testsupport/GridCellsCheck.h"
#include "testgui/shell/testsupport/LibraryDemoCockpit.h"
#include "testgui/shell/testsupport/QtEvents.h"
#include "testing/TempAxoDir.h"
#include "testgui/shell/testsupport/StartPages.h"

namespace axo::testgui {
namespace {

// Null unless the page's dialog is one of kDemoGridDialogs and the page has a device. Callers rely
// on the second condition: allPagesRowOf takes the front of the device list, which must not be
// empty.
const GridGeometry* demoGridOf(const CAXODialog& page) {
    const bool demoGrid = std::ranges::find(kDemoGridDialogs, page.getDialogId()) != std::end(kDemoGridDialogs);
    return demoGrid && !page.deviceIndices().empty() ? geometryFor(page.getDialogId()) : nullptr;
}

// The all-pages row of the page's first panel, null when it is none.
const demo::AllPagesPanelRow* allPagesRowOf(VormelApi& library, const CAXODialog& page) {
    // Only the first device decides, and rows are matched by product id, so the first row with
    // that id wins.
    const int productId = library.GetPid(page.deviceIndices().front());
    for (const demo::AllPagesPanelRow& row : demo::allPagesPanelRows()) {
        if (row.productId == productId) return &row;
    }
    return nullptr;
}

// Counts the pages checkGridPages would check, by the same two conditions. The test compares it
// with gridPanelsOf to learn when a group has arrived in full.
int gridPagesOpen(CMainAXODlg& dialog, VormelApi& library) {
    int open = 0;
    for (const auto& page : dialog.dialogMgr().pages()) {
        if (demoGridOf(*page) && allPagesRowOf(library, *page)) ++open;
    }
    return open;
}

// The number of grid pages to expect for a group, taken from the demo tables and not from the
// dialog. It assumes one grid page for each panel whose row has a breaker grid.
int gridPanelsOf(int group) {
    // The cockpit's own panels take their slots first and the group gets what is left. The value
    // is unsigned, so the own panels must not outnumber the slots.
    const std::size_t room = demo::DemoCockpit::kTestGuiDeviceSlots - demo::demoPanelRows().size();
    int grids = 0;
    for (const demo::AllPagesPanelRow& row : demo::allPagesRowsOfGroup(group, room)) {
        if (row.breakerGrid.rows > 0) ++grids;
    }
    return grids;
}

// Operates one breaker on the emulated panel and waits for its cell to follow, first to Tripped,
// then to Reset. Ending on Reset leaves the page as it was for the next breaker.
void pullAndPushBack(CAXODialog& page, const GridGeometry& grid, const AXODemoCockpitControl& cockpit,
                     std::uint16_t productId, const demo::PanelItem& breaker) {
    const int lamp = gridLampOf(grid, breaker);
    const std::string cell = "page " + std::to_string(grid.dialogId) + " cell " + std::to_string(breaker.row) +
                             "," + std::to_string(breaker.column);
    for (const auto& [state, shown] : {std::pair{1, "Tripped"}, std::pair{0, "Reset"}}) {
        EXPECT_EQ(cockpit.operate(cockpit.cockpit, productId, CLASS_CIRCUIT_BREAKER, breaker.selector, breaker.item,
                                  static_cast<std::uint16_t>(state)),
                  1);
        // The text is read afresh on each try because the change reaches the page only while
        // events are pumped. The failure message reads it once more, so it shows what the cell
        // held after the wait.
        EXPECT_TRUE(pumpUntil([&] { return page.window()->text(lamp) == shown; }))
            << cell << " reads " << page.window()->text(lamp);
    }
}

// Checks each open grid page against its panel's breakers and returns how many it checked, since a
// page skipped here fails nothing by itself.
int checkGridPages(CMainAXODlg& dialog, VormelApi& library, const AXODemoCockpitControl& cockpit) {
    int checked = 0;
    for (const auto& held : dialog.dialogMgr().pages()) {
        CAXODialog& page = *held;
        const GridGeometry* grid = demoGridOf(page);
        // The row is looked up only when there is a grid, which keeps allPagesRowOf away from
        // pages without devices.
        const demo::AllPagesPanelRow* row = grid ? allPagesRowOf(library, page) : nullptr;
        if (!row) continue;
        ++checked;
        const std::vector<demo::PanelItem> breakers = demo::allPagesGridBreakers(*row);
        // The whole page is compared before any breaker is pulled, so a breaker in a wrong cell
        // shows up here and not as a missing reaction later.
        EXPECT_TRUE(pumpUntil([&] { return gridCellsAmiss(*page.window(), *grid, breakers).empty(); }))
            << "page " << grid->dialogId << ":" << gridCellsAmiss(*page.window(), *grid, breakers);
        for (const demo::PanelItem& breaker : breakers) pullAndPushBack(page, *grid, cockpit, row->productId, breaker);
    }
    return checked;
}

TEST(GridPagesOnTheDemoCockpit, EachBreakerOfThePanelStandsInItsCellAndFollowsIt) {
    const AXODemoCockpitControl* cockpit = libraryDemoCockpit();
    ASSERT_NE(cockpit, nullptr) << "libVormel.so has no demo cockpit (AXO_HID must be emulated)";
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    int checked = 0;
    for (int group = 1; group <= demo::allPagesGroupCount(); ++group) {
        SCOPED_TRACE(group);
        // Plugged before the dialog exists, so its start already meets the group's panels. A
        // result of 0 would leave nothing to check.
        ASSERT_GT(cockpit->plugAllPagesGroup(cockpit->cockpit, group), 0);
        LinkedVormel library;
        ItemModelRoutines routines;
        // Declared after the library and the routines it refers to, so it is destroyed before them
        // at the end of each round.
        CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        ASSERT_TRUE(dialog.start());
        ASSERT_TRUE(awaitStartPages(dialog));
        // The panels of a group arrive one after another.
        // Settled, so that no page is added while the check walks them.
        ASSERT_TRUE(pumpUntil(
            [&] { return gridPagesOpen(dialog, library) == gridPanelsOf(group) && !dialog.hotPlugUnderWay(); }));
        checked += checkGridPages(dialog, library, *cockpit);
        // Each group gets a dialog of its own. Ending this one, handling the events left over and
        // resetting the console's first poll, which is shared by the whole class, let the next
        // round start afresh.
        dialog.OnCancel();
        QCoreApplication::processEvents();
        CTestConsoleDlg::resetFirstPoll();
    }
    cockpit->plugAllPagesGroup(cockpit->cockpit, 0);
    // The sum over all groups must equal the number of grid dialogs, so a dialog that never opened
    // with a panel fails the test here.
    EXPECT_EQ(checked, static_cast<int>(std::size(kDemoGridDialogs)));
    theLogger().close();
}

}  // namespace
}  // namespace axo::testgui
