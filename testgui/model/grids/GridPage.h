#pragma once
// What a breaker grid needs of the page that shows it: the page's controls
// (the caption controls get the labels), the page manager its views paint
// through, and a note of what each lamp stands for. The shell's page class provides it.

#include <functional>
#include <string>

#include "platform/gui/ControlSurface.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

class GridPage {
public:
    virtual ~GridPage() = default;
    virtual gui::ControlSurface& controls() = 0;
    virtual ViewPainter* dialogManager() const = 0;
    // The grid tells the page which breaker a cell's lamp stands for.
    virtual void showItemAt(int /*controlId*/, ShownItem /*item*/) {}
};

// One line of the test GUI's log.
using LogLine = std::function<void(const std::string&)>;

}  // namespace axo::testgui
