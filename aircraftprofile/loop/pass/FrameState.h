#pragma once
// The state of Plovane's pass frame that outlives a pass. The start values
// are the member initialisers; the start routine resets the whole pass
// state to them.

#include "simplugin/loop/pass/FrameState.h"

#include <array>
#include <cstdint>

namespace axo::plovane {

using axo::kMaxEngines;
inline constexpr int kBusCount = 4;
// The presence check runs on the pass that finds the countdown here.
inline constexpr int kDeviceChangeCheckAt = 12;

struct FrameState {
    std::uint8_t firstPass = 1;
    std::uint8_t runPresenceCheck = 1;
    // Passes still to run as refresh passes (every input applied as changed).
    std::int32_t refreshPasses = 0;
    // 0 idle; 1 after a device event, counting up once per pass.
    std::int32_t deviceChangeCountdown = 0;
    axo::DeviceSlots removedSlots;  // the slots removed since the last pass that ran to its end
    // The slots removed and holding no device since: the held commands'
    // sources are judged against these, as the item model may list a removed
    // panel for passes after its removal.
    axo::DeviceSlots goneSlots;
    axo::DeviceSlots awaitingReport;  // arrivals not yet shown what the outputs show
    axo::ReplugLog replugs;           // which hot-plug lines are written
    std::uint8_t missingControls = 0;
    // Bus power as the loop sees it; also the state of EITEM_SIM_PROG_POWER.
    std::uint8_t simPowered = 0;
    // A plane, airport or scenery message came in while simPowered was 1.
    std::uint8_t powerHoldPending = 0;
    std::array<float, kBusCount> savedBusVolts{};
    // This pass's bus voltages (the saved ones while the hold stands in).
    std::array<float, kBusCount> busVolts{};
    std::int32_t engineCount = kMaxEngines;  // 0 to kMaxEngines
    std::int32_t engineSplit = (kMaxEngines + 1) / 2;
    std::int32_t engineCountSeen = kMaxEngines;
    std::int32_t engineType = 0;
    std::int32_t autopilotOwner = 0;
    // From the refresh pass: the aircraft has a flight director.
    std::uint8_t hasFlightDirector = 0;
    // The whole seconds of the last pass (the ADF timer ticks on a new one).
    std::int32_t lastWholeSeconds = 0;
};

}  // namespace axo::plovane
