/*
 * Gathers the five role slots and sends one request for each different slot in use.
 */
#include "aircraftprofile/loop/pass/RoleDeviceRefresh.h"

#include "hidcore/model/VormelDevices.h"

#include <algorithm>
#include <array>

namespace axo::plovane {

void updateRoleDevices(VormelDevices& devices, const RoleDevices& roles) {
    const std::array<int, 5> slots = {roles.mainBoard, roles.secondBoard, roles.piston, roles.turbo,
                                      roles.jetMasterPanel};
    for (auto slot = slots.begin(); slot != slots.end(); ++slot) {
        // The search covers only the entries before this one: 3, -1, 3, 5, -1 asks slots 3 and 5
        // once each.
        if (*slot < 0 || std::find(slots.begin(), slot, *slot) != slot) continue;
        // The simulator's thread does not wait for the answer.
        devices.requestFullReport(*slot);
    }
}

}  // namespace axo::plovane
