#include "calibration/dialog/SerialWorker.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace axo::calimar {
namespace {

// Jobs run in the order given, off the posting thread; finishing runs the
// ones still queued, and a later post runs at once on the caller.
TEST(SerialWorker, RunsJobsInOrderAndFinishesTheQueue) {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<bool> offCaller;
    const std::thread::id caller = std::this_thread::get_id();
    SerialWorker worker;
    const auto job = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            ran.push_back(n);
            offCaller.push_back(std::this_thread::get_id() != caller);
        };
    };
    for (int n = 0; n < 5; ++n) worker.post(job(n));
    worker.finish();
    worker.post(job(5));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(offCaller, (std::vector<bool>{true, true, true, true, true, false}));
}

}  // namespace
}  // namespace axo::calimar
