#pragma once
// The state of the lamp and warning blocks and of the device roles'
// pinning that outlives a pass.

#include <array>
#include <cstdint>
#include <vector>

namespace axo {

// The console whose copy of the shared switches the item model listens to.
enum class ActiveRole : std::uint8_t { kNone, kMain, kPiston, kTurbo, kCaravan, kJet };

// One flashing master lamp: the counter runs 1..5 while its dataref is set.
struct FlashingLamp {
    std::int32_t counter = 0;
    std::uint8_t lit = 0;
};

// A published state word and the copy the last acknowledgement left.
struct WarningWord {
    std::uint32_t state = 0;
    std::uint32_t acknowledged = 0;
};

inline constexpr std::uint32_t kUnacknowledged = 0x80000000u;
inline constexpr std::uint32_t kEngineFireLeftState = 0x100;
inline constexpr std::uint32_t kEngineFireRightState = 0x200;
inline constexpr std::uint32_t kEngineFireStateBits = kEngineFireLeftState | kEngineFireRightState;

struct LampState {
    ActiveRole activeRole = ActiveRole::kNone;
    std::vector<int> roleConsoles;  // the active role's consoles the items are pinned to, in slot order
    FlashingLamp masterWarningLamp;
    FlashingLamp masterCautionLamp;
    WarningWord masterWarning;
    WarningWord masterCaution;
    std::int32_t engineFireBits = 0;  // the fire bits of the last pass
    std::uint8_t hobbsRunning = 0;
    std::uint8_t powerLampLit = 0;
    std::uint8_t avionicsLampLit = 0;
    std::uint8_t busLampsUnsent = 0;  // a device refused a bus lamp: the next pass sends it again
    // The leg codes last sent (d1, d2, d0 order as sent); none sent yet.
    std::array<std::int32_t, 3> gearCodes{};
    std::uint8_t gearCodesSent = 0;
};

}  // namespace axo
