#pragma once
// The cockpit's general-purpose switches: the simulator's pause, freeze and
// reset buttons with the flight-director probe, the parking brake and
// alternate air, the landing-gear handle with its horn cut-out and
// emergency extension, the cabin pressurisation controls and push-to-talk.

#include "simplugin/loop/pass/FlightPass.h"

namespace axo {

PassFlow simulatorButtons(FlightPass& pass);
PassFlow parkingBrakeAndAlternateAir(FlightPass& pass);
PassFlow landingGear(FlightPass& pass);
PassFlow cabinAndPushToTalk(FlightPass& pass);

}  // namespace axo
