/*
 * Holds, for each item index, the device slots that carry it and, for gauges, each device's raw
 * range. Changes are made under the table's mutex and readers receive copies, so they never hold a
 * reference into a list. In DeviceListTable each change ends in noteOccupancy, whose atomic flag
 * lets readers skip empty lists without locking; AnalogDisplayTable has no such flag and locks for
 * each read.
 */
#include "hidcore/model/ItemDeviceLists.h"

#include <algorithm>
#include <new>

namespace axo {

// Neither vector is resized afterwards, so their sizes can be read without the lock, as the walks
// do.
DeviceListTable::DeviceListTable(std::size_t listCount) : lists_(listCount), occupied_(listCount) {}

void DeviceListTable::noteOccupancy(std::size_t index) {
    // The flag is stored before the counter grows, so a reader that sees the new count also sees
    // the flag.
    occupied_[index].store(!lists_[index].empty(), std::memory_order_release);
    changes_.fetch_add(1, std::memory_order_acq_rel);
}

bool DeviceListTable::addFront(std::size_t index, int slot) {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return false;
    auto& list = lists_[index];
    if (std::find(list.begin(), list.end(), slot) != list.end()) return false;
    try {
        // A failed allocation leaves the list as it was, so flag and counter stay untouched too.
        list.insert(list.begin(), slot);
    } catch (const std::bad_alloc&) {
        return false;
    }
    noteOccupancy(index);
    return true;
}

bool DeviceListTable::contains(std::size_t index, int slot) const {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return false;
    const auto& list = lists_[index];
    return std::find(list.begin(), list.end(), slot) != list.end();
}

bool DeviceListTable::isEmpty(std::size_t index) const {
    // The bounds test must come first, as it guards the access to the flag.
    return index >= occupied_.size() || !occupied_[index].load(std::memory_order_acquire);
}

ItemDeviceList DeviceListTable::snapshot(std::size_t index) const {
    // Most outputs of a pass go to items no device carries: no lock for
    // them (an add racing this is as if it came just after).
    if (isEmpty(index)) return {};
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return {};
    return lists_[index];
}

void DeviceListTable::snapshotInto(std::size_t index, ItemDeviceList& out) const {
    out.clear();
    if (isEmpty(index)) return;
    AXOLock lock(mutex_);
    if (index < lists_.size()) out.assign(lists_[index].begin(), lists_[index].end());
}

std::size_t DeviceListTable::copyInto(std::size_t index, std::span<int> room) const {
    if (isEmpty(index)) return 0;
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return 0;
    const ItemDeviceList& list = lists_[index];
    // Copies all or nothing: with 5 slots and room for 4 nothing is written and 5 is returned, so
    // the caller must compare the result with its room before reading it.
    if (list.size() <= room.size()) std::copy(list.begin(), list.end(), room.begin());
    return list.size();
}

// The walks take the lock list by list, and only for a list that holds a
// slot, so that no reader waits for a walk of the whole table.
void DeviceListTable::removeSlot(int slot) {
    for (std::size_t index = 0; index < lists_.size(); ++index) {
        if (isEmpty(index)) continue;
        AXOLock lock(mutex_);
        // Counts a change only when the slot was in the list, so readers needn't take their lists
        // again for nothing.
        if (std::erase(lists_[index], slot) != 0) noteOccupancy(index);
    }
}

void DeviceListTable::clear() {
    for (std::size_t index = 0; index < lists_.size(); ++index) {
        if (isEmpty(index)) continue;
        AXOLock lock(mutex_);
        lists_[index].clear();
        noteOccupancy(index);
    }
}

AnalogDisplayTable::AnalogDisplayTable(std::size_t listCount) : lists_(listCount) {}

void AnalogDisplayTable::announce(std::size_t index, const AnalogDisplayLimit& limit) {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return;
    auto& list = lists_[index];
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&limit](const AnalogDisplayLimit& entry) { return entry.slot == limit.slot; });
    if (same != list.end()) {
        *same = limit;
        return;
    }
    try {
        list.push_back(limit);
    } catch (const std::bad_alloc&) {}
}

bool AnalogDisplayTable::isEmpty(std::size_t index) const {
    AXOLock lock(mutex_);
    return index >= lists_.size() || lists_[index].empty();
}

AnalogDisplayList AnalogDisplayTable::snapshot(std::size_t index) const {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return {};
    return lists_[index];
}

void AnalogDisplayTable::removeSlot(int slot) {
    for (auto& list : lists_) {
        // Locked anew for each list, so other threads get a turn between two lists.
        AXOLock lock(mutex_);
        std::erase_if(list, [slot](const AnalogDisplayLimit& entry) { return entry.slot == slot; });
    }
}

void AnalogDisplayTable::clear() {
    for (auto& list : lists_) {
        AXOLock lock(mutex_);
        list.clear();
    }
}

}  // namespace axo
