/*
 * Keeps a count per panel under one mutex: queued() raises it, takeIsLast() lowers it and answers
 * true at zero.
 */
#include "testgui/shell/main/PendingOpenings.h"

namespace axo::testgui {

void PendingOpenings::queued(int vendorId, int productId, int instance) {
    std::lock_guard lock(mutex_);
    ++queued_[{vendorId, productId, instance}];
}

bool PendingOpenings::takeIsLast(int vendorId, int productId, int instance) {
    std::lock_guard lock(mutex_);
    const auto found = queued_.find({vendorId, productId, instance});
    // A panel without a count is opened, not skipped.
    if (found == queued_.end()) return true;
    // Three queued openings answer false, false, true.
    if (--found->second > 0) return false;
    queued_.erase(found);
    return true;
}

}  // namespace axo::testgui
