/*
 * Keeps a queue of arrivals and a queue of removals for each reader and offers every event to all
 * readers present, under one mutex. A take removes the entry from the calling reader's queue
 * alone, so readers advance independently. When memory runs out while queuing, the reader
 * concerned misses that event and the others are still served.
 */
#include "hidcore/device/HotPlugNews.h"

#include <algorithm>
#include <climits>
#include <new>

namespace axo {

// Indexing the map creates the entry for reader 0.
HotPlugNews::HotPlugNews() { readers_[kOwnReader]; }

int HotPlugNews::addReader() {
    std::lock_guard lock(mutex_);
    // Numbers go on, so that a dropped reader's number names no new one
    // until they wrap.
    int reader = lastReader_;
    // After INT_MAX the count goes on at 1, so 0 is never handed out; numbers still in use are
    // skipped.
    do {
        reader = reader == INT_MAX ? 1 : reader + 1;
    } while (readers_.contains(reader));
    try {
        readers_[reader];
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Stored only once the reader exists, so a failed attempt uses up no number.
    lastReader_ = reader;
    return reader;
}

void HotPlugNews::dropReader(int reader) {
    if (reader == kOwnReader) return;
    std::lock_guard lock(mutex_);
    readers_.erase(reader);
}

void HotPlugNews::queueArrival(const DeviceArrival& arrival) {
    std::lock_guard lock(mutex_);
    for (auto& [number, reader] : readers_) {
        if (reader.arrivals.size() >= kArrivalLimit) reader.arrivals.pop_front();
        try {
            reader.arrivals.push_back(arrival);
        } catch (const std::bad_alloc&) {
            // This reader misses it, as a full queue would.
        }
    }
}

void HotPlugNews::queueRemoval(int slot) {
    std::lock_guard lock(mutex_);
    for (auto& [number, reader] : readers_) {
        if (std::ranges::find(reader.removals, slot) != reader.removals.end()) continue;
        try {
            reader.removals.push_back(slot);
        } catch (const std::bad_alloc&) {
        }
    }
}

// The member pointer selects the queue, so both kinds share one body. On false, oldest keeps its
// value.
template <typename T>
bool HotPlugNews::takeOldest(int reader, std::deque<T> Reader::*queue, T& oldest) {
    std::lock_guard lock(mutex_);
    auto found = readers_.find(reader);
    if (found == readers_.end() || (found->second.*queue).empty()) return false;
    oldest = (found->second.*queue).front();
    (found->second.*queue).pop_front();
    return true;
}

bool HotPlugNews::takeArrival(int reader, DeviceArrival& arrival) {
    return takeOldest(reader, &Reader::arrivals, arrival);
}

bool HotPlugNews::takeRemoval(int reader, int& slot) { return takeOldest(reader, &Reader::removals, slot); }

void HotPlugNews::dropRemoval(int reader, int slot) {
    std::lock_guard lock(mutex_);
    auto found = readers_.find(reader);
    if (found == readers_.end()) return;
    std::erase(found->second.removals, slot);
}

std::vector<DeviceArrival> HotPlugNews::takeArrivals(int reader) {
    std::lock_guard lock(mutex_);
    auto found = readers_.find(reader);
    if (found == readers_.end()) return {};
    // Copied before the clear: if the allocation throws, the reader's queue is still whole.
    std::vector<DeviceArrival> taken(found->second.arrivals.begin(), found->second.arrivals.end());
    found->second.arrivals.clear();
    return taken;
}

}  // namespace axo
