#pragma once
// For the tests: the global items and views bound once per test program to
// a recording page manager (binding twice would link every view twice).

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/outputs/RecordingPainter.h"

namespace axo::testgui {

inline RecordingPainter& boundTestModel() {
    static RecordingPainter painter;
    static const bool bound = (bindItemsToControls(painter), true);
    (void)bound;
    painter.lines.clear();
    return painter;
}

}  // namespace axo::testgui
