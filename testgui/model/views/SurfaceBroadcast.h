#pragma once
// A ViewPainter over a set of windows of the GUI layer: a paint goes to every
// attached surface (each ignores an id it lacks), the registered views are
// kept by id.

#include <map>
#include <vector>

#include "platform/gui/ControlSurface.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

class SurfaceBroadcast : public ViewPainter {
public:
    void attach(gui::ControlSurface* surface);
    void detach(gui::ControlSurface* surface);

    void setControlColorText(int controlId, gui::ColourRef colour, const char* text) override;
    void registerControlView(int controlId, GuiControlView* view) override;
    void unregisterControlView(GuiControlView* view) override;

    // The views registered under an id, in registration order.
    std::vector<GuiControlView*> viewsOf(int controlId) const;
    int registeredCount() const { return static_cast<int>(registered_.size()); }

private:
    std::vector<gui::ControlSurface*> surfaces_;
    std::multimap<int, GuiControlView*> registered_;
};

}  // namespace axo::testgui
