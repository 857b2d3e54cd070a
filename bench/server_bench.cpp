// The owner's mailbox server across two processes: the round trip of a
// forwarded call (median and 99th percentile, back to back and with the
// server asleep between calls) beside the same call made locally, and the
// processor time that an idle owner uses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "hidlib/mailbox/Mailbox.h"
#include "hidlib/library/VormelLibrary.h"
#include "platform/shm/SharedWait.h"
#include "testing/EmulatedPanel.h"
#include "testing/ForkedChild.h"
#include "testing/TempAxoDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string blockName(const char* what) {
    static int counter = 0;
    return std::string("AxoBench-server-") + what + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

enum class OwnerDevices { None, One, OnePolled };

// An owner process at `level`, with one panel open (and polled) when asked.
std::unique_ptr<axo::testing::ForkedChild> startOwner(const std::string& block, int level,
                                                      OwnerDevices devices = OwnerDevices::One) {
    auto owner = std::make_unique<axo::testing::ForkedChild>([block, level, devices] {
        auto* library = new axo::VormelLibrary(block);  // lives until the process is killed
        if (devices == OwnerDevices::None) return library->open(level, 0, 10) == 0;
        auto* panels = new axo::testing::EmulatedPanels;
        panels->add(0xD001);
        if (library->open(level, 0, 10) != 0) return false;
        return library->addDevice(0xD001, 0) == 0 &&
               (devices != OwnerDevices::OnePolled || library->startPollingDevices(0, 10) == 0);
    });
    if (!owner->waitReady()) return nullptr;
    return owner;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// A client's GetDeviceCount served by an owner in another process;
// state.range(0) microseconds pass between calls (0: back to back).
void ForwardedGetDeviceCountAcrossProcesses(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    const std::string block = blockName("forward");
    auto owner = startOwner(block, VORMEL_LEVEL_RAW);
    axo::VormelLibrary client(block);
    if (!owner || client.open(VORMEL_LEVEL_RAW, 0, 10) != 0) {
        state.SkipWithError("no owner and client");
        return;
    }
    const auto gap = std::chrono::microseconds(state.range(0));
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = Clock::now();
        if (client.getDeviceCount(0) != 1) state.SkipWithError("wrong count");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (gap.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(gap);
            state.ResumeTiming();
        }
    }
    reportPercentiles(state, micros);
}
BENCHMARK(ForwardedGetDeviceCountAcrossProcesses)->Arg(0)->Iterations(20000)->UseRealTime();
BENCHMARK(ForwardedGetDeviceCountAcrossProcesses)->Arg(2000)->Iterations(2000)->UseRealTime();

// The same call run locally in a standalone process.
void LocalGetDeviceCount(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    panels.add(0xD001);
    axo::VormelLibrary library(blockName("local"));
    if (library.open(VORMEL_LEVEL_RAW, 1, 10) != 0 || library.addDevice(0xD001, 0) != 0) {
        state.SkipWithError("no library");
        return;
    }
    std::vector<double> micros;
    micros.reserve(200000);
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(library.getDeviceCount(0));
        if (micros.size() < 200000)
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(LocalGetDeviceCount);

// Processor time of every thread of a process so far, in nanoseconds.
double processCpuNs(pid_t pid) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return 0;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        if (stat >> ns) total += ns;
    }
    ::closedir(dir);
    return total;
}

void measureIdle(benchmark::State& state, axo::testing::ForkedChild& process) {
    for (auto _ : state) {
        double before = processCpuNs(process.pid());
        std::this_thread::sleep_for(5s);
        state.counters["cpu_ms_in_5s"] = (processCpuNs(process.pid()) - before) / 1e6;
    }
}

// An owner that nothing is forwarded to, with state.range(0) as its devices:
// 0 none (the server thread alone), 1 one panel open, 2 one panel polled.
void IdleOwnerCpu(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    auto devices = static_cast<OwnerDevices>(state.range(0));
    int level = devices == OwnerDevices::OnePolled ? VORMEL_LEVEL_DEVICES : VORMEL_LEVEL_RAW;
    auto owner = startOwner(blockName("idle"), level, devices);
    if (!owner) {
        state.SkipWithError("no owner");
        return;
    }
    std::this_thread::sleep_for(200ms);  // its start-up is not counted
    measureIdle(state, *owner);
}
BENCHMARK(IdleOwnerCpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: a server loop that yields whenever the ring is empty.
void IdleYieldingLoopCpu(benchmark::State& state) {
    const std::string block = blockName("yield");
    axo::testing::ForkedChild loop([block] {
        std::thread([block] {
            axo::SharedMailbox mailbox;
            mailbox.map(axo::kMailboxSize, block);
            axo::MailboxRequest request;
            for (;;)
                if (mailbox.takeRequest(request) != axo::MAILBOX_OK) axo::shm::yieldProcessor();
        }).detach();
        return true;
    });
    if (!loop.waitReady()) {
        state.SkipWithError("no loop");
        return;
    }
    measureIdle(state, loop);
}
BENCHMARK(IdleYieldingLoopCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
