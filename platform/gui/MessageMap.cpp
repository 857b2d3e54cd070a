/*
 * Keeps entries in the order they were added and hands a notification to the first one whose event
 * matches and whose id range, both ends included, holds the control. Later matches are not tried,
 * so a narrow range must be added before a wider one that covers it.
 */
#include "platform/gui/MessageMap.h"

namespace axo::gui {

MessageMap& MessageMap::on(int controlId, ControlEvent event, Handler handler) {
    return onRange(controlId, controlId, event, std::move(handler));
}

MessageMap& MessageMap::onRange(int firstId, int lastId, ControlEvent event, Handler handler) {
    entries_.push_back({firstId, lastId, event, std::move(handler)});
    return *this;
}

bool MessageMap::dispatch(const Notification& notification) const {
    for (const Entry& entry : entries_) {
        if (entry.event == notification.event && notification.controlId >= entry.firstId &&
            notification.controlId <= entry.lastId) {
            entry.handler(notification);
            return true;
        }
    }
    return false;
}

NotificationHandler MessageMap::handler() const {
    return [this](const Notification& notification) { dispatch(notification); };
}

}  // namespace axo::gui
