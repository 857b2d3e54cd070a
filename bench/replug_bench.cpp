// Forwarded calls beside an owner whose panels come and go: an owner process
// at the item level with the demo cockpit and its 36-panel all-pages group
// re-plugs the group five times a second (taking the removals and opening
// the arrivals, as a program that follows the panels does), while four
// client processes call GetDeviceCount, GetPid and GetDeviceSelector with
// short random gaps, so that the server sleeps between calls and posts meet
// its sleep. Reports the median and 99th percentile, the longest forwarded
// call and how many took 10 ms, 100 ms and 500 ms or more: a server held by
// the owner's plug work shows as calls of all clients that end together.
//
// The run lasts AXO_REPLUG_SECONDS seconds (10 when unset); by hand, e.g.
//   AXO_REPLUG_SECONDS=600 build/bench/replug_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"
#include "hidlib/mailbox/Mailbox.h"
#include "democockpit/DemoCockpit.h"
#include "testing/EmulatedPanel.h"
#include "testing/ForkedChild.h"
#include "testing/RemovedBlock.h"
#include "testing/TempAxoDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using axo::testing::ForkedChild;

constexpr int kAllPagesGroup = 1;  // 36 panels of as many products
constexpr int kStableDevices[] = {0, 1};  // cockpit panels, opened before the group
constexpr auto kReplugPeriod = 200ms;
constexpr int kCallers = 4;  // client processes

std::chrono::seconds runLength() {
    const char* text = std::getenv("AXO_REPLUG_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 10);
}

// The owner's panels and library; they live until its process is killed.
struct ReplugOwner {
    axo::testing::EmulatedPanels panels;
    std::unique_ptr<axo::demo::DemoCockpit> cockpit;
    std::vector<axo::demo::EmulatedPanel*> group;
    std::unique_ptr<axo::VormelLibrary> library;
};

// Takes every removal, and opens every arrival.
void followThePanels(axo::VormelLibrary& library) {
    int device = -1;
    while (library.checkForDeviceRemoval(&device, 0) == VORMEL_OK) {
    }
    int product = 0, instance = 0;
    while (library.checkForDeviceEnumeration(&product, &instance, 0) == VORMEL_OK)
        library.addDeviceInstance(product, instance, 0);
}

bool startReplugOwner(const std::string& block) {
    auto* owner = new ReplugOwner;
    owner->cockpit = std::make_unique<axo::demo::DemoCockpit>(owner->panels.sharedBackend(), kAllPagesGroup);
    const std::size_t cockpitPanels = owner->cockpit->panelCount();
    for (std::size_t i = 0; i < cockpitPanels; ++i) {
        if (i >= cockpitPanels - 36) owner->group.push_back(&owner->cockpit->panel(i));
    }
    owner->library = std::make_unique<axo::VormelLibrary>(block);
    axo::VormelLibrary& library = *owner->library;
    if (library.open(VORMEL_LEVEL_DEVICES, 0, 50) != VORMEL_OK) return false;
    if (library.addAllVormelDevices(1, 0) <= 0 || library.startPollingDevices(0, 500) != VORMEL_OK) return false;
    std::thread([owner] {
        for (auto next = Clock::now();; next += kReplugPeriod) {
            for (auto* panel : owner->group) panel->unplug();
            std::this_thread::sleep_for(1ms);
            for (auto* panel : owner->group) panel->plug();
            std::this_thread::sleep_until(next + kReplugPeriod / 2);
            followThePanels(*owner->library);
            std::this_thread::sleep_until(next + kReplugPeriod);
        }
    }).detach();
    return true;
}

// Call times in whole microseconds, the last bucket for 10 ms and more.
constexpr std::size_t kBuckets = 10001;

// Plain data: each client process writes its own in memory the parent shares.
struct CallTimes {
    std::array<long, kBuckets> buckets{};
    double longestMs = 0;
    long calls = 0, over10ms = 0, over100ms = 0, over500ms = 0;
    int fewestDevices = 99, mostDevices = 0;  // the counts seen: the re-plug at work
    void add(Clock::duration took) {
        const double ms = std::chrono::duration<double, std::milli>(took).count();
        ++buckets[std::min<std::size_t>(static_cast<std::size_t>(ms * 1000), kBuckets - 1)];
        longestMs = std::max(longestMs, ms);
        ++calls;
        over10ms += ms >= 10 ? 1 : 0;
        over100ms += ms >= 100 ? 1 : 0;
        over500ms += ms >= 500 ? 1 : 0;
    }
    void add(const CallTimes& other) {
        for (std::size_t i = 0; i < kBuckets; ++i) buckets[i] += other.buckets[i];
        longestMs = std::max(longestMs, other.longestMs);
        calls += other.calls;
        over10ms += other.over10ms;
        over100ms += other.over100ms;
        over500ms += other.over500ms;
        fewestDevices = std::min(fewestDevices, other.fewestDevices);
        mostDevices = std::max(mostDevices, other.mostDevices);
    }
    // The time (µs) within which `share` of the calls ended.
    double percentileUs(double share) const {
        long seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i)
            if ((seen += buckets[i]) >= static_cast<long>(share * static_cast<double>(calls))) return static_cast<double>(i);
        return static_cast<double>(kBuckets - 1);
    }
    void sawDevices(int count) {
        fewestDevices = std::min(fewestDevices, count);
        mostDevices = std::max(mostDevices, count);
    }
};

// One caller's getters, each timed, with a gap of 0-500 µs after each.
CallTimes callUntil(axo::VormelLibrary& client, Clock::time_point end, unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> gap(0, 500);
    CallTimes times;
    for (int i = 0; Clock::now() < end; ++i) {
        const int device = kStableDevices[i % 2];
        const auto start = Clock::now();
        int count = -1;
        switch (i % 3) {
            case 0: count = client.getDeviceCount(0); break;
            case 1: benchmark::DoNotOptimize(client.getPid(device, 0)); break;
            default: benchmark::DoNotOptimize(client.getDeviceSelector(device, 0)); break;
        }
        times.add(Clock::now() - start);
        if (count >= 0) times.sawDevices(count);
        std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
    }
    return times;
}

// A client process: its library opened at set-up, its run on the letter 'r',
// whose times go to `times`.
std::unique_ptr<ForkedChild> startClient(const std::string& block, CallTimes* times, unsigned seed) {
    static std::unique_ptr<axo::VormelLibrary> client;  // the child's own
    return std::make_unique<ForkedChild>(
        [block] {
            client = std::make_unique<axo::VormelLibrary>(block);
            return client->open(VORMEL_LEVEL_DEVICES, 0, 50) == VORMEL_OK;
        },
        [times, seed](char) {
            *times = callUntil(*client, Clock::now() + runLength(), seed);
            return 0;
        });
}

void ForwardedCallsBesideAnOwnerThatReplugs(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    const std::string block = "AxoBench-replug-" + std::to_string(::getpid());
    axo::testing::RemovedBlock removed(block);
    axo::VormelLibrary mapped(block);  // keeps the block while the owner is killed
    ForkedChild owner([block] { return startReplugOwner(block); });
    void* shared = ::mmap(nullptr, sizeof(CallTimes) * kCallers, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED || !owner.waitReady() || mapped.open(VORMEL_LEVEL_DEVICES, 0, 50) != VORMEL_OK) {
        state.SkipWithError("no owner");
        return;
    }
    auto* each = new (shared) CallTimes[kCallers];
    std::vector<std::unique_ptr<ForkedChild>> clients;
    for (int i = 0; i < kCallers; ++i) {
        clients.push_back(startClient(block, &each[i], static_cast<unsigned>(i + 1)));
        if (!clients.back()->waitReady()) {
            state.SkipWithError("a client could not open");
            return;
        }
    }
    CallTimes all;
    for (auto _ : state) {
        for (auto& client : clients) client->send('r');
        for (auto& client : clients) client->answer(runLength() + 60s);
        for (int i = 0; i < kCallers; ++i) all.add(each[i]);
    }
    state.counters["calls"] = static_cast<double>(all.calls);
    state.counters["median_us"] = all.percentileUs(0.5);
    state.counters["p99_us"] = all.percentileUs(0.99);
    state.counters["longest_ms"] = all.longestMs;
    state.counters["over_10ms"] = static_cast<double>(all.over10ms);
    state.counters["over_100ms"] = static_cast<double>(all.over100ms);
    state.counters["over_500ms"] = static_cast<double>(all.over500ms);
    state.counters["fewest_devices"] = all.fewestDevices;
    state.counters["most_devices"] = all.mostDevices;
    clients.clear();
    mapped.close(0);
    owner.kill();
    ::munmap(shared, sizeof(CallTimes) * kCallers);
}
BENCHMARK(ForwardedCallsBesideAnOwnerThatReplugs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
