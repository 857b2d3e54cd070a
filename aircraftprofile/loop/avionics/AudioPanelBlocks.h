#pragma once
// The Baron's audio panel on its status word (and the memory word of the
// receivers a transmitter took over), the annunciator tests that hold the
// pass, and the marker beacons with their lamps and tones.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

struct PlovanePass;

// Ends the pass while a test button is held (or on the press that starts
// the full test); the refresh countdown still runs down.
PassFlow annunciatorTest(PlovanePass& pass);
PassFlow audioPanel(PlovanePass& pass);
PassFlow markerBeacons(PlovanePass& pass);

// The marker sound for a marker (0 outer, 1 middle, 2 inner), the middle
// marker's dash, and whether it is heard.
const char* markerSoundFile(int marker, bool dash, bool audible);

}  // namespace axo::plovane
