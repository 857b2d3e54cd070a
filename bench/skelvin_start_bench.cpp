// XPluginStart of Skelvin on eight emulated panels that answer at once: the
// whole start, and the longest single wait of the simulator's thread inside
// it (full reports, acknowledged sends), taken as the longest gap between
// two consecutive log lines of that thread; where the start's time goes
// (opening the devices, their full reports one after another, the rest);
// and XPluginStop, whose shutdown sequence and breaker clears pause as
// they are told to (about 0.6 s) before the devices close.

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
#include <string_view>
#include <thread>

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

// The last log time of the measuring thread and its longest gap.
// The log lines that end the start's phases.
constexpr std::string_view kDevicesOpened = "Device count:";
constexpr std::string_view kReportsIn = "SkelvinStart: Successful creation";

struct GapWatch {
    std::mutex mutex;
    std::thread::id thread;
    Clock::time_point begin;
    Clock::time_point last;
    Clock::duration longest{};
    Clock::time_point devicesOpened;
    Clock::time_point reportsIn;
};
GapWatch watch;

void timeLine(const char* line) {
    std::lock_guard lock(watch.mutex);
    if (std::this_thread::get_id() != watch.thread) return;
    const Clock::time_point now = Clock::now();
    watch.longest = std::max(watch.longest, now - watch.last);
    watch.last = now;
    const std::string_view text(line ? line : "");
    if (text.starts_with(kDevicesOpened)) watch.devicesOpened = now;
    if (text.starts_with(kReportsIn)) watch.reportsIn = now;
}

double millis(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void BM_SkelvinStartOnEightPanels(benchmark::State& state) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    for (uint16_t pid : {0xC200, 0xC201, 0xD001, 0xD00E, 0xD03C, 0xD05C, 0xD000, 0xD011}) panels.add(pid);
    simhost::Simulator& sim = simhost::simulator();
    openPluginLog();  // so that the start keeps the timing callback
    setDebugMessageCallback(timeLine);
    double longestMs = 0, openMs = 0, reportsMs = 0, restMs = 0, stopMs = 0;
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
            watch.begin = watch.last = Clock::now();
            watch.longest = {};
        }
        state.ResumeTiming();
        if (lifecycle->start(name, signature, description) != 1) state.SkipWithError("start failed");
        state.PauseTiming();
        const Clock::time_point started = Clock::now();
        {
            std::lock_guard lock(watch.mutex);
            longestMs = std::max(longestMs, millis(watch.longest));
            openMs += millis(watch.devicesOpened - watch.begin);
            reportsMs += millis(watch.reportsIn - watch.devicesOpened);
            restMs += millis(started - watch.reportsIn);
        }
        const Clock::time_point stopping = Clock::now();
        lifecycle->stop();
        stopMs += millis(Clock::now() - stopping);
        lifecycle.reset();
        plugin.reset();
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longestMs;
    const auto perStart = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.counters["open_ms"] = perStart(openMs);
    state.counters["full_reports_ms"] = perStart(reportsMs);
    state.counters["rest_ms"] = perStart(restMs);
    state.counters["stop_ms"] = perStart(stopMs);
    setDebugMessageCallback(nullptr);
    closePluginLogForTest();
    sim.reset();
}
BENCHMARK(BM_SkelvinStartOnEightPanels)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
