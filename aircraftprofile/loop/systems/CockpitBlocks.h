#pragma once
// The cockpit switches, engine controls, lights, anti-ice, fuel, gear,
// flaps, cowl flaps and engine levers, in three blocks at their places of
// the pass.

#include "aircraftprofile/loop/pass/PlovanePass.h"

namespace axo::plovane {

// Backlight, rudder pedals, the simulator buttons and the ELT.
PassFlow panelAndSimulatorControls(PlovanePass& pass);
// Inverter, auto-feather, master warning and caution, engine start and
// ignition, magnetos, carb heat and the governor test.
PassFlow engineControls(PlovanePass& pass);
// Fire, master buttons, exterior lights, anti-ice, fuel, gear, flaps, cowl
// flaps and the engine levers.
PassFlow cockpitSystems(PlovanePass& pass);

}  // namespace axo::plovane
