#pragma once
// What the electrical panel, fuel and fire blocks remember between passes.

#include <array>
#include <cstdint>

namespace axo {

struct ElectricalPanelState {
    std::uint8_t standbyTestLamp = 0;
    std::array<std::uint8_t, 2> valveClosed{};  // left, right: 1 after the closed command
    std::array<std::uint8_t, 2> bottleArmed{};
};

}  // namespace axo
