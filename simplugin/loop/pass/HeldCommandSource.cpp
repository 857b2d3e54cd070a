#include "simplugin/loop/pass/HeldCommandSource.h"

#include "hidcore/device/HidIOMgr.h"
#include "hidcore/model/VormelDevices.h"

namespace axo {

static_assert(kDeviceSlotCount == HidIOMgr::kMaxDevices);

void addSlot(DeviceSlots& slots, int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slots.size()) slots.set(static_cast<std::size_t>(slot));
}

void HeldCommandSource::add(VormelDevices& devices, std::uint8_t selector, std::uint16_t item) {
    addSlot(carriers_, devices.getDigitalControlSlot(selector, item));
}

}  // namespace axo
