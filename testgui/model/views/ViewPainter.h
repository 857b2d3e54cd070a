#pragma once
// Where control views paint: the page manager, which owns every window and
// broadcasts a paint to the main dialog and every page that has the control
// id. The shell's page manager implements it; SurfaceBroadcast paints
// through the GUI layer directly.

#include "platform/gui/Colour.h"

namespace axo::testgui {

class GuiControlView;

class ViewPainter {
public:
    virtual ~ViewPainter() = default;
    // Fills the control with the colour and draws the caption centred, on
    // every window that has a control with that id.
    virtual void setControlColorText(int controlId, gui::ColourRef colour, const char* text) = 0;
    // The views made at run time (grid cells) are known to the manager by id.
    virtual void registerControlView(int controlId, GuiControlView* view) = 0;
    virtual void unregisterControlView(GuiControlView* view) = 0;
};

}  // namespace axo::testgui
