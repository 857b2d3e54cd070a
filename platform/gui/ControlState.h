#pragma once
// The retained state of one control as the surface operations leave it.
// The recording fake keeps one per control; the rules of the operations
// (clamping, band ranges, list bounds) live here once.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Colour.h"
#include "platform/gui/ControlSurface.h"
#include "platform/gui/DialogSpec.h"

namespace axo::gui {

struct ListEntry {
    std::string text;
    std::intptr_t data = 0;
};

struct ControlState {
    explicit ControlState(const ControlSpec& spec);

    ControlKind kind;
    int group;
    std::string text;
    ColourRef colour = rgb(255, 255, 255);
    bool painted = false;  // a colour paint happened
    bool enabled = true;
    bool visible = true;
    std::string toolTip;
    bool checked = false;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int tickFrequency = 0;
    ColourRef background = rgb(255, 255, 255);
    std::array<ColourRef, progressBandCount> bands{};
    std::vector<ListEntry> list;  // list entries or tab captions
    int selection = -1;

    void setRange(int newMinimum, int newMaximum);
    void setPosition(int newPosition);  // clamped into the range
    void setBands(ColourRef bandColour, int first, int last);  // clipped to 0..100
    int addEntry(std::string_view entryText, std::intptr_t data);
    void insertEntry(int index, std::string_view entryText);  // clipped to 0..count
    void removeEntry(int index);
    // A list box's removal of entries: a removed selection leaves none. The number removed.
    int removeEntries(int first, int count);
    void clearEntries();
    void select(int index);  // out of range selects none
};

// The band colour a progress bar starts with (the desktop's usual bar colour).
inline constexpr ColourRef defaultBarColour = rgb(0, 120, 215);

}  // namespace axo::gui
