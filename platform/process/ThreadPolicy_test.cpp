/*
 * Changes the policy in a helper thread and compares it with the test's own thread, which must
 * keep SCHED_OTHER.
 */
#include "platform/process/ThreadPolicy.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace {

TEST(ThreadPolicy, OnlyTheCallingThreadRunsAfterItsWaker) {
    int helperPolicy = -1;
    bool changed = false;
    std::thread helper([&] {
        changed = axo::process::runAfterTheWaker();
        helperPolicy = ::sched_getscheduler(0);
    });
    // Joined first, since the helper writes both variables without a lock.
    helper.join();
    if (!changed) GTEST_SKIP() << "the scheduler refused the policy here";
    EXPECT_EQ(helperPolicy, SCHED_BATCH);
    EXPECT_EQ(::sched_getscheduler(0), SCHED_OTHER);
}

}  // namespace
