#pragma once
// Lamps that follow the simulator rather than one switch: backlighting,
// the rudder-pedal report, the Hobbs meter, the ELT sound, the master
// warning and caution lamps and buttons, engine fire, the bus-powered
// lamps and the landing-gear lights.

#include "simplugin/loop/pass/FlightPass.h"

namespace axo {

inline constexpr int kEltPlayer = 4;
inline constexpr const char* kEltSound = "sounds\\alert\\Artex_ELT_sound.wav";

PassFlow backlightPedalsHobbsAndElt(FlightPass& pass);
PassFlow masterLampsFlashing(FlightPass& pass);
PassFlow busLamps(FlightPass& pass);
PassFlow masterButtonsAndEngineFire(FlightPass& pass);
PassFlow landingGearLights(FlightPass& pass);

}  // namespace axo
