#pragma once
// Where control views paint: the page manager, which owns every window and
// broadcasts a paint to the main dialog and every page that has the control
// id. The shell's page manager implements it; SurfaceBroadcast paints
// through the GUI layer directly.

#include <compare>
#include <cstdint>

#include "platform/gui/Colour.h"

namespace axo::testgui {

class GuiControlView;

// An item of the library's item model that a paint stands for: the manager
// paints it only on the pages whose devices carry it, since pages of
// different panels use one control id for different items.
struct ShownItem {
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    auto operator<=>(const ShownItem&) const = default;
};

class ViewPainter {
public:
    virtual ~ViewPainter() = default;
    // Fills the control with the colour and draws the caption centred, on
    // every window that has a control with that id.
    virtual void setControlColorText(int controlId, gui::ColourRef colour, const char* text) = 0;
    // A view's paint: its control on the windows that show the view's items
    // (every window with the control, unless the painter knows better), each
    // with the entry of the items it shows.
    virtual void paintView(const GuiControlView& view);
    // The views made at run time (grid cells) are known to the manager by id.
    virtual void registerControlView(int controlId, GuiControlView* view) = 0;
    virtual void unregisterControlView(GuiControlView* view) = 0;
};

}  // namespace axo::testgui
