#pragma once
// The two GPS bezels: their buttons and knobs as the simulator's GPS
// commands (unless an outside program owns a unit's bezel or frequency
// controls), and the raw controls copied into the published GPS arrays
// for such a program.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

struct PlovanePass;

PassFlow gpsUnits(PlovanePass& pass);

// Chapter and page commands sent per knob and pass at most.
inline constexpr int kMaxGpsKnobSteps = 16;

}  // namespace axo::plovane
