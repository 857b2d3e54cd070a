#pragma once
// The cabin pressurisation controls and the yoke buttons (push-to-talk,
// autopilot disconnect, control-wheel steering).

#include "aircraftprofile/loop/controls/ElevatorTrim.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

void cabinPressurisation(PlovanePass& pass);
void yokeButtons(PlovanePass& pass, const ElevatorTrimPass& trim);

}  // namespace axo::plovane
