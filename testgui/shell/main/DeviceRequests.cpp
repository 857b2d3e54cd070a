#include "testgui/shell/main/DeviceRequests.h"

namespace axo::testgui {

DeviceRequests::~DeviceRequests() {
    stop();
    join();
}

DeviceRequests::Runner DeviceRequests::atOnce() {
    return [](std::function<void()> run) { run(); };
}

void DeviceRequests::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (auto& [number, lane] : lanes_) {
            lane.queued.clear();
            lane.thread.request_stop();  // wakes the lane
        }
        answers_.clear();
    }
}

bool DeviceRequests::idle() {
    std::lock_guard lock(mutex_);
    return underWay_ == 0;
}

// The lanes are added on the GUI thread only, so they can be walked here
// without the lock while their threads end.
void DeviceRequests::join() {
    for (auto& [number, lane] : lanes_) {
        if (lane.thread.joinable()) lane.thread.join();
    }
}

void DeviceRequests::ask(Request request, int laneNumber) {
    if (stopped_ || !request) return;
    ++outstanding_;
    auto run = [this, request = std::move(request)] { answered(request()); };
    if (runner_) {
        runner_(std::move(run));
        return;
    }
    Lane* asked = nullptr;
    {
        std::lock_guard lock(mutex_);
        asked = &lanes_[laneNumber];
        asked->queued.push_back(std::move(run));
        if (!asked->thread.joinable()) {
            asked->thread = std::jthread([this, asked](std::stop_token stop) { this->run(*asked, stop); });
        }
    }
    // Only the lane asked wakes: with a lane per panel, waking every lane
    // for each request would have them all queue for the lock the tick takes.
    asked->asked.notify_one();
}

bool DeviceRequests::takeAnswer() {
    Answer answer;
    while (!answer) {
        std::lock_guard lock(mutex_);
        if (stopped_ || answers_.empty()) return false;
        answer = std::move(answers_.front());
        answers_.pop_front();
        --outstanding_;
    }
    answer();
    return true;
}

bool DeviceRequests::takeAnswers(std::chrono::steady_clock::time_point since,
                                 std::chrono::steady_clock::duration budget) {
    bool taken = takeAnswer();
    while (taken && std::chrono::steady_clock::now() - since < budget && takeAnswer()) {}
    return taken;
}

void DeviceRequests::answered(Answer answer) {
    std::lock_guard lock(mutex_);
    if (!stopped_) answers_.push_back(std::move(answer));
}

void DeviceRequests::run(Lane& lane, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!lane.asked.wait(lock, stop, [&lane] { return !lane.queued.empty(); })) return;
        std::function<void()> next = std::move(lane.queued.front());
        lane.queued.pop_front();
        ++underWay_;
        lock.unlock();
        next();
        lock.lock();
        --underWay_;
    }
}

}  // namespace axo::testgui
