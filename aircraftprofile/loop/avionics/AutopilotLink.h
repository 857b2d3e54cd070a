#pragma once
// Plovane's autopilot disconnect over its own bindings and the modes its
// autopilot state holds.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

// 1 after engaging (the flight director), 0 after disconnecting; with an
// outside owner of the autopilot only the engage acts. The tone plays on
// sound player 2.
int autopilotDisconnect(PlovanePass& pass, bool engage, bool tone);

}  // namespace axo::plovane
