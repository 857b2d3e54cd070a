#include "testgui/shell/devicepages/breakers/CMfdCbPanelDlg.h"

#include <vector>

#include "testgui/shell/devicepages/breakers/BreakerPanelResource.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

GuiCircuitBreakerItem* gridItemOf(const ActionScope& scope) {
    ResourceCluster* grid = scope.page.grid().get();
    return grid ? grid->getItemForControl(scope.controlId) : nullptr;
}

void gridLampClick(const CommandAction&, const ActionScope& scope) {
    if (GuiCircuitBreakerItem* item = gridItemOf(scope)) item->toggle(scope.services.library);
}

// The 8 x 17 grids log every click, bound cell or not.
void loggedGridLampClick(const CommandAction&, const ActionScope& scope) {
    GuiCircuitBreakerItem* item = gridItemOf(scope);
    scope.services.manager.logger().logf("CMfdCbPanelDlg::On8x17CBButtonClicked:  *cb = %p",
                                         static_cast<void*>(item));
    if (item) item->toggle(scope.services.library);
}

// value: 1 trips every bound cell, 0 resets them; in cell order, which is
// ascending lamp id.
void allBreakers(const CommandAction& action, const ActionScope& scope) {
    ResourceCluster* grid = scope.page.grid().get();
    if (!grid) return;
    for (int index = 0; index < grid->count(); ++index) {
        GuiCircuitBreakerItem* item = grid->cell(index);
        if (!item) continue;
        if (action.value) item->tripAll(scope.services.library);
        else item->clearAll(scope.services.library);
    }
}

using enum PageEvents;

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
    static const std::vector<PageCommand> commands = allCommands();
    return commands;
}

}  // namespace axo::testgui
