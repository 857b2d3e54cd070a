/*
 * Gives device slots their roles by product id and takes them back; an id that no table row covers
 * changes nothing.
 */
#include "simplugin/loop/DeviceRoles.h"

#include "hidcore/base/AXODebug.h"

namespace axo {

void DeviceRoles::assign(int32_t slot, std::uint16_t productId) {
    for (const DeviceRoleRow& row : kDeviceRoleTable) {
        if (productId < row.firstProductId || productId > row.lastProductId) continue;
        // Replaces the slot that held the role before, so the latest matching device wins.
        slots[static_cast<std::size_t>(row.role)] = slot;
        if (productId == kPistonD05C) pistonD05cPresent = 1;
        if (row.logLine) debugMessage(row.logLine, static_cast<long>(slot), static_cast<unsigned long>(productId));
        return;
    }
}

void DeviceRoles::release(int32_t slot) {
    for (int32_t& held : slots)
        if (held == slot) held = kNoDevice;
}

}  // namespace axo
