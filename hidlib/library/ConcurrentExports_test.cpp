// The exports called from several threads at once, as a program whose
// modules each open the library, or whose hot-plug handler adds while its
// start adds, calls them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "democockpit/DemoCockpit.h"
#include "hidlib/Vormel.h"
#include "testing/LoadedLibrary.h"
#include "testing/TempAxoDir.h"
#include "testing/UniqueBlockName.h"

namespace axo {
namespace {

constexpr int kThreads = 8;

// Runs body(thread number) on kThreads threads released together.
void onThreadsAtOnce(const std::function<void(int)>& body) {
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            body(t);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

class ConcurrentExports : public ::testing::Test {
protected:
    template <typename Function>
    Function* fn(const char* name) {
        return library.function<Function>(name);
    }

    testing::TempAxoDir dir;
    testing::LoadedLibrary library{VORMEL_LIBRARY, testing::uniqueBlockName()};
    decltype(OpenVormel)* open = fn<decltype(OpenVormel)>("OpenVormel");
    decltype(CloseVormel)* close = fn<decltype(CloseVormel)>("CloseVormel");
    decltype(GetDeviceCount)* count = fn<decltype(GetDeviceCount)>("GetDeviceCount");
    decltype(GetPid)* pid = fn<decltype(GetPid)>("GetPid");
    decltype(AddAllVormelDevices)* addAll = fn<decltype(AddAllVormelDevices)>("AddAllVormelDevices");
    decltype(AddDeviceInstance)* addInstance = fn<decltype(AddDeviceInstance)>("AddDeviceInstance");
    decltype(StartPollingDevices)* startPolling = fn<decltype(StartPollingDevices)>("StartPollingDevices");
};

// Every thread counts each demo panel, and each panel sits in one slot.
TEST_F(ConcurrentExports, AddsFromEightThreadsOpenEachPanelOnce) {
    const auto rows = demo::demoPanelRows();
    const int panels = static_cast<int>(rows.size());
    struct Case {
        const char* name;
        std::function<int()> add;  // one thread's adds: the devices it counted
    };
    const std::vector<Case> cases = {
        {"AddAllVormelDevices", [&] { return addAll(0, 0); }},
        {"AddDeviceInstance",
         [&] {
             int added = 0;
             for (const demo::DemoPanelRow& row : rows) added += addInstance(row.productId, 1, 0) >= 0 ? 1 : 0;
             return added;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(open(VORMEL_LEVEL_DEVICES, 1, 10), VORMEL_OK);
        std::array<int, kThreads> results{};
        onThreadsAtOnce([&](int t) { results[static_cast<std::size_t>(t)] = test.add(); });
        for (int result : results) EXPECT_EQ(result, panels);
        ASSERT_EQ(count(0), panels);
        std::multiset<int> pids, expected;
        for (int device = 0; device < panels; ++device) pids.insert(pid(device, 0));
        for (const demo::DemoPanelRow& row : rows) expected.insert(row.productId);
        EXPECT_EQ(pids, expected);
        EXPECT_EQ(close(0), VORMEL_OK);
    }
}

// With the main thread's open held no thread's close is the last: every
// call returns, and the count is right after the main thread's close.
TEST_F(ConcurrentExports, OpensAndClosesFromEightThreadsKeepTheCount) {
    constexpr int kRounds = 200;
    struct Case {
        const char* name;
        int standalone;
        int closeResult;  // a thread's close while the main thread's open remains
    };
    const std::array<Case, 2> cases = {{
        {"standalone", 1, VORMEL_OK},
        {"shared", 0, VORMEL_OPENS_REMAIN},
    }};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(open(VORMEL_LEVEL_DEVICES, test.standalone, 10), VORMEL_OK);
        ASSERT_GT(addAll(0, 0), 0);
        const int devices = count(0);
        std::array<int, kThreads> failures{};
        onThreadsAtOnce([&](int t) {
            int& failed = failures[static_cast<std::size_t>(t)];
            for (int round = 0; round < kRounds; ++round) {
                failed += open(VORMEL_LEVEL_DEVICES, test.standalone, 10) != VORMEL_OK;
                failed += startPolling(0, -1) != VORMEL_OK;
                failed += count(0) != devices;
                failed += close(0) != test.closeResult;
            }
        });
        for (int failed : failures) EXPECT_EQ(failed, 0);
        EXPECT_EQ(count(0), devices);
        EXPECT_EQ(close(0), VORMEL_OK);
        EXPECT_EQ(close(0), VORMEL_NOT_OPEN);
    }
}

}  // namespace
}  // namespace axo
