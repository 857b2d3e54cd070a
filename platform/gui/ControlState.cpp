/*
 * Applies the surface operations to a control's plain fields, keeping position within the range
 * and selection either -1 or a valid index as the list changes.
 */
#include "platform/gui/ControlState.h"

#include <algorithm>

namespace axo::gui {

ControlState::ControlState(const ControlSpec& spec)
    : kind(spec.kind), group(spec.group), text(spec.caption) {
    bands.fill(defaultBarColour);
}

void ControlState::setRange(int newMinimum, int newMaximum) {
    minimum = newMinimum;
    // A reversed range collapses to its minimum (5 to 3 becomes 5 to 5), because std::clamp needs
    // ordered bounds.
    maximum = std::max(newMinimum, newMaximum);
    setPosition(position);
}

void ControlState::setPosition(int newPosition) {
    position = std::clamp(newPosition, minimum, maximum);
}

void ControlState::setBands(ColourRef bandColour, int first, int last) {
    // The last band is exclusive, so first >= last paints nothing.
    first = std::clamp(first, 0, progressBandCount);
    last = std::clamp(last, 0, progressBandCount);
    for (int band = first; band < last; ++band) bands[static_cast<std::size_t>(band)] = bandColour;
}

int ControlState::addEntry(std::string_view entryText, std::intptr_t data) {
    list.push_back({std::string(entryText), data});
    return static_cast<int>(list.size()) - 1;
}

void ControlState::insertEntry(int index, std::string_view entryText) {
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, {std::string(entryText), 0});
    // An entry inserted at or before the selected one pushes it up; -1 stays, since index is at
    // least 0 here.
    if (selection >= index) ++selection;
}

// Removing the only entry gives min(0, -1), so nothing stays selected.
void ControlState::removeEntry(int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + index);
    // Removing the current tab makes the tab now in its place current (the
    // one to its right, or the new last one), as the Qt tab bar does.
    if (selection > index) --selection;
    else if (selection == index) selection = std::min(index, static_cast<int>(list.size()) - 1);
}

int ControlState::removeEntries(int first, int count) {
    const int size = static_cast<int>(list.size());
    if (first < 0 || first >= size || count <= 0) return 0;
    // Limiting count before adding keeps the sum from overflowing when a huge count means "to the
    // end".
    const int end = first + std::min(count, size - first);
    list.erase(list.begin() + first, list.begin() + end);
    // Removing 2 entries from index 1 gives end 3: selection 4 becomes 2, while 1 or 2 becomes -1.
    if (selection >= end) selection -= end - first;
    else if (selection >= first) selection = -1;
    return end - first;
}

void ControlState::clearEntries() {
    list.clear();
    selection = -1;
}

void ControlState::select(int index) {
    selection = (index >= 0 && index < static_cast<int>(list.size())) ? index : -1;
}

}  // namespace axo::gui
