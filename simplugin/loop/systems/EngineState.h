#pragma once
// What the engine-start, ignition and ancillary blocks remember between
// passes; the start values are the member initialisers.

#include "simplugin/loop/pass/FrameState.h"

#include <array>
#include <cstdint>

namespace axo {

struct EngineSide {
    std::uint8_t starting = 0;  // latched by the start button until N2 passes 31 %
    std::uint8_t continuous = 0;
    std::uint8_t antiIceRequest = 0;
};

// The diesel console with an engine master, glow plugs and two ECUs.
struct FadecState {
    std::uint8_t engineRunning = 0;
    std::uint8_t ecuA = 0, ecuB = 0;
    std::uint8_t ecuPowered = 1;
    std::uint8_t ecuPoweredBefore = 1;  // on the last pass
    std::uint8_t master = 0;
    std::int32_t masterOffCountdown = 0;
    std::uint8_t glowActive = 0, glowDone = 0;
    std::int32_t glowCounter = 0;
    std::uint8_t aedLatched = 0, cedLatched = 0;
    std::int32_t testCounter = 0;
    std::uint8_t testFlag = 0;
    std::int32_t fadecTestCounter = 0;
    std::uint8_t fadecTestRunning = 0;
    std::uint8_t starterBegun = 0;
    std::int8_t alternatorWarnSent = -1;  // the ANN_ALTERNATOR_WARN state last taken; -1 none
};

struct EngineState {
    std::array<std::uint8_t, kMaxEngines> starterEngaged{};
    HeldCommandSource starterSource;  // the devices of the switches that engaged them
    std::array<EngineSide, 2> sides;
    std::uint8_t featherTestRunning = 0;
    std::uint32_t featherArmed = 0;  // 0x1 left, 0x2 right
    std::uint8_t governorTestRunning = 0;
    std::uint8_t fadecConsole = 0;  // set on the first pass from the piston console's product id
    FadecState fadec;
};

}  // namespace axo
