#pragma once
// The blank commands of every avionics display group, in the order the
// start and the stop of both plug-ins send them. Each plug-in's
// `avionicsBlank` adds its own condition and what it forgets.

#include "hidcore/model/VormelDevices.h"

namespace axo {

// Groups 0, 2, 1, 3, 5, 4, 7, 6, 8 (COM1, NAV1, COM2, NAV2, ADF, DME,
// transponder, autopilot, altitude selector), 2 ms apart.
void blankAvionicsGroups(VormelDevices& devices);

}  // namespace axo
