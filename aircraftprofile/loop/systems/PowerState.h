#pragma once
// Pass-to-pass state of the power masters, the power lamps and the display
// power. The start values are what the start routine leaves on the devices.

#include "aircraftprofile/loop/pass/SentValue.h"

#include <cstdint>

namespace axo::plovane {

struct PowerState {
    // ILLUMINATOR_POWER and ILLUMINATOR_AVI_MASTER as last sent (the start lights both).
    SentValue powerLamp{1};
    SentValue avionicsLamp{1};
    // ACTUATOR_PFD and ACTUATOR_MFD as last sent (the start turns both on).
    SentValue pfdPower{1};
    SentValue mfdPower{1};
    // ACTUATOR_CLOCK as last sent (the start turns it on).
    SentValue clockPower{1};
    // The instrument-light level kept while CB_STDBY_IND_LTS is unpowered
    // (0: none remembered yet).
    float instrumentLightLevel = 0;
};

}  // namespace axo::plovane
