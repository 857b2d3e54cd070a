#pragma once
// The bound items the input poll reaches, by kind and item id: every object
// of that id whatever its selectors (two objects bound to selectors 0 and 1
// are both returned). The test GUI's global population implements it; the
// lamp flags of the 737 annunciator panel come along, since the poll paints
// those buttons with their lamp's state.

#include <cstdint>
#include <span>

#include "testgui/model/items/GuiItem.h"

namespace axo::testgui {

class PolledItems {
public:
    virtual ~PolledItems() = default;
    virtual std::span<GuiEncoderItem* const> encoders(std::uint16_t itemId) = 0;
    virtual std::span<GuiSwitchItem* const> switches(std::uint16_t itemId) = 0;
    virtual std::span<GuiButtonItem* const> buttons(std::uint16_t itemId) = 0;
    virtual std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t itemId) = 0;
    // 1 while the 737 annunciator lamp on that control is lit; 0 for any other id.
    virtual std::uint8_t annunciatorLampState(int controlId) = 0;
};

}  // namespace axo::testgui
