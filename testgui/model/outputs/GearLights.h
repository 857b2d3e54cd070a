#pragma once
// The landing-gear lights: one light word per leg, painted on its control
// and sent to the devices as one combined value.

#include "testgui/model/outputs/OutputState.h"

namespace axo::testgui {

int sendGearLights(OutputContext& context);
// Paints 1067, 1083 and 1084 from the leg words, then sends them.
void showGearLights(OutputContext& context);
// Move the leg on through its six values (a value outside them goes to the
// first red one), then show.
void cycleGearLeg1(OutputContext& context);
void cycleGearLeg2(OutputContext& context);
void cycleGearLeg3(OutputContext& context);

}  // namespace axo::testgui
