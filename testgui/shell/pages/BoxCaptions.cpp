/*
 * Pairs blank boxes with the labels that name them, using grid position alone. find files the
 * controls by row and column, searches left and up from each blank box, and hands each label it
 * meets to link. link records the pair in two maps, one per direction, so that a page can go from
 * a box to its labels and back to the boxes sharing them.
 */
#include "testgui/shell/pages/BoxCaptions.h"

#include <algorithm>
#include <utility>

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;
using Cells = std::map<std::pair<int, int>, ControlSpec*>;

bool isBox(const ControlSpec& control) {
    return control.id > 0 && control.kind != ControlKind::Label && control.kind != ControlKind::GroupBox &&
           control.kind != ControlKind::TabBar;
}

ControlSpec* at(const Cells& cells, int row, int column) {
    const auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : found->second;
}

bool isBlankBox(const ControlSpec* control) { return control && isBox(*control) && control->caption.empty(); }

// The label at the head of the box's run: every cell between it and the box a box without a caption.
ControlSpec* rowCaption(const Cells& cells, const ControlSpec& box) {
    // With a label in column 0 and blank boxes in columns 1 to 3, the box in column 3 steps over 2
    // and 1 and returns the label.
    for (int column = box.column - 1; column >= 0; --column) {
        ControlSpec* cell = at(cells, box.row, column);
        if (cell && cell->kind == ControlKind::Label) return cell;
        // An empty cell ends the run too, since isBlankBox is false for null.
        if (!isBlankBox(cell)) return nullptr;
    }
    return nullptr;
}

ControlSpec* captionAbove(const Cells& cells, const ControlSpec& box) {
    ControlSpec* cell = at(cells, box.row - 1, box.column);
    return cell && cell->kind == ControlKind::Label ? cell : nullptr;
}

const std::vector<int> kNone;

std::span<const int> listed(const std::map<int, std::vector<int>>& table, int id) {
    const auto found = table.find(id);
    return found == table.end() ? std::span<const int>(kNone) : std::span<const int>(found->second);
}

}  // namespace

void BoxCaptions::find(std::vector<ControlSpec>& controls, int (*idFor)(int boxId)) {
    Cells cells;
    // The cells point into the vector, so an id set in link lands in the caller's controls. Where
    // two controls share a cell, emplace keeps the first.
    for (ControlSpec& control : controls) cells.emplace(std::pair{control.row, control.column}, &control);
    for (ControlSpec& box : controls) {
        if (!isBlankBox(&box)) continue;
        for (ControlSpec* caption : {rowCaption(cells, box), captionAbove(cells, box)}) {
            if (caption) link(*caption, box.id, idFor);
        }
    }
}

void BoxCaptions::link(ControlSpec& caption, int boxId, int (*idFor)(int boxId)) {
    // Must come before the maps are filled, as both use the label's id.
    if (caption.id == 0) caption.id = idFor(boxId);
    std::vector<int>& captions = captions_[boxId];
    if (std::ranges::find(captions, caption.id) == captions.end()) captions.push_back(caption.id);
    std::vector<int>& boxes = boxes_[caption.id];
    if (std::ranges::find(boxes, boxId) == boxes.end()) boxes.push_back(boxId);
}

std::span<const int> BoxCaptions::captionsOf(int boxId) const { return listed(captions_, boxId); }

std::span<const int> BoxCaptions::boxesOf(int captionId) const { return listed(boxes_, captionId); }

}  // namespace axo::testgui
