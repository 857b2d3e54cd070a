// The breaker-grid pages of the all-pages panels on the demo cockpit, in
// every AXO_DEMO group: every cell of the grid holds a breaker, and each
// breaker the page's panel reports follows the panel in its cell.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/gui/fake/RecordingWindow.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/shell/manager/CockpitVormel.h"

namespace axo::testgui {
namespace {

struct GridPageCase {
    int dialogId;
    int lampIdBase;  // the lamp of row 1, column 1
    int rows;
    int columns;
};

constexpr GridPageCase kGridPageCases[] = {
    {188, 2147, 3, 12}, {192, 2222, 1, 19}, {196, 2345, 9, 5},   {244, 3122, 8, 17},
    {245, 3122, 8, 17}, {247, 3122, 8, 17}, {248, 3122, 8, 17},
};

class BreakerGridPagesCheck : public DemoCockpitTest {
protected:
    using Look = std::pair<std::string, gui::ColourRef>;  // text, colour
    static Look lookOf(gui::RecordingWindow& window, int id) {
        const gui::ControlState* lamp = window.control(id);
        return lamp ? Look{lamp->text, lamp->colour} : Look{"<absent>", {}};
    }
    // Every breaker in: each cell's lamp reads as a breaker that is reset.
    void expectEveryCellReset(const GridPageCase& grid, gui::RecordingWindow& window) {
        for (int cell = 0; cell < grid.rows * grid.columns; ++cell) {
            EXPECT_EQ(lookOf(window, grid.lampIdBase + cell), Look("Reset", green))
                << "page " << grid.dialogId << " cell " << cell;
        }
    }
    // Each breaker the panel reports, pulled and pushed back in, turns its
    // cell's lamp to tripped and back.
    void expectBreakersFollowThePanel(const GridPageCase& grid, gui::RecordingWindow& window, int deviceIndex) {
        const CockpitVormel::Panel* panel = cockpit->panelOf(deviceIndex);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->placedBreakers.empty()) << "page " << grid.dialogId;
        for (const demo::PanelItem& breaker : panel->placedBreakers) {
            const int lamp = grid.lampIdBase + (breaker.row - 1) * grid.columns + (breaker.column - 1);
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

TEST_F(BreakerGridPagesCheck, EveryCellHoldsABreakerThatFollowsItsPanel) {
    std::set<int> seen;
    for (int group = 0; group == 0 || !demo::allPagesRowsOfGroup(group, allPagesRoom()).empty(); ++group) {
        SCOPED_TRACE(group);
        openGroup(group);
        model.pollInputs();
        for (const auto& held : manager().pages()) {
            CAXODialog& page = *held;
            auto* window = dynamic_cast<gui::RecordingWindow*>(page.window());
            if (page.deviceIndices().empty() || !window) continue;
            for (const GridPageCase& grid : kGridPageCases) {
                if (grid.dialogId != page.getDialogId()) continue;
                seen.insert(grid.dialogId);
                expectEveryCellReset(grid, *window);
                expectBreakersFollowThePanel(grid, *window, page.deviceIndices().front());
            }
        }
    }
    for (const GridPageCase& grid : kGridPageCases) EXPECT_TRUE(seen.contains(grid.dialogId)) << grid.dialogId;
}

}  // namespace
}  // namespace axo::testgui
