#pragma once
// The blocks of the pass frame: device events, the flight-control presence
// check, the bus voltages and first-pass work, the avionics master,
// simulator power, the refresh housekeeping and the end of the pass.

#include "aircraftprofile/loop/pass/PlovanePass.h"

#include <cstdint>

namespace axo::plovane {

PassFlow readAutopilotOwner(PlovanePass& pass);  // ends the pass without devices
PassFlow followDeviceEvents(PlovanePass& pass);
PassFlow checkFlightControlsWhenDue(PlovanePass& pass);
PassFlow readBusVoltsAndInitialise(PlovanePass& pass);
PassFlow avionicsMaster(PlovanePass& pass);
PassFlow simulatorPower(PlovanePass& pass);
PassFlow refreshHousekeeping(PlovanePass& pass);
PassFlow followEngineCount(PlovanePass& pass);
PassFlow commitNetwork(PlovanePass& pass);
PassFlow countDownRefresh(PlovanePass& pass);

// The presence check itself.
void checkFlightControls(PlovanePass& pass);

}  // namespace axo::plovane
