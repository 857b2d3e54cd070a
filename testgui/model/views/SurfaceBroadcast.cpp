/*
 * Passes each colour paint on to the attached surfaces in the order they were attached, and
 * separately keeps a multimap of views by control id that painting does not consult.
 */
#include "testgui/model/views/SurfaceBroadcast.h"

#include <algorithm>

namespace axo::testgui {

void SurfaceBroadcast::attach(gui::ControlSurface* surface) {
    // Keeping a surface once means one paint per call, however often it was attached.
    if (surface && std::find(surfaces_.begin(), surfaces_.end(), surface) == surfaces_.end()) {
        surfaces_.push_back(surface);
    }
}

void SurfaceBroadcast::detach(gui::ControlSurface* surface) { std::erase(surfaces_, surface); }

void SurfaceBroadcast::setControlColorText(int controlId, gui::ColourRef colour, const char* text) {
    for (gui::ControlSurface* surface : surfaces_) {
        // A null caption reaches the surfaces as an empty string.
        surface->setControlColorText(controlId, colour, text ? text : "");
    }
}

void SurfaceBroadcast::registerControlView(int controlId, GuiControlView* view) {
    registered_.emplace(controlId, view);
}

void SurfaceBroadcast::unregisterControlView(GuiControlView* view) {
    // Searches by view, not id, so a view registered under several ids loses them all.
    std::erase_if(registered_, [view](const auto& entry) { return entry.second == view; });
}

std::vector<GuiControlView*> SurfaceBroadcast::viewsOf(int controlId) const {
    std::vector<GuiControlView*> views;
    auto [first, last] = registered_.equal_range(controlId);
    for (auto entry = first; entry != last; ++entry) views.push_back(entry->second);
    return views;
}

}  // namespace axo::testgui
