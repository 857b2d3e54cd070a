#pragma once
// The process's one queue of item changes, oldest first. Every item model of
// the process appends to it and reads from it, so it is guarded by a lock of
// its own rather than by any one model's mutex.

#include "hidcore/base/AXOMutex.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace axo {

struct ChangeEntry {
    std::uint16_t item = 0;
    std::uint8_t itemClass = 0;
    std::uint8_t slot = 0;  // device index
    std::uint8_t selector = 0;
    bool operator==(const ChangeEntry&) const = default;
};

class ChangeQueue {
public:
    // The queue that every item model of this process shares.
    static ChangeQueue& process();

    ChangeQueue() = default;
    ChangeQueue(const ChangeQueue&) = delete;
    ChangeQueue& operator=(const ChangeQueue&) = delete;

    // Appends when limit is negative (no limit) or the queue holds fewer
    // than limit entries; a limit of 0 queues nothing. True when appended.
    bool push(const ChangeEntry& entry, int limit);
    // Removes the oldest entry; none when empty.
    std::optional<ChangeEntry> pop();
    // Removes the oldest entry of the slot; the others keep their order.
    std::optional<ChangeEntry> popForSlot(int slot);
    void clear();
    int count() const;

private:
    mutable AXOMutex mutex_;
    std::deque<ChangeEntry> entries_;
};

}  // namespace axo
