#pragma once
// Dispatch of notifications to handlers by control id range and event, in
// the manner of a dialog's message map: the first matching entry handles.

#include <functional>
#include <vector>

#include "platform/gui/ControlSurface.h"

namespace axo::gui {

class MessageMap {
public:
    using Handler = std::function<void(const Notification&)>;

    MessageMap& on(int controlId, ControlEvent event, Handler handler);
    MessageMap& onRange(int firstId, int lastId, ControlEvent event, Handler handler);

    // True when an entry handled the notification.
    bool dispatch(const Notification& notification) const;

    // A handler for ControlSurface::setNotificationHandler that dispatches
    // through this map (the map must outlive the window's use of it).
    NotificationHandler handler() const;

private:
    struct Entry {
        int firstId;
        int lastId;
        ControlEvent event;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

}  // namespace axo::gui
