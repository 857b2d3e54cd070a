#pragma once
// The binding table: one row per item (or pair of items) with its views,
// carried out once at start-up by bindItemsToControls, before any page
// exists. A row binds each of its views to a control id and the page
// manager, gives them their caption and colour tables, sets up its items
// and links them to their views. The rows are constant data; the views they
// bind are global objects, one per view of the table, in table order.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gui/Colour.h"
#include "testgui/model/items/GuiItem.h"
#include "testgui/model/views/GuiControlView.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

enum class ItemKind : std::uint8_t { encoder, switchItem, button, indicator, annunciator, breaker };

// The library's item class of a kind (buttons and switches are both digital controls).
int itemClassOf(ItemKind kind);

// The eight forms of row; breakers come as linked, not linked and without a view.
enum class RowForm : std::uint8_t {
    encoder, selectorSwitch, bearingPointer, buttonLamp, lamp, fourStateLamp, pairedLamp,
    breakerLinked, breakerNotLinked, breakerWithoutView,
};

struct CaptionTable {
    std::uint8_t count = 0;  // 0: the view gets no such table
    std::array<const char*, 4> texts{};
    std::array<ColourRef, 4> colours{};
};

struct ViewBinding {
    int controlId = 0;
    CaptionTable input;
    CaptionTable output;
    std::uint8_t links = 0;  // bit i set: item i of the row is linked to this view
};

struct ItemBinding {
    ItemKind kind = ItemKind::encoder;
    GuiItem* item = nullptr;  // a GuiCircuitBreakerItem when kind is breaker
    std::uint16_t itemId = 0;
};

struct Selectors {
    std::uint8_t count = 0;
    std::array<int, 3> values{};
};

struct BindingRow {
    RowForm form = RowForm::encoder;
    std::uint8_t itemCount = 0;
    std::array<ItemBinding, 2> items{};  // the items of a row share selectors and states
    Selectors selectors;
    std::uint8_t stateCount = 0;
    std::array<std::uint8_t, 4> stateValues{};
    std::uint8_t initialValue = 0;
    std::uint8_t cbStateCount = 0;  // breaker rows only
    std::array<std::uint8_t, 3> cbStateValues{};
    std::uint8_t cbInitial = 0;
    std::uint8_t viewCount = 0;
    std::array<ViewBinding, 3> views{};
};

// The rows, in the order they are carried out.
std::span<const BindingRow> bindingTable();
// The global views the rows bind, one per view of the table, in table order.
std::span<GuiControlView> boundViews();

// Binds every row; results of the view and item operations are not looked
// at (a refused table or set-up leaves that view or item without it).
void bindItemsToControls(ViewPainter& manager);

struct BoundItem {
    ItemKind kind;
    GuiItem* item;
    std::uint16_t itemId;
    Selectors selectors;
};

// Every item the table sets up, each object once, in table order.
std::vector<BoundItem> boundItems();
// Every object set up with that item id, of that kind or of that item class
// (each object carries its own selectors), in table order.
std::vector<BoundItem> itemsWithId(ItemKind kind, std::uint16_t itemId);
std::vector<BoundItem> itemsOfClass(int itemClass, std::uint16_t itemId);
// The view that a row of the item binds on that control, linked or not;
// null when the table has none.
GuiControlView* boundViewOf(const GuiItem& item, int controlId);

}  // namespace axo::testgui
