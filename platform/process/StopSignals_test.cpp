#include "platform/process/StopSignals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <memory>

namespace axo::process {
namespace {

bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

// A watch whose onStop fulfils a promise.
struct Watched {
    std::promise<void> ran;
    std::future<void> seen = ran.get_future();
    std::unique_ptr<StopSignalWatch> watch = std::make_unique<StopSignalWatch>([this] { ran.set_value(); });
    // Only a hang reaches this.
    bool stopSeen() { return seen.wait_for(std::chrono::seconds(60)) == std::future_status::ready; }
};

// One signal per process: a second one would end the test program, as it is meant to.
TEST(StopSignals, ASignalIsRecordedAndLeavesTheDescriptorReadableForEveryLoop) {
    ASSERT_EQ(stopDescriptor(), -1);
    { StopSignalWatch idle([] { ADD_FAILURE() << "ran without the signals caught"; }); }
    ASSERT_TRUE(catchStopSignals());
    Watched before;
    ASSERT_TRUE(catchStopSignals());  // once per process
    const int fd = stopDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(stopSignal(), 0);
    EXPECT_FALSE(readable(fd));
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(stopSignal(), SIGTERM);
    EXPECT_TRUE(before.stopSeen());
    Watched after;  // the signal came before it
    EXPECT_TRUE(after.stopSeen());
    EXPECT_TRUE(readable(fd));
    EXPECT_TRUE(readable(fd)) << "a second watcher sees it too";
    for (const int second : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(second, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal, of either kind, ends the program: " << second;
    }
}

}  // namespace
}  // namespace axo::process
