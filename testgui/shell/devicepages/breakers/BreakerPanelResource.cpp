/*
 * Builds the control tables of the breaker panels once and hands out dialog specs that point into
 * them. A dialog id is looked up among the fixed panels, which share one layout made from
 * kFixedBreakers, and the grid panels, whose layout comes from their gridGeometry entry. An id
 * found in neither gets the two buttons alone. The fixed breaker list is also lent out, so that
 * the page's commands and its controls come from the same rows.
 */
#include "testgui/shell/devicepages/breakers/BreakerPanelResource.h"

#include <algorithm>
#include <map>
#include <vector>

#include "testgui/model/grids/BreakerGrids.h"
#include "testgui/model/instances/BreakerItems.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

constexpr int kFixedPanels[] = {155, 184, 185};
constexpr int kFixedColumns = 9;

// The order here is the order on screen, filled row by row. Stall Warn is the one entry with a
// second breaker, and Pitot Heat the one that does not repaint its view.
constexpr FixedBreaker kFixedBreakers[] = {
    {1438, "Avionics Master", &cbAvionicsMaster},
    {1472, "COM 1", &cbCom1},
    {1473, "GPS NAV 1", &cbGpsNav1},
    {1581, "XPNDR", &cbXpndr},
    {1490, "GPS NAV 2", &cbGpsNav2},
    {1489, "COM 2", &cbCom2},
    {1733, "Audio Marker", &cbAudioMarker},
    {1738, "Auto Pilot", &cbAutoPilot},
    {1737, "Stby Batt", &cbStbyBatt},
    {1705, "Flaps Pos Ind", &cbFlapsPosInd},
    {1403, "Flaps", &cbFlaps},
    {1719, "Ldg Gear", &cbLdgGear},
    {1483, "Ldg Gr Pos Lts", &cbLdgGrPosLts},
    {1720, "Fuel Pump L", &cbFuelPumpL},
    {1721, "Fuel Pump R", &cbFuelPumpR},
    {1732, "Stby Horiz", &cbStbyHoriz},
    {1464, "Stall Warn", &cbStallWarn, &cbMfdStallWarn},
    {1736, "Ldg Warn", &cbLdgWarn},
    {1718, "Pitot Heat", &cbPitotHeat, nullptr, false},
    {1717, "Nav Lts", &cbNavLts},
    {1716, "Taxi Lts", &cbTaxiLts},
    {1715, "Ldg Lts", &cbLdgLts},
    {1714, "Strobe Lts", &cbStrobeLts},
    {1713, "Panel Lts", &cbPanelLts},
    {1734, "Hour Meter", &cbHourMeter},
    {1735, "Clock", &cbClock},
    {2042, "Ldg Taxi Lts", &cbLdgTaxiLts},
    {1401, "Prop Deice", &cbPropDeice},
    {1706, "Anti Ice", &cbAntiIce},
    {2043, "Alt 1", &cbAlt1},
    {2044, "Alt 2", &cbAlt2},
    {2045, "Batt 1", &cbBatt1},
    {2046, "Batt 2", &cbBatt2},
    {1707, "Audio Panel", &cbAudioPanel},
};

std::vector<gui::ControlSpec> fixedControls() {
    std::vector<gui::ControlSpec> controls;
    for (int i = 0; i < static_cast<int>(std::size(kFixedBreakers)); ++i) {
        const FixedBreaker& breaker = kFixedBreakers[i];
        // Each breaker row takes two layout rows, caption then lamp. Index 16 (Stall Warn) has its
        // caption in row 2, column 7 and its lamp in row 3 below it.
        const int row = 2 * (i / kFixedColumns);
        const int column = i % kFixedColumns;
        // The fixed captions share id 0 because their text is set here for good; the grid's
        // captions need ids of their own.
        controls.emplace_back(0, ControlKind::Label, breaker.caption, 0, row, column);
        controls.emplace_back(breaker.controlId, ControlKind::Lamp, "", 0, row + 1, column);
    }
    return controls;
}

void addButtons(std::vector<gui::ControlSpec>& controls, int row) {
    controls.emplace_back(kTripAllButton, ControlKind::Button, "Trip All", 0, row, 0, 1, 2);
    controls.emplace_back(kResetAllButton, ControlKind::Button, "Reset All", 0, row, 2, 1, 2);
}

// The grid's cell i: its caption control above its lamp.
std::vector<gui::ControlSpec> gridControls(const GridGeometry& grid) {
    std::vector<gui::ControlSpec> controls;
    for (int i = 0; i < grid.rows * grid.cols; ++i) {
        // With 9 columns, labels from 2049 and lamps from 2076, cell 10 gets label 2059 in row 2,
        // column 1 and lamp 2086 in row 3. The two id blocks must not overlap.
        const int row = 2 * (i / grid.cols);
        const int column = i % grid.cols;
        controls.emplace_back(grid.labelIdBase + i, ControlKind::Label, "", 0, row, column);
        controls.emplace_back(grid.lampIdBase + i, ControlKind::Lamp, "", 0, row + 1, column);
    }
    // The cells fill rows 0 to 2 * rows - 1, so this is the first free row: row 6 for a grid of
    // three rows.
    addButtons(controls, 2 * grid.rows);
    return controls;
}

std::vector<gui::ControlSpec> buttonsOnly() {
    std::vector<gui::ControlSpec> controls;
    addButtons(controls, 0);
    return controls;
}

// Made once; the windows keep spans into them.
const std::map<int, std::vector<gui::ControlSpec>>& resourceTables() {
    static const std::map<int, std::vector<gui::ControlSpec>> tables = [] {
        std::map<int, std::vector<gui::ControlSpec>> made;
        for (int panel : kFixedPanels) made[panel] = fixedControls();
        // A grid with the dialog id of a fixed panel would replace that panel's table.
        for (const GridGeometry& grid : gridGeometry) made[grid.dialogId] = gridControls(grid);
        return made;
    }();
    return tables;
}

}  // namespace

std::span<const FixedBreaker> fixedBreakers() { return kFixedBreakers; }

gui::DialogSpec breakerPanelResource(int dialogId) {
    // Static like the tables, since the returned spec holds only a span and outlives this call.
    static const std::vector<gui::ControlSpec> buttons = buttonsOnly();
    const auto& tables = resourceTables();
    const auto found = tables.find(dialogId);
    return {dialogId, "Breakers", found != tables.end() ? std::span<const gui::ControlSpec>(found->second)
                                                        : std::span<const gui::ControlSpec>(buttons)};
}

}  // namespace axo::testgui
