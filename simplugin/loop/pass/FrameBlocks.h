#pragma once
// The blocks of the pass frame: hot-plug, the flight-control presence
// check, the first-pass work, power, housekeeping and the end of the pass.

#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/loop/pass/PresenceCheck.h"

#include <cstdint>
#include <string>

namespace axo {

PassFlow readAutopilotOwner(FlightPass& pass);  // ends the pass without devices
PassFlow followHotPlug(FlightPass& pass);
PassFlow checkFlightControlsWhenDue(FlightPass& pass);
PassFlow bindAddOnDatarefs(FlightPass& pass);
PassFlow readCaravanModeAndBusVolts(FlightPass& pass);
PassFlow initialiseFirstPass(FlightPass& pass);
PassFlow avionicsPower(FlightPass& pass);
PassFlow simulatorPower(FlightPass& pass);
PassFlow refreshHousekeeping(FlightPass& pass);
PassFlow countPass(FlightPass& pass);
PassFlow commitElectricalStates(FlightPass& pass);
PassFlow countDownRefresh(FlightPass& pass);

// The presence check itself (run when due).
void checkFlightControls(FlightPass& pass);

// Rounds to the nearest 100 ft: add 0.5 and truncate, then half away from zero.
std::int32_t roundToHundreds(float value);

// Blanks the avionics once (not again until the start clears the mark);
// called by the start and the stop, never by the pass.
void avionicsBlank(FlightPass& pass);

}  // namespace axo
