#pragma once
// The openings of arriving panels queued on the openings' lane, by panel
// (vendor, product and instance): a hub that drops out and comes back queues
// many for one panel, and only the last of them needs to open it. Asked on
// the GUI thread, run on the lane.

#include <map>
#include <mutex>
#include <tuple>

namespace axo::testgui {

class PendingOpenings {
public:
    // An opening of the panel is queued.
    void queued(int vendorId, int productId, int instance);
    // The lane comes to one of the panel's openings: false when a later one is queued behind it.
    bool takeIsLast(int vendorId, int productId, int instance);

private:
    using Panel = std::tuple<int, int, int>;
    std::mutex mutex_;
    std::map<Panel, int> queued_;
};

}  // namespace axo::testgui
