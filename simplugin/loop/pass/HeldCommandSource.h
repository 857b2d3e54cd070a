#pragma once
// Where a held simulator command came from. A command begun from a switch
// is ended by the switch's release, but a removed panel reports nothing:
// the command remembers the device whose record set each item it was begun
// from, and a pass that sees one of them removed ends it as a release would.
// Another panel that merely carries the same switch may come and go.

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace axo {

class VormelDevices;

// One bit per device slot of the I/O manager's table.
inline constexpr std::size_t kDeviceSlotCount = 255;
using DeviceSlots = std::bitset<kDeviceSlotCount>;

// Sets the slot's bit; a slot outside the table is ignored.
void addSlot(DeviceSlots& slots, int slot);

class HeldCommandSource {
public:
    // Adds the device whose record set the digital control's position.
    void add(VormelDevices& devices, std::uint8_t selector, std::uint16_t item);
    void clear() { carriers_.reset(); }
    // True when a device it came from is among the removed ones.
    bool lostIn(const DeviceSlots& removed) const { return (carriers_ & removed).any(); }

private:
    DeviceSlots carriers_;
};

}  // namespace axo
