// Skelvin's airport-loaded message (103) on 50 emulated panels that carry
// breakers: how long the simulator's thread is held by the handler, whose
// 183 breaker clears reach the panels that carry each breaker. New: the
// handler as it is, its commands in one command batch (each device's writer
// woken once, at the end). Old: the same clears sent one by one outside a
// batch, as the handler sent them before (a writer woken per command).
// Both alternate in one run, with a pause between them for the writers to
// drain; the median, p99 and maximum of each in microseconds.

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "simhost/Simulator.h"
#include "simhost/SimulatorObjects.h"
#include "simplugin/plugin/PluginLifecycle.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/plugin/SkelvinPlugin.h"
#include "simplugin/plugin/SkelvinStop.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"
#include "xplm/Plugins.h"

#include "bench/PassTimes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

constexpr int kPanels = 50;
constexpr int kBreakersPerPanel = 12;

testing::PanelSpec breakerPanel(int panel) {
    testing::PanelSpec spec;
    spec.productId = 0xD00C;
    for (int k = 0; k < kBreakersPerPanel; ++k) {
        const auto breaker = static_cast<std::uint16_t>((panel * kBreakersPerPanel + k) % kClearedBreakers);
        spec.items.push_back({CLASS_CIRCUIT_BREAKER, 0, breaker, 0});
    }
    return spec;
}

template <typename Handler>
double timed(Handler handler) {
    const Clock::time_point begin = Clock::now();
    handler();
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

void BM_AirportLoadedOnFiftyPanels(benchmark::State& state) {
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    for (int panel = 0; panel < kPanels; ++panel) panels.add(breakerPanel(panel));
    simhost::Simulator& sim = simhost::simulator();
    sim.reset();
    std::ifstream objects(SKELVIN_SIMULATOR_OBJECTS);
    std::string error;
    simhost::loadSimulatorObjects(sim, objects, error);
    auto plugin = std::make_unique<SkelvinPlugin>();
    auto lifecycle = std::make_unique<PluginLifecycle>(*plugin);
    char name[256], signature[256], description[256];
    if (lifecycle->start(name, signature, description) != 1) {
        state.SkipWithError("start failed");
        return;
    }
    VormelDevices& devices = *plugin->globals.devices();
    std::vector<double> oldMicros, newMicros;
    const auto drain = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    for (auto _ : state) {
        newMicros.push_back(timed([&] { lifecycle->receiveMessage(XPLM_SIMULATOR, XPLM_MSG_AIRPORT_LOADED, nullptr); }));
        state.PauseTiming();
        drain();
        oldMicros.push_back(timed([&] {
            for (int breaker = 0; breaker < kClearedBreakers; ++breaker)
                devices.clearCircuitBreaker(0, 0, static_cast<std::uint16_t>(breaker));
        }));
        drain();
        state.ResumeTiming();
    }
    bench::reportPassTimes(state, oldMicros, "old_");
    bench::reportPassTimes(state, newMicros, "new_");
    lifecycle->stop();
    lifecycle.reset();
    plugin.reset();
    closePluginLogForTest();
    sim.reset();
}
BENCHMARK(BM_AirportLoadedOnFiftyPanels)->Unit(benchmark::kMicrosecond)->Iterations(60)->UseRealTime();

}  // namespace
