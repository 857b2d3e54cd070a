#pragma once
// A thread that runs the jobs handed to it one after another, in the order
// they came. The dialog gives it every step that waits for a device (mode
// and list requests, points, aborts, the lamp sequences), so that the GUI
// thread only hands them over and takes their answers from posted tasks.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace axo::calimar {

class SerialWorker {
public:
    using Job = std::function<void()>;

    SerialWorker();
    // Runs the jobs still queued, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(Job job);
    // Runs the jobs still queued and ends the thread; later posts run on the
    // calling thread at once.
    void finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool finishing_ = false;
    std::thread thread_;
};

}  // namespace axo::calimar
