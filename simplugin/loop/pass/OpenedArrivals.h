#pragma once
// The device arrivals a pass takes. The hot-plug listener's thread opens
// them (HidIOMgr::openArrivingDevices, turned on at the start), so that the
// simulator's thread never opens a device nor starts its threads: 36 panels
// of a hub plugged in again would hold it for a tenth of a second or more.

#include "simplugin/loop/pass/ReplugLog.h"

#include <cstdint>
#include <functional>

namespace axo {

class VormelDevices;

// Logs a removal the pass took, unless its panel comes and goes so often
// that the replug log summarises it.
void logRemoval(ReplugLog& replugs, int slot);

// Takes every arrival opened since the last call: logs it (as logRemoval), asks its device
// for a full report without waiting (the answers reach the item model on
// later passes) and calls taken(slot, productId). The slot is -1 when the
// device has left it again since it was opened (its removal is queued).
void takeOpenedArrivals(VormelDevices& devices, ReplugLog& replugs,
                        const std::function<void(int slot, std::uint16_t productId)>& taken);

}  // namespace axo
