#pragma once
// The HSI and RMI selectors and the instrument knobs of the Baron: each
// moves its simulator value on a change, or rewrites it in a refresh pass
// while the control is present.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

struct PlovanePass;

PassFlow navigationSelectors(PlovanePass& pass);
PassFlow instrumentKnobs(PlovanePass& pass);

}  // namespace axo::plovane
