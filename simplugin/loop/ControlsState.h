#pragma once
// What the flight-control and trim blocks remember between passes.

#include <cstdint>

namespace axo {

struct ControlsState {
    std::uint16_t elevatorTrimRawMin = 0;
    std::uint16_t elevatorTrimRawMax = 1023;
    std::int32_t flapStep = 500;
};

}  // namespace axo
