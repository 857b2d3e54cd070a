#include "testgui/shell/main/NewsWatch.h"

namespace axo::testgui {

NewsWatch::NewsWatch(NewsWait wait, std::function<void()> endWaits, std::function<void()> onNews,
                     std::chrono::milliseconds slice)
    : wait_(std::move(wait)), endWaits_(std::move(endWaits)), onNews_(std::move(onNews)), slice_(slice) {}

// A wait begun after the end was asked still returns at once: the count it
// waits on has moved.
NewsWatch::~NewsWatch() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    if (endWaits_) endWaits_();
    thread_.join();
}

void NewsWatch::watchFrom(int seen) {
    {
        std::lock_guard lock(mutex_);
        seen_ = seen;
    }
    if (!thread_.joinable()) {
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    asked_.notify_one();
}

void NewsWatch::cancel() {
    std::lock_guard lock(mutex_);
    seen_.reset();
}

void NewsWatch::run(std::stop_token stop) {
    for (;;) {
        int seen = 0;
        {
            std::unique_lock lock(mutex_);
            if (!asked_.wait(lock, stop, [this] { return seen_.has_value(); })) return;
            seen = *seen_;
        }
        const int count = wait_(seen, slice_);
        if (stop.stop_requested()) return;
        if (settle(seen, count)) onNews_();
    }
}

bool NewsWatch::settle(int seen, int count) {
    std::lock_guard lock(mutex_);
    if (seen_ != seen) return false;  // cancelled or asked again meanwhile
    if (count >= 0 && count == seen) return false;  // the slice ended quiet: wait on
    seen_.reset();  // news, or none can be had: tell once
    return true;
}

}  // namespace axo::testgui
