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
    if (table.count() != 0) return kTablePresent;
    if (count <= 0) return kNullArgument;  // an empty table is never stored
    int current = table.current;
    try {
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

int GuiControlView::setOutputTable(int count, const ColourRef* colours, const char* const* texts) {
    return setTable(output_, count, colours, texts);
}

int GuiControlView::select(Table& table, int index) {
    if (table.count() <= 0) return kNoTable;
    if (index < 0 || index >= table.count()) return kBadIndex;
    table.current = index;
    return kOk;
}

int GuiControlView::selectInput(int index) { return select(input_, index); }

int GuiControlView::selectOutput(int index) { return select(output_, index); }

void GuiControlView::paint(const Table& table, int entry) {
    auto at = static_cast<std::size_t>(entry);
    manager_->paintView(*this, table.colours[at], table.texts[at].c_str());
}

void GuiControlView::addShownItem(ShownItem item) {
    if (std::find(shown_.begin(), shown_.end(), item) == shown_.end()) shown_.push_back(item);
}

void ViewPainter::paintView(const GuiControlView& view, gui::ColourRef colour, const char* text) {
    setControlColorText(view.controlId(), colour, text);
}

int GuiControlView::refresh() {
    if (!manager_) return kNoManager;
    // Input entry 0 is the input's resting state: while the input rests, the
    // last commanded output is shown; any other input entry wins.
    if (input_.count() > 0 && input_.current > 0) paint(input_, input_.current);
    else if (output_.count() > 0 && output_.current >= 0) paint(output_, output_.current);
    else if (input_.count() > 0 && input_.current == 0) paint(input_, 0);
    return kOk;
}

void GuiControlView::clearInput() { input_ = Table{}; }

void GuiControlView::clearOutput() { output_ = Table{}; }

std::string GuiControlView::identity() const { return "view " + std::to_string(controlId_); }

}  // namespace axo::testgui
