/*
 * Empties the queue of opened arrivals within one pass and writes the hot-plug lines that the
 * replug log lets through. One decision of that log covers both lines of an arrival.
 */
#include "simplugin/loop/pass/OpenedArrivals.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/VormelDevices.h"

namespace axo {

void logRemoval(ReplugLog& replugs, int slot) {
    if (replugs.logsRemoval(slot, ReplugLog::Clock::now()))
        debugMessage("Device Removal: idx: %ld", static_cast<long>(slot));
}

void takeOpenedArrivals(VormelDevices& devices, ReplugLog& replugs,
                        const std::function<void(int slot, std::uint16_t productId)>& taken) {
    DeviceArrival arrival;
    int slot = -1;
    while (devices.takeOpenedArrival(arrival, slot)) {
        const auto productId = static_cast<std::uint16_t>(arrival.productId);
        // Asked for each arrival, even one that has left again, because the call also counts the
        // coming and records its slot for the later removal.
        const bool logs = replugs.logsArrival(productId, arrival.instance, slot, ReplugLog::Clock::now());
        if (logs)
            debugMessage("Device Arrival: Vid: 0x%04lx, Pid: 0x%04lx, Instance: %ld",
                         static_cast<unsigned long>(arrival.vendorId), static_cast<unsigned long>(arrival.productId),
                         static_cast<long>(arrival.instance));
        // A slot that no longer shows this product id gets no report request.
        if (devices.getPid(slot) != arrival.productId) {
            taken(-1, productId);
            continue;
        }
        if (logs) debugMessage("Device Arrival: New idx: %ld", static_cast<long>(slot));
        devices.requestFullReport(slot);
        taken(slot, productId);
    }
}

}  // namespace axo
