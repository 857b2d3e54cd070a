#pragma once
// Repaints of the bound views and the reset of the avionics stack's
// indicator items.

#include <cstdint>
#include <span>
#include <vector>

#include "testgui/model/items/GuiItem.h"
#include "testgui/model/library/VormelApi.h"
#include "testgui/model/views/GuiControlView.h"

namespace axo::testgui {

// Refreshes the avionics-stack, audio-panel, control-head and twin-turboprop
// views of the binding table, one after the other.
void refreshAllControlViews();
// Those views, in painting order.
std::vector<GuiControlView*> allControlViews();

// Puts each avionics-stack indicator item into its first state; after each,
// unless noRepaint is set, repaints every view of refreshAllControlViews.
void resetAvionicsStackItems(VormelApi& library, std::uint8_t noRepaint);
std::span<GuiIndicatorItem* const> avionicsStackItems();

}  // namespace axo::testgui
