#pragma once
// Steps both plug-ins' tests play on controls that two panels carry: a
// latching switch follows the panel that moved it last, a move to 0
// included, whatever the other panel holds.

#include <cstdint>

namespace axo::testing {

inline constexpr std::uint16_t kFlapPanel = 0xD004;

// Two flap panels, both at HOLD (2) when the plug-in starts; the flap
// commands begun since then after each step (0 UP, 1 DOWN).
struct FlapStep {
    const char* what;
    int panel;  // 0 the pilot's, 1 the copilot's
    std::uint8_t position;
    int up, down;
};
inline constexpr FlapStep kTwoFlapPanelSteps[] = {
    {"the pilot's moved to UP while the copilot's stays at HOLD", 0, 0, 1, 0},
    {"the copilot's moved to DOWN while the pilot's stays at UP", 1, 1, 1, 1},
    {"the pilot's moved to HOLD", 0, 2, 1, 1},
    {"the pilot's moved to UP again", 0, 0, 2, 1},
};

}  // namespace axo::testing
