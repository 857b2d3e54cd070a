// What the outputs show, sent again: to every carrier on a refresh, or to
// the panels whose full report has just come in (plugged in, plugged back).

#include "hidcore/model/VormelDevices.h"

#include <algorithm>
#include <array>

namespace axo {

void VormelDevices::noteReported(int slot) {
    if (slot >= 0 && slot < HidIOMgr::kMaxDevices) reportedSlots_.set(static_cast<std::size_t>(slot));
}

int VormelDevices::resendShownOutputs() { return replayShownOutputs(nullptr); }

int VormelDevices::showOutputsToReportedDevices(SlotSet& awaiting) {
    SlotSet ready;
    {
        AXOLock lock(mutex_);
        ready = reportedSlots_ & awaiting;
        reportedSlots_.reset();
    }
    if (ready.none()) return 0;
    awaiting &= ~ready;
    const int result = replayShownOutputs(&ready);
    // A full queue took only part: the whole replay again next time (a
    // command a panel holds already changes nothing).
    if (result & 1) {
        awaiting |= ready;
        AXOLock lock(mutex_);
        reportedSlots_ |= ready;
    }
    return result;
}

// Each output's list is copied onto the stack (a slot is listed once, so it
// fits) and, for a replay to some slots, narrowed to them.
int VormelDevices::replayShownOutputs(const ReplaySlots* only) {
    int result = 0;
    std::array<int, HidIOMgr::kMaxDevices> room;
    shown_.forEach([&](const ShownOutputs::Entry& entry) {
        const HidCommand& command = entry.command;
        if (command.itemClass() == CLASS_ANALOG_DISPLAY) {
            result |= sendGauge(command.selector(), command.itemId(), entry.perMille, only);
            return;
        }
        const bool blank = command.itemClass() == CLASS_METADATA;
        const DeviceListTable* lists = blank ? &state_.tables.blankLists : state_.tables.devicesOf(command.itemClass());
        const std::size_t index =
            blank ? command.bytes[2] : itemIndex(command.itemClass(), command.selector(), command.itemId());
        if (!lists || lists->isEmpty(index)) return;
        std::size_t count = lists->copyInto(index, room);
        if (count > room.size()) return;  // cannot be: a slot is listed once
        if (only) {
            const auto kept = std::remove_if(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(count),
                                             [&](int slot) { return !isReplayedTo(*only, slot); });
            count = static_cast<std::size_t>(kept - room.begin());
        }
        result |= sendToList(std::span<const int>(room.data(), count), command, kHidCommandSize);
    });
    return result;
}

}  // namespace axo
