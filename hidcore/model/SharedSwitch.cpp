#include "hidcore/model/SharedSwitch.h"

#include <algorithm>
#include <new>

namespace axo {

namespace {

void dropDevice(DigitalItemState& item, int slot) {
    std::erase_if(item.heldBy, [slot](const HeldPosition& held) { return held.slot == slot; });
}

void keepHeld(DigitalItemState& item, const HeldPosition& held, bool fromFullReport) {
    try {
        if (fromFullReport) item.heldBy.insert(item.heldBy.begin(), held);
        else item.heldBy.push_back(held);
    } catch (const std::bad_alloc&) {}  // the device counts as at rest; its next record tries again
}

// The item's position from the devices still off rest; fallbackSlot when none is.
void showCounting(DigitalItemState& item, int fallbackSlot) {
    if (item.heldBy.empty()) {
        item.position = 0;
        item.lastSlot = fallbackSlot;
        return;
    }
    item.position = item.heldBy.back().position;
    item.lastSlot = item.heldBy.back().slot;
}

}  // namespace

std::uint8_t devicePosition(const DigitalItemState& item, int slot) {
    const auto held = std::find_if(item.heldBy.begin(), item.heldBy.end(),
                                   [slot](const HeldPosition& entry) { return entry.slot == slot; });
    return held == item.heldBy.end() ? 0 : held->position;
}

bool takeDevicePosition(DigitalItemState& item, int slot, std::uint8_t value, bool fromFullReport) {
    dropDevice(item, slot);
    if (value != 0) keepHeld(item, {slot, value}, fromFullReport);
    showCounting(item, slot);
    return item.lastSlot == slot;
}

bool forgetDevicePosition(DigitalItemState& item, int slot) {
    if (item.heldBy.empty() && item.lastSlot != slot) return false;
    const std::size_t before = item.heldBy.size();
    dropDevice(item, slot);
    if (item.heldBy.size() == before && item.lastSlot != slot) return false;
    const std::uint8_t shown = item.position;
    showCounting(item, -1);
    return item.position != shown;
}

}  // namespace axo
