/*
 * Fills a breaker grid and keeps its lamps tied to the breaker items. init comes first and fixes
 * the page, the size and the control id bases; before it, a complete entry is refused with -9, as
 * there are no rows. addCell then writes the caption, stores the item in its cell and has a lamp
 * view linked to the page manager and the item. Lookups and the first/next walk read the cells,
 * while the destructor works from the list of owned views, which may include views of items since
 * replaced in their cell.
 */
#include "testgui/model/grids/ResourceCluster.h"

#include <cstdio>
#include <new>

namespace axo::testgui {

namespace {

// Results of init and addCell: zero for success, a negative number for the reason of a refusal.
// The tests compare with the plain numbers, so a changed value shows up there.
enum : int {
    kOk = 0,
    kNoMemory = -1,
    kNoPage = -2,
    kBadRows = -3,
    kBadCols = -4,
    kNoItem = -7,
    kNoLabel = -8,
    kBadRow = -9,
    kBadCol = -10,
    kNoTables = -12,
};

// Input and output both need a positive count and both pointers. addCell asks this before it
// touches the page, so a half-filled entry leaves no caption behind.
bool hasBothTables(const CbInfo& entry) {
    return entry.inputCount > 0 && entry.inputColours && entry.inputTexts && entry.outputCount > 0 &&
           entry.outputColours && entry.outputTexts;
}

}  // namespace

// Goes through views_ and not cells_, because a cell remembers its last item while an earlier one
// may still hold a view on the same lamp. Items and page must still be alive here. Both links are
// cut before views_ itself is destroyed and frees the views.
ResourceCluster::~ResourceCluster() {
    ViewPainter* manager = page_ ? page_->dialogManager() : nullptr;
    for (OwnedView& owned : views_) {
        owned.item->removeView(owned.view.get());
        if (manager) manager->unregisterControlView(owned.view.get());
    }
}

// The first bad argument decides the result: with a valid page, rows = 0 gives -3 whatever the
// columns are. Arguments that passed are already stored when a later one is refused, so use the
// grid only after a result of 0.
int ResourceCluster::init(GridPage* page, int labelIdBase, int lampIdBase, int rows, int cols) {
    if (!page) return kNoPage;
    page_ = page;
    if (rows <= 0) return kBadRows;
    rows_ = rows;
    if (cols <= 0) return kBadCols;
    cols_ = cols;
    try {
        // Null marks an empty cell; refresh and the walk skip such cells.
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), nullptr);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    count_ = rows * cols;
    labelIdBase_ = labelIdBase;
    lampIdBase_ = lampIdBase;
    return kOk;
}

// The entry is checked before the place, so a null entry at a bad place gives -7 and not -9. A
// refused call changes neither page nor cells. An occupied cell is no error: caption and item are
// replaced, and the former item keeps its view on the lamp.
int ResourceCluster::addCell(int row, int col, const CbInfo* entry) {
    if (!entry || !entry->item) return kNoItem;
    if (!entry->label) return kNoLabel;
    if (!hasBothTables(*entry)) return kNoTables;
    if (row < 1 || row > rows_) return kBadRow;
    if (col < 1 || col > cols_) return kBadCol;
    // Rows and columns count from 1, cells from 0: with nine columns, row 2 and column 3 give (2 -
    // 1) * 9 + 2 = 11. The same index is added to both id bases.
    int index = (row - 1) * cols_ + (col - 1);
    if (log_) {
        char line[96];
        std::snprintf(line, sizeof line, "Resource Cluster Index:   Row:%d  Col:%d  Index:%d", row, col, index);
        log_(line);
    }
    if (!page_) return kNoPage;
    page_->controls().setText(labelIdBase_ + index, entry->label);
    page_->showItemAt(lampIdBase_ + index, {CLASS_CIRCUIT_BREAKER, entry->item->itemId()});
    cells_[static_cast<std::size_t>(index)] = entry->item;
    // A further device of the page walks the table again: a breaker that
    // has its view on this lamp keeps it rather than getting one more.
    if (!ownsView(entry->item, lampIdBase_ + index)) makeLampView(index, *entry);
    return kOk;
}

// Item and lamp must both match, since one item can have views on several lamps and one lamp can
// have views of several items.
bool ResourceCluster::ownsView(const GuiCircuitBreakerItem* item, int lampId) const {
    for (const OwnedView& owned : views_) {
        if (owned.item == item && owned.view->controlId() == lampId) return true;
    }
    return false;
}

// Without a page manager, or when memory runs out, no view is made; the cell still keeps its
// caption and item, and addCell still returns 0.
void ResourceCluster::makeLampView(int index, const CbInfo& entry) {
    ViewPainter* manager = page_->dialogManager();
    if (!manager) return;
    OwnedView owned{nullptr, entry.item};
    try {
        owned.view = std::make_unique<GuiControlView>();
        // Room is made before the manager and the item get the pointer. The push_back below then
        // needs no allocation, so it cannot fail once they hold the view.
        views_.reserve(views_.size() + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The reference is taken because owned is moved from further down. The view stays at its heap
    // address through that move and through growth of views_, so the pointers held elsewhere stay
    // valid.
    GuiControlView& view = *owned.view;
    int lampId = lampIdBase_ + index;
    view.set(lampId, manager);
    manager->registerControlView(lampId, &view);
    view.setInputTable(entry.inputCount, entry.inputColours, entry.inputTexts);
    view.setOutputTable(entry.outputCount, entry.outputColours, entry.outputTexts);
    entry.item->addView(&view);
    views_.push_back(std::move(owned));
    view.refresh();
}

GuiCircuitBreakerItem* ResourceCluster::cell(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return cells_[static_cast<std::size_t>(index)];
}

// An id below the base gives a negative index, for example 2075 - 2076 = -1, which cell answers
// with null, as it does for an index past the last cell.
GuiCircuitBreakerItem* ResourceCluster::getItemForControl(int lampId) const {
    return cell(lampId - lampIdBase_);
}

// An item standing in two cells is refreshed twice, and one that was replaced in its cell is not
// reached from here.
int ResourceCluster::refresh() {
    for (GuiCircuitBreakerItem* item : cells_) {
        if (item) item->refreshViews();
    }
    return kOk;
}

GuiCircuitBreakerItem* ResourceCluster::firstItem() {
    cursor_ = 0;
    return nextItem();
}

// The cursor is moved on before the item is returned, and it stays at count_ at the end, so
// further calls keep giving null until firstItem rewinds it. There is one cursor for the grid, so
// two walks at a time would disturb each other.
GuiCircuitBreakerItem* ResourceCluster::nextItem() {
    while (cursor_ < count_) {
        GuiCircuitBreakerItem* item = cells_[static_cast<std::size_t>(cursor_++)];
        if (item) return item;
    }
    return nullptr;
}

}  // namespace axo::testgui
