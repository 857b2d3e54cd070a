#pragma once
// Pass-to-pass state of the flight controls, trims, pressurisation and
// yoke buttons.

#include "simplugin/loop/systems/ControlsState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace axo::plovane {

using axo::SimTrimRange;

// The electric elevator-trim command: 0 stop, 1 nose down, 2 nose up.
enum TrimDirection : std::uint8_t { kTrimStop, kTrimDown, kTrimUp };

struct ControlsState {
    // The last toe-brake readings, 0 .. 10000, by selector.
    std::array<std::int32_t, 4> toeBrakes{};
    SimTrimRange aileronTrimLimits, rudderTrimLimits, elevatorTrimLimits;
    std::uint8_t trimDirection = kTrimStop;
    // The devices of the trim wheel (refresh passes, and passes on which a
    // control's device list changed).
    std::vector<int> trimWheelDevices;
    std::uint64_t deviceListChangesSeen = 0;
    std::uint8_t trimUnitArrived = 0;  // the wheel's list gained a device: send it the settings
    std::uint8_t trimListsTakenThisPass = 0;
    std::int32_t lastTrimWheelValue = 0;
    std::int32_t lastTrimTurnsChoice = -1;
    std::uint8_t trimSpeedLogged = 0;
    // The simulator's pitch-trim commands running.
    std::uint8_t trimUpRunning = 0;
    std::uint8_t trimDownRunning = 0;
    // The direction last sent to the wheel's trim motor.
    std::uint8_t trimMotorDirection = kTrimStop;
    HeldCommandSource trimSource;  // the devices of the switch that moves the trim
    std::uint8_t pressurisationTestRunning = 0;
    // "sim/operation/contact_atc" begun from the A/P-disconnect button while
    // it served as push-to-talk.
    std::uint8_t disconnectButtonTalking = 0;
    // The devices of the buttons that began "sim/operation/contact_atc".
    HeldCommandSource talkSource;
};

}  // namespace axo::plovane
