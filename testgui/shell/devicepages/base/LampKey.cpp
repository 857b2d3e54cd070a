/*
 * Advances an indicator item one state through the library when its key is clicked and repaints
 * the views bound to it.
 */
#include "testgui/shell/devicepages/base/LampKey.h"

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/shell/pages/CAXODialog.h"

namespace axo::testgui {

void refreshViewsOf(const GuiItem& item, std::initializer_list<int> controlIds) {
    for (int controlId : controlIds) {
        if (controlId == kNoView) continue;
        if (GuiControlView* view = boundViewOf(item, controlId)) view->refresh();
    }
}

namespace shapes {

void lampKey(const CommandAction& action, const ActionScope& scope) {
    if (!action.indicator) return;
    action.indicator->cycle(scope.services.library);
    if (!scope.page.autoTestRunning) scope.services.routines.refreshAllControlViews();
    // Runs during an automatic test too, when the refresh of all views is skipped; an id without a
    // bound view is passed over.
    refreshViewsOf(*action.indicator, {scope.controlId, action.viewId});
}

}  // namespace shapes
}  // namespace axo::testgui
