#pragma once
// Tests' look at a breaker-grid page of an all-pages panel: the cells of the
// breakers its panel reports read as breakers that are in, and every other
// cell holds no breaker at all (another panel's breaker there would show
// that panel's state).

#include <span>
#include <string>
#include <vector>

#include "democockpit/EmulatedPanel.h"
#include "platform/gui/ControlSurface.h"
#include "testgui/model/grids/BreakerGrids.h"

namespace axo::testgui {

// The dialog ids of the demo's grid pages.
inline constexpr int kDemoGridDialogs[] = {188, 192, 196, 244, 245, 247, 248};

inline int gridLampOf(const GridGeometry& grid, const demo::PanelItem& breaker) {
    return grid.lampIdBase + (breaker.row - 1) * grid.cols + (breaker.column - 1);
}

// "row,column=lamp text" of each cell that differs from the above; empty
// when the page is as it should be.
inline std::string gridCellsAmiss(const gui::ControlSurface& window, const GridGeometry& grid,
                                  std::span<const demo::PanelItem> breakers) {
    std::vector<bool> reported(static_cast<std::size_t>(grid.rows * grid.cols), false);
    for (const demo::PanelItem& breaker : breakers)
        reported[static_cast<std::size_t>(gridLampOf(grid, breaker) - grid.lampIdBase)] = true;
    std::string amiss;
    for (int cell = 0; cell < grid.rows * grid.cols; ++cell) {
        const std::string lamp = window.text(grid.lampIdBase + cell);
        const bool empty = lamp.empty() && window.text(grid.labelIdBase + cell).empty();
        if (reported[static_cast<std::size_t>(cell)] ? lamp == "Reset" : empty) continue;
        amiss += " " + std::to_string(cell / grid.cols + 1) + "," + std::to_string(cell % grid.cols + 1) + "=\"" +
                 lamp + "\"";
    }
    return amiss;
}

}  // namespace axo::testgui
