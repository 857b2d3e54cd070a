/*
 * Joins two kinds of breaker page in one command table. A lamp on a fixed panel is bound straight
 * to its breaker item, while a grid lamp is resolved at click time through the page's grid,
 * because the cell's item depends on what the panel carries. Grid actions then ask for the
 * selectors of the page's own panels and pass them to the item, which sends the commands. The
 * items hold the breaker states, so nothing is stored here.
 */
#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"

#include <vector>

#include "testgui/shell/devicepages/breakers/BreakerPanelResource.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

// Null when the page has no grid or the cell has no breaker; callers must check before they use
// it.
GuiCircuitBreakerItem* gridItemOf(const ActionScope& scope) {
    ResourceCluster* grid = scope.page.grid().get();
    return grid ? grid->getItemForControl(scope.controlId) : nullptr;
}

// A cell's breaker may stand for other panels' breakers of that id as well:
// only the page's own are commanded.
void toggleOwn(GuiCircuitBreakerItem& item, const ActionScope& scope) {
    item.toggle(scope.services.library, ownBreakerSelectors(scope.page, item, scope.services.manager));
}

void gridLampClick(const CommandAction&, const ActionScope& scope) {
    if (GuiCircuitBreakerItem* item = gridItemOf(scope)) toggleOwn(*item, scope);
}

// The 8 x 17 grids log every click, bound cell or not.
void loggedGridLampClick(const CommandAction&, const ActionScope& scope) {
    GuiCircuitBreakerItem* item = gridItemOf(scope);
    // Logged before the null check, so a click on an empty cell leaves a line too.
    scope.services.manager.logger().logf("CMfdCbPanelDlg::On8x17CBButtonClicked:  *cb = %p",
                                         static_cast<void*>(item));
    if (item) toggleOwn(*item, scope);
}

// value: 1 trips every bound cell, 0 resets them; in cell order, which is
// ascending lamp id.
void allBreakers(const CommandAction& action, const ActionScope& scope) {
    ResourceCluster* grid = scope.page.grid().get();
    if (!grid) return;
    for (int index = 0; index < grid->count(); ++index) {
        GuiCircuitBreakerItem* item = grid->cell(index);
        if (!item) continue;
        // Worked out anew for each cell, as the selectors depend on the item.
        const std::vector<int> own = ownBreakerSelectors(scope.page, *item, scope.services.manager);
        if (action.value) item->tripAll(scope.services.library, own);
        else item->clearAll(scope.services.library, own);
    }
}

using enum PageEvents;

// The ranges include both ends and must cover the grids' lamp blocks exactly: 2076 to 2102 is 27
// lamps (3 x 9), 3122 to 3257 is 136 (8 x 17). A grid with other lamp ids needs a range here, or
// its lamps do not react.
constexpr PageCommand kGridCommands[] = {
    {2076, 2102, ClickAndDouble, pageAction(gridLampClick)},
    {2147, 2182, ClickAndDouble, pageAction(gridLampClick)},
    {2345, 2389, ClickAndDouble, pageAction(gridLampClick)},
    {2525, 2584, ClickAndDouble, pageAction(gridLampClick)},
    {3122, 3257, ClickAndDouble, pageAction(loggedGridLampClick)},
    {kTripAllButton, Click, pageAction(allBreakers, 1)},
    {kResetAllButton, Click, pageAction(allBreakers, 0)},
};

std::vector<PageCommand> allCommands() {
    std::vector<PageCommand> commands;
    for (const FixedBreaker& fixed : fixedBreakers()) {
        // The breaker pointer is dereferenced here, so every fixed entry must name one; second may
        // be null.
        commands.emplace_back(fixed.controlId, ClickAndDouble,
                              breakerToggle(*fixed.breaker, fixed.repaintsView ? kViewOfControl : kNoView,
                                            fixed.second));
    }
    commands.insert(commands.end(), std::begin(kGridCommands), std::end(kGridCommands));
    return commands;
}

}  // namespace

CMfdCbPanelDlg::CMfdCbPanelDlg(PageServices& services, int dialogId)
    : DevicePage(breakerPanelResource(dialogId), services, commands()) {}

std::span<const PageCommand> CMfdCbPanelDlg::commands() {
    // Built on the first call and kept for the program's life, because pages receive only a span
    // into it.
    static const std::vector<PageCommand> commands = allCommands();
    return commands;
}

}  // namespace axo::testgui
