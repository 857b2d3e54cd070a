#pragma once
// What the cockpit switch blocks remember between passes; it lives as long
// as the plug-in: an aircraft load does not reset it. The flight-director
// probe of refresh passes writes the autopilot's outputs state
// (`OutputsState::autopilot.flightDirectorPresent`), which the
// attitude-reference knob and the autopilot read.

#include "simplugin/loop/pass/HeldCommandSource.h"

#include <cstdint>

namespace axo {

struct CockpitSwitchState {
    // The plug-in holds "sim/pressurization/test" begun.
    std::uint8_t pressureTestRunning = 0;
    // "sim/operation/contact_atc" begun from the A/P-disconnect button while
    // it served as push-to-talk.
    std::uint8_t disconnectButtonTalking = 0;
    // The devices of the buttons that began "sim/operation/contact_atc".
    HeldCommandSource talkSource;
};

}  // namespace axo
