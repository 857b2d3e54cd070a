#pragma once
// Plovane's stop routine: disconnects the station, writes the settings back
// and puts the cockpit's outputs to rest, breakers 0-105 cleared; releases
// the devices. Runs whether or not the start succeeded.

#include "aircraftprofile/start/PlovaneState.h"

namespace axo {
class ConfigurationFile;
}

namespace axo::plovane {

void SkelvinStop(ConfigurationFile* config, PlovaneState& state);

}  // namespace axo::plovane
