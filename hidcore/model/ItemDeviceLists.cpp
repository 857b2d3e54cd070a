#include "hidcore/model/ItemDeviceLists.h"

#include <algorithm>
#include <new>

namespace axo {

DeviceListTable::DeviceListTable(std::size_t listCount) : lists_(listCount) {}

bool DeviceListTable::addFront(std::size_t index, int slot) {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return false;
    auto& list = lists_[index];
    if (std::find(list.begin(), list.end(), slot) != list.end()) return false;
    try {
        list.insert(list.begin(), slot);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DeviceListTable::contains(std::size_t index, int slot) const {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return false;
    const auto& list = lists_[index];
    return std::find(list.begin(), list.end(), slot) != list.end();
}

bool DeviceListTable::isEmpty(std::size_t index) const {
    AXOLock lock(mutex_);
    return index >= lists_.size() || lists_[index].empty();
}

ItemDeviceList DeviceListTable::snapshot(std::size_t index) const {
    AXOLock lock(mutex_);
    if (index >= lists_.size()) return {};
    return lists_[index];
}

void DeviceListTable::removeSlot(int slot) {
    AXOLock lock(mutex_);
    for (auto& list : lists_) std::erase(list, slot);
}

void DeviceListTable::clear() {
    AXOLock lock(mutex_);
    for (auto& list : lists_) list.clear();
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
    AXOLock lock(mutex_);
    for (auto& list : lists_)
        std::erase_if(list, [slot](const AnalogDisplayLimit& entry) { return entry.slot == slot; });
}

void AnalogDisplayTable::clear() {
    AXOLock lock(mutex_);
    for (auto& list : lists_) list.clear();
}

}  // namespace axo
