#pragma once
// What the item model last sent to each output: the command of every lamp,
// indicator, illuminator, actuator and digital display, the position of every
// gauge and every group blank, in the order they were last sent. A panel
// that comes later (plugged in, plugged back) is sent them again and then
// shows what the panels beside it show; sent in that order, a blank and the
// digits sent after it stand as they stand on the others.
//
// Not kept: breaker commands (a breaker holds its own state, and the flight
// loop pops it again while its failure lasts), lamp tests (over by the time
// they would be replayed), trim settings and other metadata.
//
// Locks itself. A replay sends while it holds the lock, so the item model
// never notes a command while it holds its own mutex.

#include "hidcore/device/HidRecords.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

namespace axo {

class ShownOutputs {
public:
    struct Entry {
        HidCommand command;  // a gauge's: its class, selector and item
        int perMille = 0;    // a gauge's position
    };

    // True for a command that shows a state the outputs keep.
    static bool keeps(const HidCommand& command);

    // Keeps the command as its output's last (when it is one that is kept).
    void note(const HidCommand& command);
    // Keeps a gauge's position, which each device takes between its own ends.
    void noteGauge(std::uint8_t selector, std::uint16_t item, int perMille);

    // Calls visit(entry) for every output, the one sent longest ago first,
    // under the lock.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : order_) visit(entry);
    }

    std::size_t size() const;
    void clear();

private:
    void keep(const Entry& entry);

    using Order = std::list<Entry>;
    mutable std::mutex mutex_;
    Order order_;  // the order last sent
    std::unordered_map<std::uint32_t, Order::iterator> byOutput_;
};

}  // namespace axo
