#pragma once
// What the plug-ins' pass benchmarks share: the counters of a benchmark that
// collects one time per pass (median, p99 and maximum in microseconds), the
// simulator's cadence (a pause before each pass, caches cold), the
// longest pass around a panel's arrival and the passes beside a hub that
// drops out and comes back five times a second.

#include "democockpit/DemoCockpit.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/testsupport/HubChurn.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace axo::bench {

// `prefix` tells apart the counters of several series in one benchmark.
inline void reportPassTimes(benchmark::State& state, std::vector<double>& micros, const std::string& prefix = "") {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters[prefix + "median_us"] = micros[micros.size() / 2];
    state.counters[prefix + "p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters[prefix + "max_us"] = micros.back();
}

// The calling thread's own processor time in microseconds: a pass whose wall
// time is far above it waited, preempted by other load.
inline double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Arguments: panels, pause before each pass in milliseconds.
inline void cadences(benchmark::internal::Benchmark* bench) {
    for (int panels : {8, 32})
        for (int pauseMs : {0, 25}) bench->Args({panels, pauseMs});
}

// One timed pass (microseconds) after a pause (0: back to back).
template <typename Pass>
double passAfter(int pauseMs, Pass pass) {
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    return pass();
}

// Times one pass per iteration of a cockpit built with the first argument's
// panels, each after the second argument's pause and after `prepare`
// (outside the timing), with the thread's own processor time per pass as the
// cpu_ counters. Cockpit: constructed from the panel count, with
// passAfter(pauseMs) giving one pass's microseconds.
template <typename Cockpit, typename Prepare>
void measurePasses(benchmark::State& state, Prepare prepare) {
    Cockpit cockpit(static_cast<int>(state.range(0)));
    const int pauseMs = static_cast<int>(state.range(1));
    std::vector<double> micros, cpuMicros;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(cockpit);
        state.ResumeTiming();
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const double cpuBefore = threadCpuMicros();  // the pass alone, not the pause
        micros.push_back(cockpit.passAfter(0));
        cpuMicros.push_back(threadCpuMicros() - cpuBefore);
    }
    reportPassTimes(state, micros);
    reportPassTimes(state, cpuMicros, "cpu_");
}

// The longest of the passes (`timedPass`, microseconds) while a new panel
// arrives and is opened and the five after; the panel answers its full
// report or not. It is removed again before the call returns.
template <typename TimedPass>
double longestPassOfAnArrival(testing::EmulatedPanels& panels, VormelDevices& devices, bool answers,
                              TimedPass timedPass) {
    const int before = devices.getDeviceCount();
    testing::PanelSpec spec;
    spec.productId = 0xD014;
    spec.items = {{CLASS_DIGITAL_CONTROL, 0, SWITCH_PITCH_TRIM, 0}, {CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 512}};
    testing::EmulatedPanel& arriving = panels.add(std::move(spec));
    arriving.answerFullReports(answers);
    double worst = 0;
    testing::eventually([&] {
        worst = std::max(worst, timedPass());
        return devices.getDeviceCount() > before;
    });
    for (int i = 0; i < 5; ++i) worst = std::max(worst, timedPass());
    panels.remove(arriving);
    testing::eventually([&] {
        timedPass();
        return devices.getDeviceCount() == before;
    });
    return worst;
}

// The panels of a hub re-plugged: this many arrive at once.
inline constexpr int kHubPanels = 36;

// The outputs the demo cockpit's avionics stack announces (its displays,
// lamps, blanks and tests), with its firmware records.
inline std::vector<InputRecord> avionicsStackOutputs() {
    for (const demo::DemoPanelRow& row : demo::demoPanelRows())
        if (row.productId == 0xD02F) return demo::panelSpecOf(row).firmwareRecords;
    return {};
}

// The longest of the passes (`timedPass`, microseconds) while kHubPanels
// panels of twelve product ids arrive at once and are opened, and the five
// passes after; each announces `outputs` beside its two controls (and is
// then sent what those show), and the commands they received by then are
// added to `commandsReceived`. They are removed again before the call returns.
template <typename TimedPass>
double longestPassOfAHubArrival(testing::EmulatedPanels& panels, VormelDevices& devices, TimedPass timedPass,
                                const std::vector<InputRecord>& outputs = {}, std::size_t* commandsReceived = nullptr) {
    const int before = devices.getDeviceCount();
    std::vector<testing::EmulatedPanel*> arriving;
    for (int i = 0; i < kHubPanels; ++i) {
        testing::PanelSpec spec;
        spec.productId = static_cast<std::uint16_t>(0xD030 + i % 12);
        spec.items = {{CLASS_DIGITAL_CONTROL, 0, SWITCH_PITCH_TRIM, 0},
                      {CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 512}};
        spec.firmwareRecords = outputs;
        arriving.push_back(&panels.add(std::move(spec)));
    }
    double worst = 0;
    testing::eventually([&] {
        worst = std::max(worst, timedPass());
        return devices.getDeviceCount() >= before + kHubPanels;
    });
    for (int i = 0; i < 5; ++i) worst = std::max(worst, timedPass());
    if (commandsReceived)
        for (testing::EmulatedPanel* panel : arriving) *commandsReceived += panel->commandCount();
    for (testing::EmulatedPanel* panel : arriving) panels.remove(*panel);
    testing::eventually([&] {
        timedPass();
        return devices.getDeviceCount() == before;
    });
    return worst;
}

// Every iteration's longest pass while the hub's panels, carrying the
// avionics stack's outputs, arrive; with the commands each received by the
// fifth pass after and the number of outputs the model keeps.
template <typename TimedPass>
void measureHubWithOutputs(benchmark::State& state, testing::EmulatedPanels& panels, VormelDevices& devices,
                           TimedPass timedPass) {
    const std::vector<InputRecord> outputs = avionicsStackOutputs();
    std::vector<double> longest;
    std::size_t commands = 0;
    for (auto _ : state) longest.push_back(longestPassOfAHubArrival(panels, devices, timedPass, outputs, &commands));
    reportPassTimes(state, longest);
    state.counters["commands_per_panel"] =
        static_cast<double>(commands) / static_cast<double>(state.iterations() * kHubPanels);
    state.counters["shown_outputs"] = static_cast<double>(devices.shownOutputCount());
}

// The passes (`timedPass`, microseconds) run every 20 ms, as the simulator's
// thread runs them, for `seconds` while a hub of four identical panels
// (a breaker, a switch, an axis and a lamp each) drops out and comes back
// five times a second: the median, p99 and longest pass, the longest wait
// of the passes' thread for a lock, the takes that could have waited, and
// the passes that found a device thread at the model and left it.
template <typename TimedPass>
void measurePassesBesideAChurningHub(benchmark::State& state, testing::EmulatedPanels& panels,
                                     const VormelDevices& devices, int seconds, TimedPass timedPass) {
    std::vector<testing::EmulatedPanel*> hub;
    for (int i = 0; i < 4; ++i) {
        testing::PanelSpec spec;
        spec.productId = 0xD041;
        spec.items = {{CLASS_CIRCUIT_BREAKER, 0, CB_TRIM_ELV, 0},
                      {CLASS_DIGITAL_CONTROL, 0, SWITCH_NAV, 1},
                      {CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 512}};
        spec.firmwareRecords = {
            pack(SupportedReport{.announcedClass = CLASS_INDICATOR, .selector = 0, .itemId = INDICATOR_AUTOPILOT_AP})};
        hub.push_back(&panels.add(std::move(spec)));
    }
    std::vector<double> micros;
    const std::uint64_t heldOffBefore = devices.passesHeldOff();
    for (auto _ : state) {
        const testing::HubChurn churn(hub, std::chrono::milliseconds(200));
        testing::passesBesideChurn(churn, seconds * 5, [&] { micros.push_back(timedPass()); });
    }
    reportPassTimes(state, micros);
    state.counters["longest_lock_wait_us"] =
        std::chrono::duration<double, std::micro>(LockWatch::longestWait()).count();
    state.counters["blocking_takes"] = static_cast<double>(LockWatch::blockingTakes());
    state.counters["passes_held_off"] = static_cast<double>(devices.passesHeldOff() - heldOffBefore);
    state.counters["passes"] = static_cast<double>(micros.size());
    for (testing::EmulatedPanel* panel : hub) panels.remove(*panel);
}

// The longest pass of a round: `begin` asks for the round (outside the
// timing), then the round's first pass and the five after are timed.
template <typename Begin, typename TimedPass>
double longestPassOfARound(Begin begin, TimedPass timedPass) {
    begin();
    double worst = 0;
    for (int i = 0; i < 6; ++i) worst = std::max(worst, timedPass());
    return worst;
}

}  // namespace axo::bench
