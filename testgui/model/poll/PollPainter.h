#pragma once
// What the input poll paints through: the page manager's broadcast setters,
// which reach the main dialog and every page that has a control with the
// id (a control that no open window has is ignored).

#include <compare>
#include <cstdint>
#include <span>

#include "platform/gui/Colour.h"

namespace axo::testgui {

// An input as the poll reads it: item class, item id and selector.
struct PolledInput {
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    std::uint8_t selector = 0;
    auto operator<=>(const PolledInput&) const = default;
};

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
    // The paints that follow, up to the next call, show these inputs (none:
    // a paint of no input), so that the painter can keep them to the pages
    // whose devices carry one of them. The painter keeps a copy.
    virtual void scopePaints(std::span<const PolledInput> /*inputs*/) {}
};

}  // namespace axo::testgui
