#pragma once
// The external G1000 add-on's display-brightness datarefs, bound by name on
// the first pass; an add-on that is not loaded leaves them unbound, and
// their reads and writes then do nothing.

#include "simplugin/binding/SimData.h"

#include <array>

namespace axo {

struct AddOnDataref {
    const char* name;
    const char* notFoundLine;
};

inline constexpr std::array<AddOnDataref, 6> kBrightnessDatarefs = {{
    {"flygx1000/brightness/disp_mfd1", "Dataref  flygx1000/brightness/disp_mfd1 not found!!\n"},
    {"flygx1000/brightness/disp_pfd1", "Data refflygx1000/brightness/disp_pfd1 not found!!\n"},
    {"flygx1000/brightness/disp_pfd2", "Dataref flygx1000/brightness/disp_pfd2 not found!!\n"},
    {"flygx1000/brightness/keys_mfd1", "Dataref  flygx1000/brightness/keys_mfd1 not found!!\n"},
    {"flygx1000/brightness/keys_pfd1", "Dataref  flygx1000/brightness/keys_pfd1 not found!!\n"},
    {"flygx1000/brightness/keys_pfd2", "Dataref  flygx1000/brightness/keys_pfd2 not found!!\n"},
}};
inline constexpr AddOnDataref kBrightnessMode = {"flygx1000/brightness/mode",
                                                 "flygx1000/brightness/mode not found!!\n"};

struct AddOnBindings {
    std::array<SimDataFloat, kBrightnessDatarefs.size()> brightness;
    SimDataInt mode;
};

}  // namespace axo
