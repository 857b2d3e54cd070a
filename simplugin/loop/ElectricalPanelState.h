#pragma once
// What the electrical panel, fuel and fire blocks remember between passes.

#include <cstdint>

namespace axo {

struct ElectricalPanelState {
    std::uint8_t leftValveClosed = 0;
    std::uint8_t rightValveClosed = 0;
};

}  // namespace axo
