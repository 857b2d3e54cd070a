#pragma once
// For the Qt tests: one toolkit for the whole test program, on the offscreen
// platform so that no display is needed.

#include <cstdlib>

#include "platform/gui/qt/QtToolkit.h"

namespace axo::gui {

inline QtToolkit& offscreenToolkit() {
    static QtToolkit* toolkit = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QtToolkit();
    }();
    return *toolkit;
}

}  // namespace axo::gui
