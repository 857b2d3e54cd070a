#pragma once
// A device page whose constructor already paints and sets up controls, as
// some panel pages do before their window exists: its paints and work on
// its own controls are kept until its window is made.

#include <functional>
#include <string_view>
#include <vector>

#include "testgui/shell/devicepages/base/DevicePage.h"

namespace axo::testgui {

class ConstructedPage : public DevicePage {
public:
    using DevicePage::DevicePage;

    // The table and handlers, then the work kept for the window.
    bool OnInitDialog() override;

    using OwnControlsWork = std::function<void(gui::ControlSurface&)>;

    // A paint of the page's own control (kept while its window does not exist).
    void paint(int controlId, gui::ColourRef colour, std::string_view text);
    // The same for a display of an item that stands on several pages: also
    // on every other page that names the item at the control.
    void paintShown(ShownItem item, int controlId, gui::ColourRef colour, std::string_view text);
    // The colour only, keeping the control's text.
    void paintColour(int controlId, gui::ColourRef colour);
    // Work on the page's own controls: now, or once its window is made.
    void onOwnControls(OwnControlsWork work);
    // Whether the page's resource holds a control of that kind at the id
    // (the same id may be another kind of control in a sibling resource).
    bool resourceHolds(int controlId, gui::ControlKind kind) const;

private:
    std::vector<OwnControlsWork> pending_;
};

}  // namespace axo::testgui
