#pragma once
// With AXO_DEMO=all the demo cockpit also plugs in, after its own panels, a
// panel for every page of the test GUI that its own panels do not bring:
// one per product id and branch of the test GUI's device-to-pages table,
// reporting the layout, device selector, item selectors and slave units the
// branch needs, and carrying the items the test GUI's binding table paints
// on those pages (so its input poll fills them and its commands reach a
// device). The test GUI drives at most 50 devices, so the panels come in
// groups that fit beside the demo cockpit's own: AXO_DEMO=all (or all:1)
// plugs in the first group, all:2 the next, and so on up to the last group.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "democockpit/EmulatedPanel.h"

namespace axo::demo {

struct SelectorItem {  // an item the pages' conditions look for, at its selector
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    std::uint8_t selector = 0;
};

// The rows and columns of a breaker grid page (0 x 0: the panel has none).
struct BreakerGridSize {
    std::uint8_t rows = 0;
    std::uint8_t columns = 0;
};

struct AllPagesPanelRow {
    std::uint16_t productId = 0;
    std::optional<std::uint8_t> layout;  // METADATA_LAYOUT_SELECTION, for products with layouts
    std::uint8_t deviceSelector = 0;
    std::span<const SelectorItem> selectorItems;
    std::span<const std::uint16_t> slaveKinds;
    // A grid page shows only the breakers its device reports at a row and
    // column, so the panel of such a page carries one for each cell.
    BreakerGridSize breakerGrid;
};

// An item the binding table paints on a page of row `row` (input items are
// reported, outputs announced as supported).
struct BoundPanelItem {
    std::uint16_t row = 0;
    std::uint8_t itemClass = 0;
    std::uint8_t selector = 0;
    std::uint16_t item = 0;
};

std::span<const AllPagesPanelRow> allPagesPanelRows();
// Written by the test GUI's check of these panels (see the test there).
std::span<const BoundPanelItem> allPagesBoundItems();

// The number of groups the rows make beside the demo cockpit's own panels.
int allPagesGroupCount();

// The group a setting of AXO_DEMO asks for: 0 for none (empty), 1 for "all"
// and "all:1", n for "all:n" up to the last group; nothing for a value that
// names no group.
std::optional<int> allPagesGroup(std::string_view setting);
// The line that refuses such a value, naming the accepted ones.
std::string refusedAllPagesSetting(std::string_view setting);
// The group of the process's AXO_DEMO (0 without it). A value that names no
// group is refused with that line on stderr and in the device core's debug
// messages, and the cockpit then runs without all-pages panels: the cockpit
// is plugged in wherever the library is loaded, also inside a simulator,
// which a mistyped setting must not stop.
int allPagesGroupOfEnvironment();
// The rows of group `group` (1-based) in groups of `room` panels.
std::span<const AllPagesPanelRow> allPagesRowsOfGroup(int group, std::size_t room);

// The breakers the panel of a row reports at rows and columns of its grid
// (none without a grid), every one in: its share of the grid breakers, none
// that another panel of its setting carries, in reading order of its grid.
std::vector<PanelItem> allPagesGridBreakers(const AllPagesPanelRow& row);

// Every input the panel of a row reports: the items its pages' conditions
// ask for, its grid breakers and the bound inputs, less those the cockpit's
// own panels or an earlier row of its group carry on the same selector (to
// the library one item, whichever panel reports it).
std::vector<PanelItem> allPagesPanelInputs(const AllPagesPanelRow& row);

// The panel of a row, ready to plug in.
PanelSpec allPagesPanelSpec(const AllPagesPanelRow& row);

}  // namespace axo::demo
