#pragma once
// Where a held simulator command came from. A command begun from a switch
// is ended by the switch's release, but a switch whose every panel is gone
// reports nothing: the command remembers the switches held when it began,
// and a pass that sees removals ends it once one of them is on no present
// panel, as a release would. While a present panel still carries the
// switch, the item model shows its release (or that another panel holds it).

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace axo {

class VormelDevices;

// One bit per device slot of the I/O manager's table.
inline constexpr std::size_t kDeviceSlotCount = 255;
using DeviceSlots = std::bitset<kDeviceSlotCount>;

// Sets the slot's bit; a slot outside the table is ignored.
void addSlot(DeviceSlots& slots, int slot);
// Clears the bits of the slots that hold a device again.
void dropRefilledSlots(VormelDevices& devices, DeviceSlots& slots);

class HeldCommandSource {
public:
    // Adds the digital control when a present panel holds it off rest.
    void add(VormelDevices& devices, std::uint8_t selector, std::uint16_t item);
    void clear() { held_.clear(); }
    // True when, with these slots removed, a switch it came from is carried
    // by no other panel. The removed slots are left out even while the item
    // model has not forgotten them yet: the model forgets a panel only once
    // its device is closed, which may be passes after its removal, so the
    // caller gives every slot removed and not taken again since, not only
    // this pass's removals.
    bool lostIn(VormelDevices& devices, const DeviceSlots& removed) const;

private:
    struct HeldItem {
        std::uint8_t selector = 0;
        std::uint16_t item = 0;
    };
    std::vector<HeldItem> held_;
};

}  // namespace axo
