#pragma once
// The refresh of the role devices on refresh passes: the main and second
// avionics boards and the piston, turbo and jet master panels send their
// items' positions again, so that the pass after a plane, airport or
// scenery load works from what the cockpit shows now.

#include "aircraftprofile/start/PlovaneState.h"

namespace axo {
class VormelDevices;
}

namespace axo::plovane {

// Asks each role device (once per slot) for its full report without
// waiting: the polling thread decodes the answer, and its positions count
// as changed on the next reads. Slots below 0 are skipped.
void updateRoleDevices(VormelDevices& devices, const RoleDevices& roles);

}  // namespace axo::plovane
