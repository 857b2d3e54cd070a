#include "testgui/shell/devicepages/base/ConstructedPage.h"

#include <string>
#include <utility>

#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {

bool ConstructedPage::OnInitDialog() {
    if (!DevicePage::OnInitDialog()) return false;
    for (const OwnControlsWork& work : pending_) work(*window());
    pending_.clear();
    return true;
}

void ConstructedPage::paint(int controlId, gui::ColourRef colour, std::string_view text) {
    services().manager.setControlColorText(controlId, colour, text);
    if (!window()) {
        onOwnControls([controlId, colour, kept = std::string(text)](gui::ControlSurface& controls) {
            controls.setControlColorText(controlId, colour, kept);
        });
    }
}

void ConstructedPage::paintColour(int controlId, gui::ColourRef colour) {
    services().manager.setControlColor(controlId, colour);
    if (!window()) {
        onOwnControls([controlId, colour](gui::ControlSurface& controls) { controls.setControlColor(controlId, colour); });
    }
}

void ConstructedPage::onOwnControls(OwnControlsWork work) {
    if (window()) {
        work(*window());
    } else {
        pending_.push_back(std::move(work));
    }
}

bool ConstructedPage::resourceHolds(int controlId, gui::ControlKind kind) const {
    for (const gui::ControlSpec& control : resource().controls) {
        if (control.id == controlId && control.kind == kind) return true;
    }
    return false;
}

}  // namespace axo::testgui
