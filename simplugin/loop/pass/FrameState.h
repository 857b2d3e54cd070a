#pragma once
// The state of the pass frame that outlives a pass: the start values are
// the member initialisers (the start routine sets nothing else).

#include "simplugin/loop/pass/HeldCommandSource.h"
#include "simplugin/loop/pass/ReplugLog.h"

#include <array>
#include <cstdint>

namespace axo {

// Bits of the flight controls the presence check looks for.
enum CheckedControl : std::uint8_t {
    kCheckElevators = 0x01,
    kCheckAilerons = 0x02,
    kCheckRudder = 0x04,
    kCheckThrottles = 0x08,
    kCheckProps = 0x10,
    kCheckMixtures = 0x20,
    kCheckToeBrakes = 0x40,
};

inline constexpr int kMaxEngines = 8;
inline constexpr int kHeldBuses = 4;
inline constexpr int kPresenceCheckDelay = 12;

struct HeldBusVolts {
    std::array<float, kHeldBuses> volts{};
    std::uint8_t hold = 0;  // set by the message handler across a reload
};

struct FrameState {
    std::uint8_t firstPass = 1;
    std::uint8_t checkAtStart = 1;
    std::int32_t deviceChangeCounter = 0;
    DeviceSlots removedSlots;  // the slots removed since the last pass that ran to its end
    // The slots removed and holding no device since: the held commands'
    // sources are judged against these, as the item model may list a removed
    // panel for passes after its removal.
    DeviceSlots goneSlots;
    DeviceSlots awaitingReport;  // arrivals not yet shown what the outputs show
    ReplugLog replugs;           // which hot-plug lines are written
    std::uint8_t rolesChanged = 0;  // a hot-plug moved a device role: pin the roles again once settled
    std::uint8_t checkedControls = 0;
    std::uint8_t missingControls = 0;
    std::int32_t refreshCounter = 0;
    std::uint8_t simPowerAvailable = 0;
    HeldBusVolts heldBusVolts;
    std::uint8_t caravanMode = 0;
    std::int32_t engineCount = kMaxEngines;  // always 0 to kMaxEngines
    std::int32_t halfEngines = (kMaxEngines + 1) / 2;
    std::int32_t engineCountSeen = kMaxEngines;
    std::int32_t engineType = 0;
    std::int32_t passCounter = 0;
    std::int32_t backlightCountdown = 0;
    std::int32_t autopilotOwner = 0;
    // The backlight level last read from the hardware (panel lights use it).
    std::uint8_t backlightLevel = 0;
    // The altitude and vertical speed last shown on the preselector, the
    // rounded dials at first.
    std::int32_t lastAltShown = 0;
    std::int32_t lastVsShown = 0;
    // The bus voltages read this pass (the first kHeldBuses).
    std::array<float, kHeldBuses> busVolts{};

    // The one-off work of the first pass, each marked when it ran, so a
    // first pass that ends early does not repeat it.
    std::uint8_t addOnDatarefsBound = 0;
    std::uint8_t firstPassInitialised = 0;
    std::uint8_t transponderFailureBound = 0;
    // An engine count outside 0..8 is logged once.
    std::uint8_t engineCountClampLogged = 0;

    // Avionics power: the position of the last block, the flag that turns
    // the simulator's avionics off once the hardware lost them.
    std::uint8_t avionicsOffPending = 0;
    std::uint8_t avionicsBlanked = 0;
};

}  // namespace axo
