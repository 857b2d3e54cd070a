/*
 * Walks a constant table of rows and a flat span of global views in step, so a row's views are
 * found by position alone, as the next viewCount elements of the span. Binding takes each row
 * through three stages: its views get their control ids and tables, its items are set up, and the
 * items are then linked to those views. The lookups walk the same table again, either gathering
 * the objects that pass a test or finding the view at a row's position, so table and span must
 * keep the same order.
 */
#include "testgui/model/bindings/BindingTable.h"

#include <algorithm>

#include "hidcore/names/ItemClass.h"

namespace axo::testgui {
namespace {

// The downcast is unchecked, so callers test for ItemKind::breaker first; on another kind the
// reference would be to the wrong type.
GuiCircuitBreakerItem& breakerOf(const ItemBinding& binding) {
    return *static_cast<GuiCircuitBreakerItem*>(binding.item);
}

void bindViews(const BindingRow& row, std::span<GuiControlView> views, ViewPainter& manager) {
    for (int at = 0; at < row.viewCount; ++at) {
        const ViewBinding& binding = row.views[at];
        GuiControlView& view = views[at];
        view.set(binding.controlId, &manager);
        // A count of 0 skips the call: with input count 3 and output count 0 the view is handed an
        // input table only.
        if (binding.input.count > 0)
            view.setInputTable(binding.input.count, binding.input.colours.data(), binding.input.texts.data());
        if (binding.output.count > 0)
            view.setOutputTable(binding.output.count, binding.output.colours.data(), binding.output.texts.data());
    }
}

// The items of a row differ here only in itemId; selectors, states and initial value are shared. A
// breaker goes through its own type because its setup also takes the cb states.
void setUpItem(const BindingRow& row, const ItemBinding& binding) {
    const int* selectors = row.selectors.values.data();
    const std::uint8_t* states = row.stateValues.data();
    if (binding.kind == ItemKind::breaker) {
        breakerOf(binding).setup(binding.itemId, row.selectors.count, selectors, row.stateCount, states,
                                 row.initialValue, row.cbStateCount, row.cbStateValues.data(), row.cbInitial);
    } else {
        binding.item->setup(binding.itemId, row.selectors.count, selectors, row.stateCount, states, row.initialValue);
    }
}

void linkItem(const BindingRow& row, int which, std::span<GuiControlView> views) {
    const ItemBinding& binding = row.items[which];
    for (int at = 0; at < row.viewCount; ++at) {
        // Bit number which decides the link: with links = 2, item 0 tests 2 & 1 and is passed
        // over, item 1 tests 2 & 2 and is linked.
        if ((row.views[at].links & (1 << which)) == 0) continue;
        if (binding.kind == ItemKind::breaker) {
            breakerOf(binding).addView(&views[at]);
        } else {
            binding.item->addView(&views[at]);
        }
    }
}

// Runs the test on each item binding in table order. The selectors of a result are those of the
// first row that matched the object.
template <typename Wanted>
std::vector<BoundItem> collect(Wanted wanted) {
    std::vector<BoundItem> found;
    for (const BindingRow& row : bindingTable()) {
        for (int which = 0; which < row.itemCount; ++which) {
            const ItemBinding& binding = row.items[which];
            if (!wanted(binding)) continue;
            // An object set up by two rows is listed once.
            bool known = std::any_of(found.begin(), found.end(),
                                     [&](const BoundItem& item) { return item.item == binding.item; });
            if (!known) found.push_back({binding.kind, binding.item, binding.itemId, row.selectors});
        }
    }
    return found;
}

}  // namespace

int itemClassOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::encoder: return CLASS_ENCODER;
        case ItemKind::switchItem:
        case ItemKind::button: return CLASS_DIGITAL_CONTROL;
        case ItemKind::indicator: return CLASS_INDICATOR;
        case ItemKind::annunciator: return CLASS_ANNUNCIATOR;
        case ItemKind::breaker: return CLASS_CIRCUIT_BREAKER;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

void bindItemsToControls(ViewPainter& manager) {
    std::span<GuiControlView> views = boundViews();
    for (const BindingRow& row : bindingTable()) {
        std::span<GuiControlView> rowViews = views.first(row.viewCount);
        // Drops this row's views so that the next row starts at its own: rows of 1 and 2 views
        // take element 0, then elements 1 and 2.
        views = views.subspan(row.viewCount);
        bindViews(row, rowViews, manager);
        for (int which = 0; which < row.itemCount; ++which) setUpItem(row, row.items[which]);
        for (int which = 0; which < row.itemCount; ++which) linkItem(row, which, rowViews);
    }
}

std::vector<BoundItem> boundItems() {
    return collect([](const ItemBinding&) { return true; });
}

std::vector<BoundItem> itemsWithId(ItemKind kind, std::uint16_t itemId) {
    return collect([&](const ItemBinding& item) { return item.kind == kind && item.itemId == itemId; });
}

std::vector<BoundItem> itemsOfClass(int itemClass, std::uint16_t itemId) {
    return collect([&](const ItemBinding& item) { return itemClassOf(item.kind) == itemClass && item.itemId == itemId; });
}

// Matches the item by address, not by id, since two objects can carry the same id.
GuiControlView* boundViewOf(const GuiItem& item, int controlId) {
    std::span<GuiControlView> views = boundViews();
    for (const BindingRow& row : bindingTable()) {
        bool ofItem = std::any_of(row.items.begin(), row.items.begin() + row.itemCount,
                                  [&](const ItemBinding& binding) { return binding.item == &item; });
        for (int at = 0; at < row.viewCount; ++at) {
            if (ofItem && row.views[at].controlId == controlId) return &views[at];
        }
        // Must run for rows of other items too, or the position in the span would fall behind the
        // table.
        views = views.subspan(row.viewCount);
    }
    return nullptr;
}

}  // namespace axo::testgui
