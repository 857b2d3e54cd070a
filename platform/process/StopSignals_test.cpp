#include "platform/process/StopSignals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace axo::process {
namespace {

bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

// One signal per process: a second one would end the test program, as it is meant to.
TEST(StopSignals, ASignalIsRecordedAndLeavesTheDescriptorReadableForEveryLoop) {
    ASSERT_EQ(stopDescriptor(), -1);
    ASSERT_TRUE(catchStopSignals());
    ASSERT_TRUE(catchStopSignals());  // once per process
    const int fd = stopDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(stopSignal(), 0);
    EXPECT_FALSE(readable(fd));
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(stopSignal(), SIGTERM);
    EXPECT_TRUE(readable(fd));
    EXPECT_TRUE(readable(fd)) << "a second watcher sees it too";
    for (const int second : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(second, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "a second signal, of either kind, ends the program: " << second;
    }
}

}  // namespace
}  // namespace axo::process
