#pragma once
// What the input poll paints through: the page manager's broadcast setters,
// which reach the main dialog and every page that has a control with the
// id (a control that no open window has is ignored).

#include <optional>

#include "platform/gui/Colour.h"
#include "testgui/model/views/ViewPainter.h"

namespace axo::testgui {

class PollPainter {
public:
    virtual ~PollPainter() = default;
    // Lamp painting: fill with the colour, caption centred.
    virtual void setControlColorText(int controlId, gui::ColourRef colour, const char* text) = 0;
    // Plain window text, colour unchanged.
    virtual void setControlText(int controlId, const char* text) = 0;
    virtual void setProgressPos(int controlId, int position) = 0;
    // Colours bar bands first .. last - 1 (of 100).
    virtual void setProgressBarColor(int controlId, gui::ColourRef colour, int first, int last) = 0;
    // The paints that follow, up to the next call, show this input item
    // (none: a paint of no one item), so that the painter can keep them to
    // the pages whose devices carry it.
    virtual void scopePaints(std::optional<ShownItem> /*item*/) {}
};

}  // namespace axo::testgui
