/*
 * Passes jobs from the posting threads to one worker thread through a deque, with one mutex
 * guarding both the deque and the finishing flag.
 */
#include "calibration/dialog/SerialWorker.h"

namespace axo::calimar {

// thread_ is the last member declared, so the mutex, condition and queue exist before run uses
// them.
SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() { finish(); }

void SerialWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!finishing_) {
            jobs_.push_back(std::move(job));
            wake_.notify_one();
            return;
        }
    }
    job();
}

void SerialWorker::finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SerialWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // finishing, nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job runs without the lock, so it can itself post further jobs.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace axo::calimar
