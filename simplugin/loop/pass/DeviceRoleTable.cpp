#include "simplugin/loop/pass/DeviceRoleTable.h"

#include "hidcore/base/AXODebug.h"

namespace axo {

void assignDeviceRole(DeviceRoles& roles, std::int32_t slot, std::uint16_t productId) {
    for (const DeviceRoleRow& row : kDeviceRoleTable) {
        if (productId < row.firstProductId || productId > row.lastProductId) continue;
        roles.*row.index = slot;
        if (productId == kPistonD05C) roles.piston_d05c_present = true;
        if (row.logLine) debugMessage(row.logLine, static_cast<long>(slot), static_cast<unsigned long>(productId));
        return;
    }
}

void releaseDeviceRoles(DeviceRoles& roles, std::int32_t slot) {
    for (const DeviceRoleRow& row : kDeviceRoleTable)
        if (roles.*row.index == slot) roles.*row.index = -1;
}

}  // namespace axo
