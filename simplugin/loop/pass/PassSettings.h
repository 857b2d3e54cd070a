#pragma once
// The menu choices and hardware settings the blocks read, with what a pass
// without menus or settings (a test's pass) sees.

#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/menus/PluginMenus.h"

namespace axo {

// The menu's value; 0 without menus.
int menuChoice(const FlightPass& pass, SingleMenu menu);
// The settings read at start; their start values without settings.
const HardwareSettings& hardwareSettings(const FlightPass& pass);

}  // namespace axo
