#pragma once
// A thread that waits for the library's device news on behalf of the resting
// GUI thread, so that the GUI thread can sleep until a device has something
// to show. It waits only while asked to, in slices of a bounded length (the
// longest its end can take), and tells of news once per request, from its
// own thread.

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

    NewsWatch(NewsWait wait, std::function<void()> onNews, std::chrono::milliseconds slice);
    // Ends the thread, within one slice.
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
    const std::function<void()> onNews_;
    const std::chrono::milliseconds slice_;
    std::mutex mutex_;
    std::condition_variable_any asked_;
    std::optional<int> seen_;  // the standing request
    std::jthread thread_;      // last: stopped and joined first
};

}  // namespace axo::testgui
