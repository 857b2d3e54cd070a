// One pass of Plovane's flight loop on the demo cockpit's panels (repeated
// to 8 or 32) in the test simulator: nothing changed, with 50 switches moved
// (each to the position it does not have), a refresh pass and the slowest of
// ten refresh rounds, and the passes that take a device arrival whose panel
// answers its full report or does not, or 36 panels arriving at once (a hub
// re-plugged), against the blocking
// full-report request the arrival used to make (one call of up to 5 s).
// The simulator calls the pass every 0.1 s with other work between, so the
// passes run with a pause between them (25 ms: caches cold) as well as back
// to back. Times are reported as median, p99 and maximum in microseconds.

#include "aircraftprofile/testsupport/BaronTestSupport.h"
#include "aircraftprofile/plugin/PlovanePlugin.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simplugin/plugin/PluginLog.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"
#include "xplm/Plugins.h"

#include "bench/PassTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

// Switches the Baron loop reads, moved for the passes with changes.
constexpr std::uint16_t kSwitches[] = {SWITCH_BATTERY_MASTER, SWITCH_AVIONICS_MASTER, SWITCH_BEACON, SWITCH_NAV,
                                       SWITCH_STROBE, SWITCH_LANDING_LIGHT, SWITCH_TAXI_LIGHT, SWITCH_PITOT_HEAT,
                                       SWITCH_FUEL_BOOST, SWITCH_ALTERNATOR};
constexpr std::uint16_t kSentinel = ENCODER_GMC7XX_SPD_SEL;
constexpr std::uint8_t kSentinelSelector = 19;

struct Cockpit {
    explicit Cockpit(int panelCount) {
        sim.reset();
        testing::preloadBaronSimulator(sim);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", 2);
        sim.datarefs.setFloat("sim/aircraft/controls/acf_elev_trim_speedrat", 2.0f);
        const auto rows = demo::demoPanelRows();
        for (int i = 0; i < panelCount; ++i) {
            testing::PanelSpec spec = demo::panelSpecOf(rows[static_cast<std::size_t>(i) % rows.size()]);
            for (std::uint16_t item : kSwitches)
                spec.items.push_back({CLASS_DIGITAL_CONTROL, static_cast<std::uint8_t>(i % 2), item, 0});
            panelList.push_back(&panels.add(std::move(spec)));
        }
        plugin.setVersions(12000, 0, 0);
        plugin.buildMenus(nullptr);
        plugin.start(nullptr);
        plugin.receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
        for (int i = 0; i < 5; ++i) pass();
    }
    ~Cockpit() { closePluginLogForTest(); }

    double pass() {
        const auto begin = Clock::now();
        plovane::SkelvinFlightLoop(plugin.pass(), ++seconds);
        return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
    }
    // The pass as the simulator calls it: after a pause (0: back to back).
    double passAfter(int pauseMs) {
        return axo::bench::passAfter(pauseMs, [this] { return pass(); });
    }
    VormelDevices& devices() { return *plugin.state().devices; }

    // Moves `count` switches across the panels, each to the position it does
    // not have, so that every move is a change, and waits until every record
    // is in the item tables.
    void queueChanges(int count) {
        positions.resize(std::max(positions.size(), static_cast<std::size_t>(count)));
        for (int i = 0; i < count; ++i) {
            const std::size_t panelIndex = static_cast<std::size_t>(i) % panelList.size();
            const std::uint16_t item = kSwitches[(static_cast<std::size_t>(i) / panelList.size()) % std::size(kSwitches)];
            const auto position = static_cast<std::uint16_t>(positions[static_cast<std::size_t>(i)] ^= 1);
            panelList[panelIndex]->operate(
                {CLASS_DIGITAL_CONTROL, static_cast<std::uint8_t>(panelIndex % 2), item, position});
        }
        for (testing::EmulatedPanel* panel : panelList) {
            panel->operate({CLASS_ENCODER, kSentinelSelector, kSentinel, 1});
            testing::eventually([&] {
                std::int32_t fine = 0, fast = 0;
                return devices().getDigitalEncoder(kSentinelSelector, kSentinel, fine, fast) == kChanged;
            });
        }
    }

    simhost::Simulator& sim = simhost::simulator();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    std::vector<testing::EmulatedPanel*> panelList;
    plovane::PlovanePlugin plugin;
    int seconds = 0;
    // The position each move of queueChanges last gave, by its index.
    std::vector<std::uint8_t> positions;
};

using axo::bench::cadences;

template <typename Prepare>
void measurePasses(benchmark::State& state, Prepare prepare) {
    axo::bench::measurePasses<Cockpit>(state, prepare);
}

void BM_PlovanePassNothingChanged(benchmark::State& state) {
    measurePasses(state, [](Cockpit&) {});
}
BENCHMARK(BM_PlovanePassNothingChanged)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PlovanePassWith50Changes(benchmark::State& state) {
    measurePasses(state, [](Cockpit& cockpit) { cockpit.queueChanges(50); });
}
BENCHMARK(BM_PlovanePassWith50Changes)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_PlovaneRefreshPass(benchmark::State& state) {
    measurePasses(state, [](Cockpit& cockpit) { cockpit.plugin.receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr); });
}
BENCHMARK(BM_PlovaneRefreshPass)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(50);

// Ten refresh rounds (the message that asks for one, its pass and the five
// after): the longest pass of each round, and the slowest round as max_us.
void BM_PlovaneRefreshRounds(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(0)));
    const int pauseMs = static_cast<int>(state.range(1));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfARound(
            [&] { cockpit.plugin.receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr); },
            [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_PlovaneRefreshRounds)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The longest pass while a hub of 36 panels is re-plugged into a cockpit of
// eight: they arrive at once and are opened, and the five passes after.
void BM_PlovaneHubArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit(8);
    const int pauseMs = static_cast<int>(state.range(0));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfAHubArrival(cockpit.panels, cockpit.devices(),
                                                               [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_PlovaneHubArrivalLongestPass)->Arg(0)->Arg(25)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The same with 36 panels that carry the avionics stack's outputs, each sent
// what they show once its full report is in (at the simulator's cadence:
// back to back the reports come in after the passes timed).
void BM_PlovaneHubWithOutputsArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit(8);
    const int pauseMs = static_cast<int>(state.range(0));
    axo::bench::measureHubWithOutputs(state, cockpit.panels, cockpit.devices(), [&] { return cockpit.passAfter(pauseMs); });
}
BENCHMARK(BM_PlovaneHubWithOutputsArrivalLongestPass)->Arg(25)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The longest pass while a panel arrives and is opened, and the passes until
// its report is in; argument 2: 1 the panel answers its full report, 0 not.
void BM_PlovaneArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(0)));
    const int pauseMs = static_cast<int>(state.range(1));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfAnArrival(cockpit.panels, cockpit.devices(), state.range(2) != 0,
                                                             [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_PlovaneArrivalLongestPass)
    ->ArgsProduct({{8, 32}, {0, 25}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);

// The baseline: the blocking full-report request on a silent panel.
void BM_BlockingFullReportOfASilentPanel(benchmark::State& state) {
    Cockpit cockpit(8);
    testing::PanelSpec spec;
    spec.productId = 0xD014;
    demo::EmulatedPanel& silent = cockpit.panels.add(std::move(spec));
    silent.answerFullReports(false);
    const int before = cockpit.devices().getDeviceCount();
    testing::eventually([&] {
        cockpit.pass();
        return cockpit.devices().getDeviceCount() > before;
    });
    std::vector<double> micros;
    for (auto _ : state) {
        const auto begin = Clock::now();
        cockpit.devices().getFullReport(before);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
    axo::bench::reportPassTimes(state, micros);
}
BENCHMARK(BM_BlockingFullReportOfASilentPanel)->Unit(benchmark::kMicrosecond)->Iterations(1);

// Passes every 20 ms for the argument's seconds beside a hub re-plugged
// five times a second (run it under bench/on-busy-cores for a busy CI).
void BM_PlovanePassesBesideAChurningHub(benchmark::State& state) {
    Cockpit cockpit(8);
    axo::bench::measurePassesBesideAChurningHub(state, cockpit.panels, cockpit.devices(),
                                                static_cast<int>(state.range(0)), [&] { return cockpit.passAfter(0); });
}
BENCHMARK(BM_PlovanePassesBesideAChurningHub)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
