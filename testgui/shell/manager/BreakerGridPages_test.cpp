// The breaker-grid pages of the all-pages panels on the demo cockpit, in
// every AXO_DEMO group: each breaker the page's panel reports stands in its
// cell and follows the panel there; no other cell holds a breaker.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/main/DeviceSlots.h"
#include "testgui/shell/testsupport/CockpitVormel.h"
#include "testgui/shell/testsupport/GridCellsCheck.h"

namespace axo::testgui {
namespace {

class BreakerGridPagesCheck : public DemoCockpitTest {
protected:
    using Look = std::pair<std::string, gui::ColourRef>;  // text, colour
    static Look lookOf(gui::RecordingWindow& window, int id) {
        const gui::ControlState* lamp = window.control(id);
        return lamp ? Look{lamp->text, lamp->colour} : Look{"<absent>", {}};
    }
    // Each breaker the panel reports, pulled and pushed back in, turns its
    // cell's lamp to tripped and back.
    void expectBreakersFollowThePanel(const GridGeometry& grid, gui::RecordingWindow& window,
                                      const CockpitVormel::Panel& panel) {
        for (const demo::PanelItem& breaker : panel.placedBreakers) {
            const int lamp = gridLampOf(grid, breaker);
            const std::string where = "page " + std::to_string(grid.dialogId) + " breaker " +
                                      std::to_string(breaker.item) + " at " + std::to_string(breaker.row) + "," +
                                      std::to_string(breaker.column);
            cockpit->setBreaker(breaker.selector, breaker.item, 1, breaker.row, breaker.column);
            model.pollInputs();
            EXPECT_EQ(lookOf(window, lamp), Look("Tripped", red)) << where;
            cockpit->setBreaker(breaker.selector, breaker.item, 0, breaker.row, breaker.column);
            model.pollInputs();
            EXPECT_EQ(lookOf(window, lamp), Look("Reset", green)) << where;
        }
    }
};

TEST_F(BreakerGridPagesCheck, EachBreakerOfThePanelStandsInItsCellAndNothingElse) {
    std::set<int> seen;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        model.pollInputs();
        for (const auto& held : manager().pages()) {
            CAXODialog& page = *held;
            auto* window = dynamic_cast<gui::RecordingWindow*>(page.window());
            const GridGeometry* grid = geometryFor(page.getDialogId());
            if (page.deviceIndices().empty() || !window || !grid) continue;
            if (std::ranges::find(kDemoGridDialogs, grid->dialogId) == std::end(kDemoGridDialogs)) continue;
            const CockpitVormel::Panel* panel = cockpit->panelOf(page.deviceIndices().front());
            ASSERT_NE(panel, nullptr);
            EXPECT_FALSE(panel->placedBreakers.empty()) << "page " << grid->dialogId;
            seen.insert(grid->dialogId);
            EXPECT_EQ(gridCellsAmiss(*window, *grid, panel->placedBreakers), "") << "page " << grid->dialogId;
            expectBreakersFollowThePanel(*grid, *window, *panel);
        }
    }
    for (int dialogId : kDemoGridDialogs) EXPECT_TRUE(seen.contains(dialogId)) << dialogId;
}

// A second and a third panel of the cockpit's 3 x 9 breaker panel join its
// grid page: each fills the page's one grid, and the lines of each fill
// reach the log.
TEST_F(BreakerGridPagesCheck, FurtherPanelsOfAGridPageFillItsGridAndLogIt) {
    constexpr int kBreakerPanel = 0xD00C;
    constexpr int kGrid3x9 = 186;
    openGroup(0);
    const auto countGridLines = [this] {
        const std::string log = axo.read("AXO_Test_GUI_LOG.txt");
        int lines = 0;
        for (auto at = log.find("Resource Cluster Index:"); at != std::string::npos;
             at = log.find("Resource Cluster Index:", at + 1))
            ++lines;
        return lines;
    };
    int first = -1;
    for (int slot = 0; slot < kDeviceSlots && first < 0; ++slot)
        if (cockpit->GetPid(slot) == kBreakerPanel) first = slot;
    ASSERT_GE(first, 0);
    const int perPanel = countGridLines();
    ASSERT_GT(perPanel, 0);
    for (int added = 2; added <= 3; ++added) {
        const int slot = cockpit->plugPanel(*cockpit->panelOf(first));
        manager().addDialogsForDevice(slot, 0);
        EXPECT_EQ(countGridLines(), added * perPanel) << "panel " << added;
    }
    const auto grids = std::ranges::count_if(manager().pages(), [](const auto& page) {
        return page->getDialogId() == kGrid3x9;
    });
    EXPECT_EQ(grids, 1);
}

}  // namespace
}  // namespace axo::testgui
