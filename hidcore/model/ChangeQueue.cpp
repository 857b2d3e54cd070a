/*
 * Keeps item changes in a deque, where each operation runs wholly under the queue's lock.
 */
#include "hidcore/model/ChangeQueue.h"

#include <algorithm>
#include <new>

namespace axo {

ChangeQueue& ChangeQueue::process() {
    static ChangeQueue queue;
    return queue;
}

bool ChangeQueue::push(const ChangeEntry& entry, int limit) {
    AXOLock lock(mutex_);
    // Test and append share one lock, so that two pushes at once cannot both take the last place.
    if (limit >= 0 && entries_.size() >= static_cast<std::size_t>(limit)) return false;
    try {
        entries_.push_back(entry);
    } catch (const std::bad_alloc&) {
        // To the caller, running out of memory looks the same as a full queue.
        return false;
    }
    return true;
}

std::optional<ChangeEntry> ChangeQueue::pop() {
    AXOLock lock(mutex_);
    if (entries_.empty()) return std::nullopt;
    const ChangeEntry entry = entries_.front();
    entries_.pop_front();
    return entry;
}

std::optional<ChangeEntry> ChangeQueue::popForSlot(int slot) {
    AXOLock lock(mutex_);
    // Searching from the front makes the first match the slot's oldest entry.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [slot](const ChangeEntry& entry) { return entry.slot == slot; });
    if (found == entries_.end()) return std::nullopt;
    // Copied first, since the erase invalidates found.
    const ChangeEntry entry = *found;
    entries_.erase(found);
    return entry;
}

void ChangeQueue::clear() {
    AXOLock lock(mutex_);
    entries_.clear();
}

int ChangeQueue::count() const {
    AXOLock lock(mutex_);
    return static_cast<int>(entries_.size());
}

}  // namespace axo
