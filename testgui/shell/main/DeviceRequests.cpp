#include "testgui/shell/main/DeviceRequests.h"

namespace axo::testgui {

DeviceRequests::~DeviceRequests() { stop(); }

DeviceRequests::Runner DeviceRequests::atOnce() {
    return [](std::function<void()> run) { run(); };
}

void DeviceRequests::stop() {
    stopped_ = true;
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void DeviceRequests::ask(Request request) {
    if (stopped_ || !request) return;
    ++outstanding_;
    auto run = [this, request = std::move(request)] { answered(request()); };
    if (runner_) {
        runner_(std::move(run));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(run));
    }
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { this->run(stop); });
    asked_.notify_one();
}

bool DeviceRequests::takeAnswer() {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return false;
        answer = std::move(answers_.front());
        answers_.pop_front();
    }
    --outstanding_;
    if (answer) answer();
    return true;
}

void DeviceRequests::answered(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void DeviceRequests::run(std::stop_token stop) {
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            if (!asked_.wait(lock, stop, [this] { return !queued_.empty(); }) || stop.stop_requested()) return;
            next = std::move(queued_.front());
            queued_.pop_front();
        }
        next();
    }
}

}  // namespace axo::testgui
