#pragma once
// The Baron's two-axis autopilot panel on top of the simulator's autopilot:
// mode buttons, mode lamps and the self-test; and the altitude/vertical
// speed preselector with its displays, trim switch and alerter.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

struct PlovanePass;

// Autopilot state bits of "sim/cockpit/autopilot/autopilot_state".
enum AutopilotStateBit : std::int32_t {
    kHeadingMode = 0x2,
    kVerticalSpeedMode = 0x10,
    kAltitudeArmActive = 0x20,
    kFlightLevelChange = 0x40,
    kNavArmed = 0x100,
    kNavCaptured = 0x200,
    kGlideSlopeCaptured = 0x800,
    kAltitudeHoldActive = 0x4000,
};
// `lateralArm` bits.
inline constexpr std::int32_t kArmNav = 0x1, kArmApproach = 0x2, kArmBackCourse = 0x4;

// Ends the pass when the self-test finishes (the network is not committed).
PassFlow autopilotPanel(PlovanePass& pass);
PassFlow altitudePreselector(PlovanePass& pass);

}  // namespace axo::plovane
