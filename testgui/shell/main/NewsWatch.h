#pragma once
// A thread that waits for the library's device news on behalf of the resting
// GUI thread, so that the GUI thread can sleep until a device has something
// to show. It waits only while asked to, in slices as long as the library's
// wait allows, and tells of news once per request, from its own thread. Its
// end wakes the wait under way through the library, so it is never held by
// a slice.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace axo::testgui {

class NewsWatch {
public:
    // As the library's news wait: the count once it is no longer `seen` or
    // the time has passed; negative where no news can be had.
    using NewsWait = std::function<int(int seen, std::chrono::milliseconds timeout)>;

    // endWaits ends every news wait under way at once, from any thread.
    NewsWatch(NewsWait wait, std::function<void()> endWaits, std::function<void()> onNews,
              std::chrono::milliseconds slice);
    // Ends the thread: its wait is ended, not waited out.
    ~NewsWatch();
    NewsWatch(const NewsWatch&) = delete;
    NewsWatch& operator=(const NewsWatch&) = delete;

    // Waits for the count to move past `seen`, then calls onNews once. The
    // thread starts with the first request.
    void watchFrom(int seen);
    // Drops the request; news already told is not taken back.
    void cancel();

private:
    void run(std::stop_token stop);
    // The request still standing after a wait on `seen` returned `count`;
    // true when onNews is due.
    bool settle(int seen, int count);

    const NewsWait wait_;
    const std::function<void()> endWaits_;
    const std::function<void()> onNews_;
    const std::chrono::milliseconds slice_;
    std::mutex mutex_;
    std::condition_variable_any asked_;
    std::optional<int> seen_;  // the standing request
    std::jthread thread_;      // last: stopped and joined first
};

}  // namespace axo::testgui
