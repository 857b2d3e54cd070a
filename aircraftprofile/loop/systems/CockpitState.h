#pragma once
// Pass-to-pass state of the cockpit switches, engines, lights, fuel, gear
// and flaps: mostly the last value sent to each lamp, actuator and
// illuminator (sent only when it changes), and the few sequences the
// cockpit runs over several passes.

#include "aircraftprofile/loop/pass/SentValue.h"
#include "simplugin/loop/pass/FrameState.h"

#include <array>
#include <cstdint>

namespace axo::plovane {

enum Side : std::uint8_t { kLeft, kRight, kSides };

// Passes of one de-ice boot cycle.
inline constexpr int kBootCyclePasses = 96;

struct FlashingLamp {
    std::int32_t counter = 0;  // 0 while the warning is off, else 1 .. 5
    std::uint8_t lit = 0;
};

struct EngineSide {
    std::uint8_t starting = 0;            // the start runs, starter engaged
    std::uint8_t continuousIgnition = 0;  // SWITCH_IGNITION requests the igniters
    std::uint8_t deiceIgnition = 0;       // the engine de-ice requests them
};

struct CockpitState {
    // Panel and simulator controls.
    std::uint8_t pedalStatusSeen = 0;
    std::uint8_t pedalStatus = 0;
    SentValue hobbs{1};  // the start runs the meter
    std::uint8_t eltPlaying = 0;

    // Engine controls.
    std::uint8_t featherTestRunning = 0;
    std::array<SentValue, kSides> autofeatherLamps;
    FlashingLamp masterWarning, masterCaution;
    std::array<EngineSide, kSides> engines;
    std::array<std::uint8_t, kMaxEngines> starterEngaged{};
    HeldCommandSource starterSource;  // the devices of the switches that engaged them
    std::array<SentValue, kSides> startingLamps, ignitionLamps;
    std::uint8_t governorTestRunning = 0;

    // Fire, warnings and lights.
    std::array<std::uint8_t, kSides> bottleArmed{};
    std::uint8_t engineFireBits = 0;
    std::uint32_t masterWarningState = 0;
    std::uint32_t masterCautionState = 0;
    // The boots: passes left of a running cycle, the continuous mode, and a
    // position held back until the cycle ends.
    std::int32_t bootCycle = 0;
    std::uint8_t bootsContinuous = 0;
    std::int32_t heldBootPosition = -1;

    // Fuel and gear.
    std::array<std::int8_t, kSides> firewallClosed{-1, -1};  // -1 not commanded yet
    SentValue gearWord{0};  // the start sends 0

    // Flaps and cowl flaps.
    SentValue flapGauge{0};
    SentValue flapLamp{0};
    std::int32_t flapState = 0;
    std::int32_t previousFlapRatio = 0;
    std::int32_t flapDetents = 1;
    std::int32_t flapSwitchUnchanged = 0;
    std::array<float, kSides> cowlFlaps{};
};

}  // namespace axo::plovane
