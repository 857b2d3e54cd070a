#pragma once
// The yoke and pedals, the trims with the motorised elevator-trim wheel,
// the cabin pressurisation and the yoke buttons.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

PassFlow flightControls(PlovanePass& pass);

}  // namespace axo::plovane
