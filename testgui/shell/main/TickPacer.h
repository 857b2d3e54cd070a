#pragma once
// The poll thread: every period it hands one tick to the GUI thread, and
// never a second while one has not run, so ticks never pile up while the GUI
// is busy (a long page sequence holds the next tick back, which then comes a
// full period after it ended). A tick that ends within its period wakes
// nobody: the thread wakes once per period. Stopping never waits for the GUI
// thread: a tick still queued then does nothing.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/gui/Toolkit.h"

namespace axo::testgui {

class TickPacer {
public:
    static constexpr std::chrono::milliseconds kPeriod{10};

    TickPacer(gui::Toolkit& toolkit, std::function<void()> tick, std::chrono::milliseconds period = kPeriod);
    ~TickPacer();
    TickPacer(const TickPacer&) = delete;
    TickPacer& operator=(const TickPacer&) = delete;

    void start();
    void stop();
    bool running() const { return thread_.joinable(); }
    // Ticks handed over and not yet run (0 or 1).
    int pending() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        bool pending = false;
        bool awaitingTick = false;  // the thread waits for the pending tick to end
    };

    void run();
    static void endTick(State& state);

    gui::Toolkit& toolkit_;
    std::function<void()> tick_;
    const std::chrono::milliseconds period_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread thread_;
};

}  // namespace axo::testgui
