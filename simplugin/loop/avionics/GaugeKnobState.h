#pragma once
// What the instrument switches and gauge knobs remember between passes.

#include <array>
#include <cstdint>

namespace axo {

// The RMI needles, in the order the block walks them.
enum RmiNeedle : std::uint8_t { kRmiLeftPilot, kRmiLeftCopilot, kRmiRightPilot, kRmiRightCopilot, kRmiNeedles };

struct GaugeKnobState {
    // 1 while the needle points to the ADF, 0 to the VOR; never reset by an
    // aircraft load.
    std::array<std::uint8_t, kRmiNeedles> rmiAdf{};
};

}  // namespace axo
