#pragma once
// One build's standard throttle quadrants: the lines of the menu "AXO
// Standard Throttle Quadrants...", the layout each chosen id applies, the
// CUSTOM id and the id chosen before any setting is read. The universal
// plug-in has its set; a plug-in for one aircraft brings its own.

#include "simplugin/levers/LeverFunctions.h"

#include <span>

namespace axo {

// A null text is a separator; value 0 a heading.
struct StandardMenuLine {
    const char* text;
    int value;
};

struct StandardQuadrants {
    std::span<const StandardMenuLine> menuLines;
    int (*layoutId)(int id);                     // the id an id applies and keeps; 0: ignored
    const StandardLayout* (*layout)(int id);     // the layout of an applied id; null: none
    int customId;
    int initialId;
};

// The universal plug-in's quadrants (LeverFunctions' layouts, CUSTOM 17).
const StandardQuadrants& universalStandardQuadrants();

}  // namespace axo
