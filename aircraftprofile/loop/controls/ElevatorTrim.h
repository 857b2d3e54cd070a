#pragma once
// The electric elevator trim: the trim-switch sources and the published
// trim commands, the simulator's trim commands or the hardware trim motor,
// the trim unit's settings and the motorised trim wheel.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

// What the yoke buttons use of this pass's trim.
struct ElevatorTrimPass {
    bool sourceMoving = false;  // an active source with a non-zero direction
    std::int32_t wheelTarget = 0;  // the simulator's trim in wheel units (w)
};

ElevatorTrimPass electricElevatorTrim(PlovanePass& pass);

}  // namespace axo::plovane
