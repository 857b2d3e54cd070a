#pragma once
// The breaker-cell table: per row the caption a grid cell gets, the global
// breaker item, and the tables of the lamp view made for it. A row with a
// null label ends the table.

#include <array>

#include "platform/gui/Colour.h"
#include "testgui/model/items/GuiItem.h"

namespace axo::testgui {

struct CbInfo {
    const char* label;
    GuiCircuitBreakerItem* item;
    int inputCount;
    const gui::ColourRef* inputColours;
    const char* const* inputTexts;
    int outputCount;
    const gui::ColourRef* outputColours;
    const char* const* outputTexts;
    int reserved;
};

inline constexpr int cbInfoRowCount = 173;

// Rows 0 to 172 and the terminating row.
extern const std::array<CbInfo, cbInfoRowCount + 1> cb_info;

}  // namespace axo::testgui
