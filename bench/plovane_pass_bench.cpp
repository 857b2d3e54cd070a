// One pass of Plovane's flight loop with the demo cockpit's panels in the
// test simulator: nothing changed, a refresh pass, and the passes that take
// a device arrival whose panel does not answer its full report, against
// the blocking full-report request the arrival used to make (one call of
// up to 5 s). Times are collected and reported as median, p99 and maximum
// in microseconds.

#include "aircraftprofile/bindings/BaronTestSupport.h"
#include "aircraftprofile/plugin/PlovanePlugin.h"
#include "democockpit/DemoCockpit.h"
#include "hidcore/model/VormelDevices.h"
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
#include <vector>

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

struct Cockpit {
    Cockpit() {
        sim.reset();
        testing::preloadBaronSimulator(sim);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", 2);
        sim.datarefs.setFloat("sim/aircraft/controls/acf_elev_trim_speedrat", 2.0f);
        for (const demo::DemoPanelRow& row : demo::demoPanelRows()) panels.add(demo::panelSpecOf(row));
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
    VormelDevices& devices() { return *plugin.state().devices; }

    simhost::Simulator& sim = simhost::simulator();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    plovane::PlovanePlugin plugin;
    int seconds = 0;
};


void BM_PlovanePassNothingChanged(benchmark::State& state) {
    Cockpit cockpit;
    std::vector<double> micros;
    for (auto _ : state) micros.push_back(cockpit.pass());
    axo::bench::reportPassTimes(state, micros);
}
BENCHMARK(BM_PlovanePassNothingChanged)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_PlovaneRefreshPass(benchmark::State& state) {
    Cockpit cockpit;
    std::vector<double> micros;
    for (auto _ : state) {
        cockpit.plugin.receiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr);
        micros.push_back(cockpit.pass());
    }
    axo::bench::reportPassTimes(state, micros);
}
BENCHMARK(BM_PlovaneRefreshPass)->Unit(benchmark::kMicrosecond)->Iterations(50);

// The longest pass while a silent panel arrives and is opened.
void BM_PlovaneArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit;
    std::vector<double> longest;
    for (auto _ : state) {
        const int before = cockpit.devices().getDeviceCount();
        testing::PanelSpec spec;
        spec.productId = 0xD014;
        demo::EmulatedPanel& arriving = cockpit.panels.add(std::move(spec));
        arriving.answerFullReports(false);
        double worst = 0;
        testing::eventually([&] {
            worst = std::max(worst, cockpit.pass());
            return cockpit.devices().getDeviceCount() > before;
        });
        longest.push_back(worst);
        cockpit.panels.remove(arriving);
        testing::eventually([&] {
            cockpit.pass();
            return cockpit.devices().getDeviceCount() == before;
        });
    }
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_PlovaneArrivalLongestPass)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The baseline: the blocking full-report request on a silent panel.
void BM_BlockingFullReportOfASilentPanel(benchmark::State& state) {
    Cockpit cockpit;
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

}  // namespace
