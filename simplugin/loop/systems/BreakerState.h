#pragma once
// What the breaker blocks remember between passes.

#include <cstdint>

namespace axo {

struct BreakerState {
    std::uint8_t pfdPowered = 0;  // the PFD and MFD act on transitions only
    std::uint8_t mfdPowered = 0;
    std::uint8_t pfdMfdSeen = 0;  // the first PFD/MFD pass acts whatever it finds
    std::uint8_t clockPowered = 0;
    float standbyLightsLevel = 0;  // remembered element 2 of the brightness ratios
    // The failure-array entries used when the context brings no shared count.
    std::int32_t failureBindingsUsed = 0;
};

}  // namespace axo
