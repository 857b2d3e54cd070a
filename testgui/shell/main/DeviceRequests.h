#pragma once
// The requests that wait on a device (a full report, the trim settings'
// acknowledgements): each runs off the GUI thread and what its answer does
// runs on the GUI thread when the tick takes the answers. So no tick waits on
// a device, however long a panel takes to answer. Requests of one lane (a
// device's) run one at a time in the order asked; lanes run side by side, so
// a panel slow to answer holds only its own lane.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

namespace axo::testgui {

class DeviceRequests {
public:
    // What the GUI thread does with an answer; empty: nothing (it costs no tick).
    using Answer = std::function<void()>;
    // Runs off the GUI thread (it may wait) and gives the answer's step.
    using Request = std::function<Answer()>;
    // Where a request's run goes: by default its lane's thread; a library
    // that belongs to one thread (the tests' scripted tables, which answer
    // at once) runs them where they are asked.
    using Runner = std::function<void(std::function<void()>)>;
    // The lane of the requests that address every device (the trim settings).
    static constexpr int kEveryDevice = -1;
    // The lane that opens arriving devices.
    static constexpr int kArrivals = -2;

    DeviceRequests() = default;
    // Stops, then waits for the requests under way to end.
    ~DeviceRequests();
    DeviceRequests(const DeviceRequests&) = delete;
    DeviceRequests& operator=(const DeviceRequests&) = delete;

    // Before the first request; an empty runner means the lanes' threads.
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    static Runner atOnce();
    // All on the GUI thread. The lane: a device index, kEveryDevice or kArrivals.
    void ask(Request request, int lane = kEveryDevice);
    // Runs the step of the oldest answer that came (one per call; empty
    // answers before it are only dropped); true when one did.
    bool takeAnswer();
    // Takes the answers that came while the time since `since` stays under
    // `budget`, one at least: an answer costs the tick next to nothing (its
    // work is queued), so that a run of stale ones holds no later answer back.
    // True when one was taken.
    bool takeAnswers(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::duration budget);
    // Asked, and not yet taken.
    int outstanding() const { return outstanding_; }
    // At once: the requests not begun are dropped, later ones run nowhere,
    // no answer is taken any more; a request under way runs to its end.
    void stop();
    // True when no request is under way (after stop: none will be).
    bool idle();
    // Waits until the requests under way have ended (at most their device's
    // time-out); after stop.
    void join();

private:
    struct Lane {
        std::deque<std::function<void()>> queued;
        std::condition_variable_any asked;  // with the lock: a request is queued
        std::jthread thread;
    };
    void run(Lane& lane, std::stop_token stop);
    void answered(Answer answer);

    Runner runner_;
    int outstanding_ = 0;
    bool stopped_ = false;
    std::mutex mutex_;
    std::map<int, Lane> lanes_;  // node-stable: each thread holds its own
    int underWay_ = 0;
    std::deque<Answer> answers_;
};

}  // namespace axo::testgui
