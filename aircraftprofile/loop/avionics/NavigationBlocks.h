#pragma once
// Navigation selectors, instrument knobs, the annunciator test, radios,
// transponder and the GPS bezels.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

PassFlow navigationAndRadios(PlovanePass& pass);
PassFlow gpsBezels(PlovanePass& pass);

}  // namespace axo::plovane
