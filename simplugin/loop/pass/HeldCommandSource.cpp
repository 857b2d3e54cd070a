/*
 * Remembers the switches a held command began from and tells whether one of them has since lost
 * its last panel. A caller collects removed slots with addSlot, frees those taken again with
 * dropRefilledSlots, and passes the rest to lostIn, which checks them against the item model's
 * carriers.
 */
#include "simplugin/loop/pass/HeldCommandSource.h"

#include "hidcore/device/HidIOMgr.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"

#include <algorithm>

namespace axo {

// Slot numbers are used directly as bit positions, so the bitset must match the device table.
static_assert(kDeviceSlotCount == HidIOMgr::kMaxDevices);

namespace {

bool inSlots(const DeviceSlots& slots, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() && slots.test(static_cast<std::size_t>(slot));
}

}  // namespace

void addSlot(DeviceSlots& slots, int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size()) slots.set(static_cast<std::size_t>(slot));
}

void dropRefilledSlots(VormelDevices& devices, DeviceSlots& slots) {
    if (slots.none()) return;
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (slots.test(slot) && devices.getPid(static_cast<int>(slot)) > 0) slots.reset(slot);
}

void HeldCommandSource::add(VormelDevices& devices, std::uint8_t selector, std::uint16_t item) {
    if (devices.digitalControlPosition(selector, item) <= 0) return;
    // A switch added twice is stored once.
    const bool known = std::any_of(held_.begin(), held_.end(), [&](const HeldItem& h) {
        return h.selector == selector && h.item == item;
    });
    if (!known) held_.push_back({selector, item});
}

bool HeldCommandSource::lostIn(VormelDevices& devices, const DeviceSlots& removed) const {
    if (removed.none()) return false;
    return std::any_of(held_.begin(), held_.end(), [&](const HeldItem& h) {
        const ItemDeviceList carriers = devices.itemDeviceList(CLASS_DIGITAL_CONTROL, h.selector, h.item);
        // An empty carrier list also counts as lost, since all_of is true for no elements.
        return std::all_of(carriers.begin(), carriers.end(), [&](int slot) { return inSlots(removed, slot); });
    });
}

}  // namespace axo
