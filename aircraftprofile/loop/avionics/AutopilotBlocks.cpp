#include "aircraftprofile/loop/avionics/AutopilotBlocks.h"

namespace axo::plovane {

// Not built yet: the autopilot, preselector, audio-panel and marker blocks go here.
PassFlow autopilotAndAudio(PlovanePass&) { return PassFlow::kContinue; }

}  // namespace axo::plovane
