#pragma once
// What the flight-control and trim blocks remember between passes.

#include "simplugin/loop/pass/HeldCommandSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace axo {

// The simulator's trim range of one axis; unknown while both are 0.
struct SimTrimRange {
    float minimum = 0;
    float maximum = 0;
    bool known() const { return minimum != 0 || maximum != 0; }
    float span() const { return maximum + minimum == 0 ? 1.0f : maximum + minimum; }
};

// Pitch-trim sources (the priority switch, per selector the yoke switch or
// its button pair).
struct PitchTrimRouting {
    std::vector<int> trimWheel, priority;
    std::uint8_t lastDirection = 0;  // 0 stop, 1 nose down, 2 nose up
    // What the plug-in has under way, so that it can end it when the path closes.
    std::uint8_t simulatorDirection = 0;  // the simulator trim command begun
    std::uint8_t motorDirection = 0;      // the direction last sent to the trim motor
    HeldCommandSource source;             // the devices of the switch that moves it
    std::uint8_t actedThisPass = 0;  // a source or the published commands acted
    std::uint64_t deviceListChangesSeen = 0;  // the lists above are taken again when it moves
    std::uint8_t trimUnitArrived = 0;  // the trim wheel's list gained a device: send it the settings
    std::uint8_t listsTakenThisPass = 0;
};

struct ControlsState {
    std::uint16_t elevatorTrimRawMin = 0;
    std::uint16_t elevatorTrimRawMax = 1023;
    std::uint16_t trimPositionSent = 0;
    std::uint16_t trimTarget = 0;  // this pass's target from the simulator's trim
    std::int32_t lastAutopilotMode = 0;
    std::int32_t autopilotMode = 0;  // read this pass
    std::int32_t lastTrimTurnsChoice = -1;
    std::uint8_t trimSpeedLogged = 0;
    SimTrimRange aileronTrim, rudderTrim, elevatorTrim;
    PitchTrimRouting pitchTrim;

    std::int32_t flapStep = 500;
    std::int32_t flapSwitchPasses = 0;
    std::int32_t lastFlapPosition = 0;  // per mille
    std::uint8_t flapLamp = 0;          // 0 up, 1 moving, 2 approach, 3 down
    std::array<float, 2> cowlFlaps{};
    std::array<std::int32_t, 4> toeBrakes{};  // pilot left, pilot right, copilot left, copilot right
};

}  // namespace axo
