#pragma once
// The device arrivals a pass takes. The hot-plug listener's thread opens
// them (HidIOMgr::openArrivingDevices, turned on at the start), so that the
// simulator's thread never opens a device nor starts its threads: 36 panels
// of a hub plugged in again would hold it for a tenth of a second or more.

#include <cstdint>
#include <functional>

namespace axo {

class VormelDevices;

// Takes every arrival opened since the last call: logs it, asks its device
// for a full report without waiting (the answers reach the item model on
// later passes) and calls taken(slot, productId). The slot is -1 when the
// device has left it again since it was opened (its removal is queued).
void takeOpenedArrivals(VormelDevices& devices, const std::function<void(int slot, std::uint16_t productId)>& taken);

}  // namespace axo
