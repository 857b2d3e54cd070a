#pragma once
// Plovane's start routine: opens the devices and gives them their roles,
// creates the Baron network and attaches its failure datarefs, connects the
// remote station when one is configured, binds every binding object (all
// mandatory), reads the settings and brings the outputs to their start
// state. Main thread only.

#include "aircraftprofile/start/PlovaneState.h"

namespace axo {
class ConfigurationFile;
}

namespace axo::plovane {

// What a failed start's log line leads with: Plovane stays loaded, with
// its menus and without a flight loop.
inline constexpr const char* kPlovaneRunsWithoutHardware =
    "Plovane's hardware link is off and the plug-in runs without it";

// True when the hardware link started. A failed binding releases the
// devices and clears the roles; bindings already made stay made.
bool SkelvinStart(ConfigurationFile* config, PlovaneObjects& objects, PlovaneState& state);

// The blank commands of the avionics groups (only with the second board
// present), and the blanked mark.
void avionicsBlank(PlovaneState& state);

}  // namespace axo::plovane
