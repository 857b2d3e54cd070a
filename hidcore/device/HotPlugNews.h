#pragma once
// The hot-plug news of one device manager, for each program that follows it:
// every reader takes every arrival and removal queued after it began, in
// order, so that no reader's take hides news from another. The manager's own
// program reads as reader 0, which always exists; a library that serves
// other programs adds a reader for each.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace axo {

struct DeviceArrival {
    int vendorId = 0;
    int productId = 0;
    int instance = 0;  // 0 only in the "nothing" value
    bool operator==(const DeviceArrival&) const = default;
};

class HotPlugNews {
public:
    static constexpr int kOwnReader = 0;
    // Arrivals held per reader; a reader that never takes them loses the
    // oldest beyond this.
    static constexpr std::size_t kArrivalLimit = 4096;

    HotPlugNews();
    HotPlugNews(const HotPlugNews&) = delete;
    HotPlugNews& operator=(const HotPlugNews&) = delete;

    // A new reader (never 0, never one in use): it takes the news from now
    // on. -1 when none can be made.
    int addReader();
    // The reader 0 stays.
    void dropReader(int reader);

    void queueArrival(const DeviceArrival& arrival);
    // A slot is queued once per reader, however often it was freed before
    // that reader took it.
    void queueRemoval(int slot);

    // The reader's oldest; false when it has none (or there is no such reader).
    bool takeArrival(int reader, DeviceArrival& arrival);
    bool takeRemoval(int reader, int& slot);
    // Drops the slot's removal that the reader has not taken: its program
    // has been given the slot's new panel, and the removal would take that
    // one from its list.
    void dropRemoval(int reader, int slot);
    // Every arrival the reader has not taken, oldest first.
    std::vector<DeviceArrival> takeArrivals(int reader);

private:
    struct Reader {
        std::deque<DeviceArrival> arrivals;
        std::deque<int> removals;
    };
    template <typename T>
    bool takeOldest(int reader, std::deque<T> Reader::*queue, T& oldest);

    std::mutex mutex_;
    std::map<int, Reader> readers_;
    int lastReader_ = kOwnReader;
};

}  // namespace axo
