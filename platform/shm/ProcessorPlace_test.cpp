/*
 * Runs moves and yields in threads pinned by inThreadHeldTo, so the test thread's affinity stays
 * alone. A move is judged by the kernel's migration count where it can be read, otherwise by the
 * processor number, and the mask is compared afterwards. Switches are provoked by two threads that
 * yield to each other on one processor.
 */
#include "platform/shm/ProcessorPlace.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace axo::shm {
namespace {

// The calling thread's migrations so far, as the kernel counts them.
long migrationsOfThisThread() {
    std::ifstream sched("/proc/self/task/" + std::to_string(::gettid()) + "/sched");
    for (std::string line; std::getline(sched, line);)
        if (line.rfind("se.nr_migrations", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    // -1 tells the caller that there is no count, which 0 could not: a thread may not have
    // migrated yet.
    return -1;
}

cpu_set_t affinityOfThisThread() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ::sched_getaffinity(0, sizeof mask, &mask);
    return mask;
}

cpu_set_t theCurrentProcessorOnly() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    return one;
}

// Runs `body` in a thread held to `mask`, so that the test's own thread
// keeps its affinity whatever happens.
template <typename Body>
void inThreadHeldTo(const cpu_set_t& mask, Body body) {
    std::thread([&] {
        // A failed assertion returns from this lambda only, so body is skipped while the join
        // still happens.
        ASSERT_EQ(::sched_setaffinity(0, sizeof mask, &mask), 0);
        body();
    }).join();
}

TEST(ProcessorPlaceTest, AMoveMigratesTheThreadAndGivesItsAffinityBack) {
    const cpu_set_t allowed = affinityOfThisThread();
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one processor only";
    inThreadHeldTo(allowed, [&] {
        const long before = migrationsOfThisThread();
        const int here = ::sched_getcpu();
        EXPECT_TRUE(moveToAnotherProcessor());
        if (before >= 0) {
            // The count is the firmer proof: with the full mask back, the thread may already have
            // returned to where it started.
            EXPECT_GT(migrationsOfThisThread(), before);
        } else {  // a kernel without scheduler statistics: where it runs now
            EXPECT_NE(::sched_getcpu(), here);
        }
        const cpu_set_t after = affinityOfThisThread();
        EXPECT_TRUE(CPU_EQUAL(&allowed, &after));
    });
}

TEST(ProcessorPlaceTest, AThreadHeldToOneProcessorIsNotMoved) {
    const cpu_set_t one = theCurrentProcessorOnly();
    inThreadHeldTo(one, [&] {
        EXPECT_FALSE(moveToAnotherProcessor());
        const cpu_set_t after = affinityOfThisThread();
        EXPECT_TRUE(CPU_EQUAL(&one, &after));
    });
}

TEST(ProcessorPlaceTest, AYieldToAThreadOnTheSameProcessorCountsAsASwitch) {
    const cpu_set_t one = theCurrentProcessorOnly();
    std::atomic<bool> started{false}, done{false};
    std::thread other([&] {
        ::sched_setaffinity(0, sizeof one, &one);
        started = true;
        while (!done) ::sched_yield();
    });
    inThreadHeldTo(one, [&] {
        while (!started) ::sched_yield();
        const long before = involuntarySwitches();
        long yields = 0;
        // One yield need not cause a switch, so it repeats, and the limit turns a count that never
        // rises into a failure instead of a hang.
        while (involuntarySwitches() == before && yields < 1'000'000) {
            ::sched_yield();
            ++yields;
        }
        EXPECT_GT(involuntarySwitches(), before);
    });
    // The rival spins until this is set and uses locals of the test, so it must end before they
    // go.
    done = true;
    other.join();
}

}  // namespace
}  // namespace axo::shm
