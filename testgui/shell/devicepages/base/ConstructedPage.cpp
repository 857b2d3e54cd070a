#include "testgui/shell/devicepages/base/ConstructedPage.h"

#include <string>
#include <utility>

#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

constexpr std::size_t kKeptTextLength = 100;

}  // namespace

bool ConstructedPage::OnInitDialog() {
    if (!DevicePage::OnInitDialog()) return false;
    for (const OwnControlsWork& work : pending_) work(*window());
    pending_.clear();
    return true;
}

// A page's own paints (its toggles, its gauges' limits and values) concern
// its own panel: they stay on its window, since another page may hold the
// same id for another panel's item.
void ConstructedPage::paint(int controlId, gui::ColourRef colour, std::string_view text) {
    onOwnControls([controlId, colour, kept = std::string(text)](gui::ControlSurface& controls) {
        controls.setControlColorText(controlId, colour, kept);
    });
}

void ConstructedPage::paintShown(ShownItem item, int controlId, gui::ColourRef colour, std::string_view text) {
    paint(controlId, colour, text);
    services().manager.paintForItem(item, controlId, colour, text, this);
}

// The fill keeps the control's text (its first 100 characters), as the
// manager's colour paint does.
void ConstructedPage::paintColour(int controlId, gui::ColourRef colour) {
    onOwnControls([controlId, colour](gui::ControlSurface& controls) {
        controls.setControlColorText(controlId, colour, controls.text(controlId).substr(0, kKeptTextLength));
    });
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
