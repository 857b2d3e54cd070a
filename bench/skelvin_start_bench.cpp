// XPluginStart of Skelvin on eight emulated panels that answer at once: the
// whole start, and the longest single wait of the simulator's thread inside
// it (full reports, acknowledged sends), taken as the longest gap between
// two consecutive log lines of that thread.

#include "hidcore/base/AXODebug.h"
#include "simhost/Simulator.h"
#include "simhost/SimulatorObjects.h"
#include "simplugin/plugin/PluginLifecycle.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/plugin/SkelvinPlugin.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

// The last log time of the measuring thread and its longest gap.
struct GapWatch {
    std::mutex mutex;
    std::thread::id thread;
    Clock::time_point last;
    Clock::duration longest{};
};
GapWatch watch;

void timeLine(const char*) {
    std::lock_guard lock(watch.mutex);
    if (std::this_thread::get_id() != watch.thread) return;
    const Clock::time_point now = Clock::now();
    watch.longest = std::max(watch.longest, now - watch.last);
    watch.last = now;
}

void BM_SkelvinStartOnEightPanels(benchmark::State& state) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    for (uint16_t pid : {0xC200, 0xC201, 0xD001, 0xD00E, 0xD03C, 0xD05C, 0xD000, 0xD011}) panels.add(pid);
    simhost::Simulator& sim = simhost::simulator();
    openPluginLog();  // so that the start keeps the timing callback
    setDebugMessageCallback(timeLine);
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sim.reset();
        std::ifstream objects(SKELVIN_SIMULATOR_OBJECTS);
        std::string error;
        simhost::loadSimulatorObjects(sim, objects, error);
        auto plugin = std::make_unique<SkelvinPlugin>();
        auto lifecycle = std::make_unique<PluginLifecycle>(*plugin);
        char name[256], signature[256], description[256];
        {
            std::lock_guard lock(watch.mutex);
            watch.thread = std::this_thread::get_id();
            watch.last = Clock::now();
            watch.longest = {};
        }
        state.ResumeTiming();
        if (lifecycle->start(name, signature, description) != 1) state.SkipWithError("start failed");
        state.PauseTiming();
        {
            std::lock_guard lock(watch.mutex);
            longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(watch.longest).count());
        }
        lifecycle->stop();
        lifecycle.reset();
        plugin.reset();
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longestMs;
    setDebugMessageCallback(nullptr);
    closePluginLogForTest();
    sim.reset();
}
BENCHMARK(BM_SkelvinStartOnEightPanels)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
