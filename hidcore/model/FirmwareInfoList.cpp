/*
 * Stores the firmware date and version that units report and hands out copies of them. A setter
 * locks the list, turns the raw report into a record and goes through entryOf, which finds the
 * unit's entry or appends one, so a date and a version arriving in either order meet in one entry.
 * FirmwareLists holds such lists per slot; its lookups give null until create has succeeded.
 */
#include "hidcore/model/FirmwareInfoList.h"

#include <algorithm>
#include <new>

namespace axo {

// Takes no lock, so the caller holds mutex_ and uses the pointer only while holding it: a later
// push_back or erase can move the entries. The slot is stored only in a new entry; a unit already
// listed keeps the slot it was first seen with.
FirmwareInfo* FirmwareInfoList::entryOf(std::uint16_t unitId, int slot, int& result) {
    result = 0;
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [unitId](const FirmwareInfo& entry) { return entry.unitId == unitId; });
    if (found != entries_.end()) return &*found;
    try {
        entries_.push_back(FirmwareInfo{unitId, slot, {}, {}});
    } catch (const std::bad_alloc&) {
        result = kNoMemory;
        return nullptr;
    }
    return &entries_.back();
}

int FirmwareInfoList::setDate(const InputRecord& report, int slot) {
    AXOLock lock(mutex_);
    int result = 0;
    const auto date = FirmwareDateRecord::fromReport(report);
    if (FirmwareInfo* entry = entryOf(date.unitId(), slot, result)) entry->date = date;
    return result;
}

int FirmwareInfoList::setVersion(const InputRecord& report, int slot) {
    AXOLock lock(mutex_);
    int result = 0;
    const auto version = FirmwareVersionRecord::fromReport(report);
    if (FirmwareInfo* entry = entryOf(version.unitId(), slot, result)) entry->version = version;
    return result;
}

int FirmwareInfoList::count() const {
    AXOLock lock(mutex_);
    return static_cast<int>(entries_.size());
}

std::optional<FirmwareInfo> FirmwareInfoList::entryAt(int position) const {
    AXOLock lock(mutex_);
    if (position < 1 || position > static_cast<int>(entries_.size())) return std::nullopt;
    return entries_[static_cast<std::size_t>(position - 1)];
}

int FirmwareInfoList::getAt(int position, FirmwareDateRecord& date, FirmwareVersionRecord& version) const {
    // entryAt takes the lock and copies the whole entry, so date and version belong to the same
    // moment. On kNoEntry both output arguments stay as they were.
    const auto entry = entryAt(position);
    if (!entry) return kNoEntry;
    date = entry->date;
    version = entry->version;
    return 0;
}

int FirmwareInfoList::removeDevice(int slot) {
    AXOLock lock(mutex_);
    std::erase_if(entries_, [slot](const FirmwareInfo& entry) { return entry.slot == slot; });
    return 0;
}

}  // namespace axo

namespace axo {

bool FirmwareLists::create(int slotCount) {
    main_.reset();
    slave_.reset();
    slotCount_ = 0;
    if (slotCount < 0) return false;
    const auto count = static_cast<std::size_t>(slotCount);
    main_.reset(new (std::nothrow) FirmwareInfoList[count]);
    slave_.reset(new (std::nothrow) FirmwareInfoList[count]);
    if (!main_ || !slave_) {
        main_.reset();
        slave_.reset();
        return false;
    }
    // Set last, so the range checks of the lookups let a slot through only once both arrays exist.
    slotCount_ = slotCount;
    return true;
}

FirmwareInfoList* FirmwareLists::mainUnits(int slot) const {
    return slot >= 0 && slot < slotCount_ ? &main_[static_cast<std::size_t>(slot)] : nullptr;
}

FirmwareInfoList* FirmwareLists::slaveUnits(int slot) const {
    return slot >= 0 && slot < slotCount_ ? &slave_[static_cast<std::size_t>(slot)] : nullptr;
}

FirmwareInfoList* FirmwareLists::listFor(int slot, std::uint16_t unitId) const {
    return unitId > kLastSlaveUnitId ? mainUnits(slot) : slaveUnits(slot);
}

void FirmwareLists::removeDevice(int slot) {
    if (FirmwareInfoList* list = mainUnits(slot)) list->removeDevice(slot);
    if (FirmwareInfoList* list = slaveUnits(slot)) list->removeDevice(slot);
}

}  // namespace axo
