/*
 * Holds the two tables of a view and picks the entry it shows. Setting a table copies the colours
 * and captions, and selecting moves an index; neither paints. Refresh hands the view to its
 * manager, whose paintView asks shownEntry for the entry and paints it.
 */
#include "testgui/model/views/GuiControlView.h"

#include <algorithm>
#include <new>

namespace axo::testgui {

namespace {

enum : int {
    kOk = 0,
    kTablePresent = -1,
    kNoMemory = -2,
    kNullArgument = -3,
    kNullCaption = -4,
    kNoTable = -5,
    kBadIndex = -6,
    kNoManager = -7,
};

}  // namespace

GuiControlView::~GuiControlView() {
    clearInput();
    clearOutput();
}

int GuiControlView::set(int controlId, ViewPainter* manager) {
    controlId_ = controlId;
    manager_ = manager;
    return kOk;
}

int GuiControlView::setTable(Table& table, int count, const ColourRef* colours, const char* const* texts) {
    if (!colours || !texts) return kNullArgument;
    // A filled table is not overwritten: the caller has to clear it first.
    if (table.count() != 0) return kTablePresent;
    if (count <= 0) return kNullArgument;  // an empty table is never stored
    int current = table.current;
    try {
        // Filled aside and moved in at the end, so a null caption or a lack of memory halfway
        // leaves the table as it was.
        Table copy;
        for (int entry = 0; entry < count; ++entry) {
            if (!texts[entry]) return kNullCaption;
            copy.colours.push_back(colours[entry]);
            copy.texts.emplace_back(texts[entry]);
        }
        copy.current = current;
        table = std::move(copy);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return kOk;
}

int GuiControlView::setInputTable(int count, const ColourRef* colours, const char* const* texts) {
    return setTable(input_, count, colours, texts);
}

void GuiControlView::copyTablesOf(const GuiControlView& other) {
    // Unlike setTable, this replaces a table that is already there.
    input_ = {other.input_.colours, other.input_.texts, -1};
    output_ = {other.output_.colours, other.output_.texts, -1};
}

int GuiControlView::setOutputTable(int count, const ColourRef* colours, const char* const* texts) {
    return setTable(output_, count, colours, texts);
}

int GuiControlView::select(Table& table, int index) {
    if (table.count() <= 0) return kNoTable;
    // An index of -1 is refused too, so a selection is undone only by clearing or replacing the
    // table.
    if (index < 0 || index >= table.count()) return kBadIndex;
    table.current = index;
    return kOk;
}

int GuiControlView::selectInput(int index) { return select(input_, index); }

int GuiControlView::selectOutput(int index) { return select(output_, index); }

GuiControlView::Entry GuiControlView::entryOf(const Table& table, int entry) {
    const auto at = static_cast<std::size_t>(entry);
    // The caption pointer leads into the table, so an Entry must not be kept past a clear or a
    // replacement.
    return {table.colours[at], &table.texts[at]};
}

void GuiControlView::addShownItem(ShownItem item) {
    if (std::find(shown_.begin(), shown_.end(), item) == shown_.end()) shown_.push_back(item);
}

void ViewPainter::paintView(const GuiControlView& view) {
    // With no entry to show, nothing is painted and the control keeps its last look.
    if (const auto entry = view.shownEntry()) setControlColorText(view.controlId(), entry->colour, entry->text->c_str());
}

std::optional<GuiControlView::Entry> GuiControlView::shownEntry(Sides sides) const {
    return shownEntry(sides, output_.current);
}

std::optional<GuiControlView::Entry> GuiControlView::shownEntry(Sides sides, int outputEntry) const {
    const bool hasInput = sides.input && input_.count() > 0 && input_.current >= 0;
    // The output entry may come from the caller, so both ends are checked here; one out of range
    // counts as no output.
    const bool hasOutput = sides.output && outputEntry >= 0 && outputEntry < output_.count();
    // Input entry 0 is the input's resting state: while the input rests, the
    // last commanded output is shown; any other input entry wins.
    if (hasInput && (input_.current > 0 || !hasOutput)) return entryOf(input_, input_.current);
    if (hasOutput) return entryOf(output_, outputEntry);
    return std::nullopt;
}

int GuiControlView::refresh() {
    if (!manager_) return kNoManager;
    manager_->paintView(*this);
    // Also returned when the view had nothing selected and so painted nothing.
    return kOk;
}

void GuiControlView::clearInput() { input_ = Table{}; }

void GuiControlView::clearOutput() { output_ = Table{}; }

std::string GuiControlView::identity() const { return "view " + std::to_string(controlId_); }

}  // namespace axo::testgui
