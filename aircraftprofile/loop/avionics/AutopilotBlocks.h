#pragma once
// The autopilot, the altitude preselector and alerter, the audio panel and
// the marker beacons.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

PassFlow autopilotAndAudio(PlovanePass& pass);

}  // namespace axo::plovane
