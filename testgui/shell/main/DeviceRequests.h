#pragma once
// The main dialog's requests that wait on a device (a full report, the trim
// settings' acknowledgements): each runs off the GUI thread, one at a time
// in the order asked, and what its answer does runs on the GUI thread when
// the tick takes the answers. So no tick waits on a device, however long a
// panel takes to answer.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace axo::testgui {

class DeviceRequests {
public:
    // What the GUI thread does with an answer.
    using Answer = std::function<void()>;
    // Runs off the GUI thread (it may wait) and gives the answer's step.
    using Request = std::function<Answer()>;
    // Where a request's run goes: by default the requests' own thread; a
    // library that belongs to one thread (the tests' scripted tables, which
    // answer at once) runs them where they are asked.
    using Runner = std::function<void(std::function<void()>)>;

    DeviceRequests() = default;
    // Joins the thread: the request under way ends, the rest are dropped.
    ~DeviceRequests();
    DeviceRequests(const DeviceRequests&) = delete;
    DeviceRequests& operator=(const DeviceRequests&) = delete;

    // Before the first request; an empty runner means the own thread.
    void setRunner(Runner runner) { runner_ = std::move(runner); }
    static Runner atOnce();
    // All on the GUI thread.
    void ask(Request request);
    // Runs the step of the oldest answer that came (one per call, so that a
    // tick makes one device's pages at most); true when one did.
    bool takeAnswer();
    // Asked, and not yet taken.
    int outstanding() const { return outstanding_; }
    // As the destructor; later requests run nowhere.
    void stop();

private:
    void run(std::stop_token stop);
    void answered(Answer answer);

    Runner runner_;
    int outstanding_ = 0;
    bool stopped_ = false;
    std::mutex mutex_;
    std::condition_variable_any asked_;
    std::deque<std::function<void()>> queued_;
    std::deque<Answer> answers_;
    std::jthread thread_;  // last: stopped and joined first
};

}  // namespace axo::testgui
