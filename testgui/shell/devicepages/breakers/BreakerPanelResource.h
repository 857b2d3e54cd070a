#pragma once
// The dialog resources of the breaker-panel pages as control tables: the
// fixed pages (a caption above each breaker lamp), the grid pages (a
// caption control above each lamp of the grid's block of ids, then
// "Trip All" and "Reset All"), and the two panel ids that have neither
// (only the two buttons).

#include <span>

#include "platform/gui/DialogSpec.h"
#include "testgui/model/items/GuiItem.h"

namespace axo::testgui {

// One breaker lamp of the fixed pages and what its click toggles.
struct FixedBreaker {
    int controlId;
    const char* caption;
    GuiCircuitBreakerItem* breaker;
    GuiCircuitBreakerItem* second = nullptr;  // toggled after the first
    bool repaintsView = true;                 // the view of the same control
};

std::span<const FixedBreaker> fixedBreakers();

gui::DialogSpec breakerPanelResource(int dialogId);

inline constexpr int kTripAllButton = 2104;
inline constexpr int kResetAllButton = 2105;

}  // namespace axo::testgui
