#pragma once
// What the cockpit switch blocks remember between passes. Both live as
// long as the plug-in: an aircraft load resets neither.

#include <cstdint>

namespace axo {

struct CockpitSwitchState {
    // The aircraft has a flight director; re-read on refresh passes. The
    // attitude-reference knob and the autopilot read it.
    std::uint8_t flightDirectorPresent = 1;
    // The plug-in holds "sim/pressurization/test" begun.
    std::uint8_t pressureTestRunning = 0;
};

}  // namespace axo
