#pragma once
// A control view: one dialog control id and two tables of what the control
// shows, per entry a background colour and a caption: one for the states of
// a hardware input, one for the states the tester commanded. Items select
// entries; refresh paints the chosen one through the page manager. Several
// views may share a control id. The view owns copies of its tables.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Colour.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

using gui::ColourRef;

// Which of a view's tables a window shows: a window whose panels carry only
// the view's input shows the input's states, one that carries only its
// output the commanded states, one that carries both the two merged.
struct ViewSides {
    bool input = true;
    bool output = true;
};

class GuiControlView {
public:
    using Sides = ViewSides;
    struct Entry {
        ColourRef colour;
        const std::string* text;
    };

    GuiControlView() = default;
    ~GuiControlView();
    GuiControlView(const GuiControlView&) = delete;
    GuiControlView& operator=(const GuiControlView&) = delete;

    int set(int controlId, ViewPainter* manager);
    int setInputTable(int count, const ColourRef* colours, const char* const* texts);
    int setOutputTable(int count, const ColourRef* colours, const char* const* texts);
    // Both tables of another view (nothing selected), for a second view of its item on another control.
    void copyTablesOf(const GuiControlView& other);
    int selectInput(int index);
    int selectOutput(int index);
    int refresh();
    // The entry a window showing those sides paints; none while they select nothing.
    std::optional<Entry> shownEntry(Sides sides = {}) const;
    // The same with another output entry selected (a window that keeps its own).
    std::optional<Entry> shownEntry(Sides sides, int outputEntry) const;
    // The items linked to the view (each kept once), which its paints stand for.
    void addShownItem(ShownItem item);
    const std::vector<ShownItem>& shownItems() const { return shown_; }
    void clearInput();
    void clearOutput();

    ViewPainter* manager() const { return manager_; }
    int controlId() const { return controlId_; }
    int inputCount() const { return input_.count(); }
    int inputCurrent() const { return input_.current; }
    int outputCount() const { return output_.count(); }
    int outputCurrent() const { return output_.current; }
    // "view <control id>": a view is known by the control it paints.
    std::string identity() const;

private:
    struct Table {
        std::vector<ColourRef> colours;
        std::vector<std::string> texts;
        int current = -1;
        int count() const { return static_cast<int>(colours.size()); }
    };

    static int setTable(Table& table, int count, const ColourRef* colours, const char* const* texts);
    static int select(Table& table, int index);
    static Entry entryOf(const Table& table, int entry);

    ViewPainter* manager_ = nullptr;
    int controlId_ = 0;
    Table input_;
    Table output_;
    std::vector<ShownItem> shown_;
};

}  // namespace axo::testgui
