#include "simplugin/loop/pass/DeviceRoleTable.h"

#include "hidcore/base/AXODebug.h"

namespace axo {

std::int32_t DeviceRoles::*roleOfProduct(std::uint16_t productId) {
    for (const DeviceRoleRow& row : kDeviceRoleTable)
        if (productId >= row.firstProductId && productId <= row.lastProductId) return row.index;
    return nullptr;
}

bool assignDeviceRole(DeviceRoles& roles, std::int32_t slot, std::uint16_t productId) {
    for (const DeviceRoleRow& row : kDeviceRoleTable) {
        if (productId < row.firstProductId || productId > row.lastProductId) continue;
        const bool changed = roles.*row.index != slot;
        roles.*row.index = slot;
        if (productId == kPistonD05C) roles.piston_d05c_present = true;
        if (row.logLine) debugMessage(row.logLine, static_cast<long>(slot), static_cast<unsigned long>(productId));
        return changed;
    }
    return false;
}

namespace {

// The lowest open slot other than `removed` with a product id in first..last; -1 none.
std::int32_t openSlotOf(std::uint16_t first, std::uint16_t last, std::int32_t removed, const OpenSlots& open) {
    if (!open.productIdOf) return -1;
    for (int slot = 0; slot < open.slotCount; ++slot) {
        if (slot == removed) continue;
        const int productId = open.productIdOf(slot);
        if (productId >= first && productId <= last) return slot;
    }
    return -1;
}

// The lowest open slot other than `removed` whose product id gives `role`.
std::int32_t remainingDeviceOf(std::int32_t DeviceRoles::*role, std::int32_t removed, const OpenSlots& open) {
    for (const DeviceRoleRow& row : kDeviceRoleTable) {
        if (row.index != role) continue;
        const std::int32_t slot = openSlotOf(row.firstProductId, row.lastProductId, removed, open);
        if (slot >= 0) return slot;
    }
    return -1;
}

}  // namespace

bool releaseDeviceRoles(DeviceRoles& roles, std::int32_t slot, const OpenSlots& open) {
    bool changed = false;
    for (const DeviceRoleRow& row : kDeviceRoleTable) {
        if (roles.*row.index != slot) continue;
        roles.*row.index = remainingDeviceOf(row.index, slot, open);
        changed = true;
    }
    // The FADEC console flag says a 0xD05C console is there: it goes with
    // the last such console.
    if (roles.piston_d05c_present && openSlotOf(kPistonD05C, kPistonD05C, slot, open) < 0) {
        roles.piston_d05c_present = false;
        changed = true;
    }
    return changed;
}

}  // namespace axo
