#pragma once
// For the tests: a page's lamps in rows of `columns`, each under its
// caption, as the breaker grids of the test GUI's pages stand.

#include <vector>

#include "platform/gui/DialogSpec.h"

namespace axo::gui {

inline std::vector<ControlSpec> captionedLamps(int count, int columns) {
    std::vector<ControlSpec> cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back({2049 + i, ControlKind::Label, "Bus Feeder", 0, 2 * (i / columns), i % columns});
        cells.push_back({2300 + i, ControlKind::Lamp, "Reset", 0, 2 * (i / columns) + 1, i % columns});
    }
    return cells;
}

}  // namespace axo::gui
