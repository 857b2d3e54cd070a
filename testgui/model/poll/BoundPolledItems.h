#pragma once
// The input poll's view of the global population: the bound items of each
// kind by item id, gathered once from the binding table (a pass then only
// looks them up, allocating nothing), and the 737 annunciator lamps from
// the output routines' lamp flags.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "testgui/model/outputs/OutputState.h"
#include "testgui/model/poll/PolledItems.h"

namespace axo::testgui {

class BoundPolledItems : public PolledItems {
public:
    explicit BoundPolledItems(OutputState& state = outputState);

    std::span<GuiEncoderItem* const> encoders(std::uint16_t itemId) override;
    std::span<GuiSwitchItem* const> switches(std::uint16_t itemId) override;
    std::span<GuiButtonItem* const> buttons(std::uint16_t itemId) override;
    std::span<GuiCircuitBreakerItem* const> breakers(std::uint16_t itemId) override;
    std::uint8_t annunciatorLampState(int controlId) override;

private:
    template <typename Item>
    using ById = std::map<std::uint16_t, std::vector<Item*>>;

    template <typename Item>
    static std::span<Item* const> lookUp(const ById<Item>& items, std::uint16_t itemId);

    OutputState& state_;
    ById<GuiEncoderItem> encoders_;
    ById<GuiSwitchItem> switches_;
    ById<GuiButtonItem> buttons_;
    ById<GuiCircuitBreakerItem> breakers_;
};

}  // namespace axo::testgui
