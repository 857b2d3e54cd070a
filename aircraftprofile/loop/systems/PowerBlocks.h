#pragma once
// The power masters (batteries, alternators with their reset and the
// crossfeed), the power lamps, the display power and the breaker sweep with
// the lights and clock it powers.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

PassFlow powerMasters(PlovanePass& pass);
PassFlow powerLampsAndBreakers(PlovanePass& pass);

}  // namespace axo::plovane
