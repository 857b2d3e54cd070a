#pragma once
// Fire and warnings (engine-fire buttons and bottles, the master buttons,
// the engine-fire annunciators), the exterior lights, parking brake,
// alternate air and the anti-ice and de-ice switches.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

void fireAndWarnings(PlovanePass& pass);
void lightsAndIce(PlovanePass& pass);

}  // namespace axo::plovane
