#pragma once
// The dialog's tick: a repeating timer of the GUI toolkit runs it on the GUI
// thread once per period, so an idle dialog wakes once per tick and no other
// thread is involved. Ticks never pile up while the GUI is busy: the timer
// holds no queue, so a long tick (or a page sequence) delays the next one
// instead of leaving several due, and a tick never starts inside another
// (a nested event loop opened by a tick does not tick again). Stopping is
// immediate and waits for nothing: no tick runs after it.

#include <chrono>
#include <functional>

#include "platform/gui/Toolkit.h"

namespace axo::testgui {

class TickPacer {
public:
    static constexpr std::chrono::milliseconds kPeriod{10};

    TickPacer(gui::Toolkit& toolkit, std::function<void()> tick, std::chrono::milliseconds period = kPeriod);
    ~TickPacer();
    TickPacer(const TickPacer&) = delete;
    TickPacer& operator=(const TickPacer&) = delete;

    // Both on the GUI thread.
    void start();
    void stop();
    bool running() const { return timerId_ != 0; }
    // The toolkit's timer that paces the ticks (0 while stopped).
    int timerId() const { return timerId_; }

private:
    void onTimer();

    gui::Toolkit& toolkit_;
    std::function<void()> tick_;
    const std::chrono::milliseconds period_;
    int timerId_ = 0;
    bool ticking_ = false;
};

}  // namespace axo::testgui
