#pragma once
// Which device slots carry which item. Each table holds one list per item
// address (or per blank or test index), guarded by one lock of the table's
// own: the decoder adds an item record's slot under the item model's mutex
// and an announcement's without it, device removals run without it, and readers walk a snapshot, so that a removal on another
// thread can never shift a list under a sender. Whether a list is empty is
// also kept outside the lock, so that an item read (the flight loop makes
// hundreds per pass) asks it without a second lock.
//
// ItemDeviceList: the slots of one item, the slot added last first, each at
// most once. Analog displays keep each device's raw range with its slot.

#include "hidcore/base/AXOMutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace axo {

using ItemDeviceList = std::vector<int>;

class DeviceListTable {
public:
    explicit DeviceListTable(std::size_t listCount);
    DeviceListTable(const DeviceListTable&) = delete;
    DeviceListTable& operator=(const DeviceListTable&) = delete;

    std::size_t listCount() const { return lists_.size(); }

    // Puts the slot at the front of the list unless it is there already.
    // True when added. An index outside the table adds nothing.
    bool addFront(std::size_t index, int slot);
    bool contains(std::size_t index, int slot) const;
    bool isEmpty(std::size_t index) const;
    ItemDeviceList snapshot(std::size_t index) const;
    // The same into `out`, whose room is kept: a sender taking lists over
    // and over allocates once.
    void snapshotInto(std::size_t index, ItemDeviceList& out) const;
    // The list's length, its slots copied into `room` when they fit (a
    // sender's room on its stack instead of an allocation).
    std::size_t copyInto(std::size_t index, std::span<int> room) const;
    // Forgets the slot in every list.
    void removeSlot(int slot);
    void clear();
    // Grows with every change of any list, so that a reader can tell that
    // it has to take its lists again without taking them each time.
    std::uint64_t changeCount() const { return changes_.load(std::memory_order_acquire); }

private:
    // Under mutex_: publishes whether the list at index holds a slot, and
    // that a list changed.
    void noteOccupancy(std::size_t index);

    // Every operation holds it for one list at most.
    mutable AXOMutex mutex_{AXOMutex::Hold::kBrief};
    std::vector<ItemDeviceList> lists_;
    std::vector<std::atomic<bool>> occupied_;  // by list; written under mutex_
    std::atomic<std::uint64_t> changes_{0};
};

struct AnalogDisplayLimit {
    int slot = -1;
    std::int32_t min = 0;
    std::int32_t max = 0;
    bool operator==(const AnalogDisplayLimit&) const = default;
};
using AnalogDisplayList = std::vector<AnalogDisplayLimit>;

class AnalogDisplayTable {
public:
    explicit AnalogDisplayTable(std::size_t listCount);
    AnalogDisplayTable(const AnalogDisplayTable&) = delete;
    AnalogDisplayTable& operator=(const AnalogDisplayTable&) = delete;

    // A device's first announcement of a gauge appends its entry; a repeated
    // one updates the range in place, so each device holds one entry per
    // gauge and gets one command per output.
    void announce(std::size_t index, const AnalogDisplayLimit& limit);
    bool isEmpty(std::size_t index) const;
    AnalogDisplayList snapshot(std::size_t index) const;
    void removeSlot(int slot);
    void clear();

private:
    mutable AXOMutex mutex_{AXOMutex::Hold::kBrief};  // held for one list at most
    std::vector<AnalogDisplayList> lists_;
};

}  // namespace axo
