#pragma once
// Dialogs and pages described by data: one table of controls per dialog
// resource. The toolkit places the controls in an automatic grid (row and
// column, with spans), since no geometry is fixed by the programs.

#include <span>
#include <string_view>

namespace axo::gui {

enum class ControlKind {
    Label,        // static text; word-wrapped at spaces
    Lamp,         // static box filled with a colour, centred (multi-line) text; clickable
    Button,       // push button
    CheckBox,
    Radio,        // radios of one non-zero group are mutually exclusive
    GroupBox,     // a framed caption; occupies its cells, holds nothing
    Edit,         // single-line edit
    MultiLineEdit,  // edit of several lines that takes Return; its text holds '\n' between lines
    ListBox,
    WholeLineListBox,  // a list box as wide as its widest line (for short lists read line by line)
    ComboBox,     // drop-down list
    Slider,       // horizontal trackbar
    VerticalSlider,  // its minimum at the top, as a trackbar
    Progress,     // progress bar with a background and 100 bar colour bands
    Spin,         // up-down arrows: notifies a delta, holds no value
    TabBar,       // plain tab bar with a page area below it for child pages
};

struct ControlSpec {
    // A constructor rather than bare aggregate rows, so that table rows may
    // leave out the trailing fields without a missing-initializer warning.
    constexpr ControlSpec() = default;
    constexpr ControlSpec(int id, ControlKind kind, std::string_view caption = {}, int group = 0,
                          int row = 0, int column = 0, int rowSpan = 1, int columnSpan = 1)
        : id(id), kind(kind), caption(caption), group(group), row(row), column(column),
          rowSpan(rowSpan), columnSpan(columnSpan) {}

    int id = 0;  // program-wide control id; 0 for a decoration that is never addressed
    ControlKind kind = ControlKind::Label;
    std::string_view caption;
    int group = 0;  // radio group (0 none)
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct DialogSpec {
    int dialogId = 0;
    std::string_view title;
    std::span<const ControlSpec> controls;
};

}  // namespace axo::gui
