#pragma once
// The bezels of the two panel GPS units (keys, chapter and page knobs, the
// COM/NAV keys and frequency knobs), the hardware mirror for a plug-in that
// draws a unit itself, and the GPS receiver-failure commands.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

PassFlow gpsBezels(FlightPass& pass);

// The second unit's cursor command exists from this simulator version on.
inline constexpr std::int32_t kGpsCursorFromVersion = 10300;
// A chapter or page knob runs its command at most this often a pass.
inline constexpr std::int32_t kMaxGpsPageCommands = 25;

}  // namespace axo
