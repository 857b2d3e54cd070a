// One flight-loop pass of the universal plug-in with eight (or 32) emulated
// panels in the test simulator: nothing changed, with 50 controls moved
// (switches and breakers, each to the position it does not have), a refresh
// pass (trim settings, acknowledged) and the slowest of ten refresh rounds,
// and the passes that take a device arrival whose panel answers its full
// report or does not, or 36 panels arriving at once (a hub re-plugged), and
// the passes beside a hub that drops out and comes back five times a second.
// The simulator calls the pass every 0.1 s with other work between, so the
// passes run with a pause between them (25 ms: caches cold) as well as back
// to back. Per-pass times are collected and reported as median, p99 and
// maximum in microseconds.

#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "hidcore/model/ChangeQueue.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simhost/Simulator.h"
#include "simplugin/catalogue/CatalogueBinder.h"
#include "simplugin/testsupport/CataloguePreload.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/loop/pass/DeviceRoleTable.h"
#include "simplugin/loop/pass/FlightPass.h"
#include "simplugin/plugin/DeviceItemAdapters.h"
#include "testing/EmulatedPanel.h"
#include "testing/Eventually.h"
#include "testing/TempAxoDir.h"

#include "bench/PassTimes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace axo;
using testing::EmulatedPanel;
using testing::PanelItem;
using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kProductIds[8] = {0xD001, 0xD014, 0xD02A, 0xC200, 0xC201, 0xD000, 0xD00E, 0xD011};
constexpr std::uint16_t kSwitches[] = {SWITCH_BATTERY_MASTER, SWITCH_AVIONICS_MASTER, SWITCH_BEACON, SWITCH_NAV,
                                       SWITCH_STROBE, SWITCH_LANDING_LIGHT, SWITCH_TAXI_LIGHT, SWITCH_PITOT_HEAT,
                                       SWITCH_FUEL_BOOST, SWITCH_INVERTER};
constexpr std::uint16_t kBreakers[] = {CB_NAV_LTS, CB_BEACON_LTS, CB_ADF, CB_COM_1, CB_FLAPS, CB_PFD};
constexpr std::uint16_t kSentinel = ENCODER_GMC7XX_SPD_SEL;
// The autopilot panel and preselector on the avionics board.
constexpr std::uint16_t kAutopilotButtons[] = {BUTTON_AP_FD,  BUTTON_AP_ENGAGE, BUTTON_AP_ALTITUDE, BUTTON_AP_HDG,
                                               BUTTON_AP_NAV, BUTTON_AP_APR,    BUTTON_AP_BC,       BUTTON_AP_YAW_DAMPER,
                                               SWITCH_AP_TRIM, BUTTON_CWS,      SWITCH_ALT_PRESELECT_ALT_VS};
constexpr std::uint16_t kAutopilotOutputs[] = {INDICATOR_AUTOPILOT_AP,  INDICATOR_AUTOPILOT_FD, INDICATOR_AUTOPILOT_ALT,
                                               INDICATOR_AUTOPILOT_HDG, INDICATOR_AUTOPILOT_NAV, INDICATOR_ALT_ARM};
constexpr int kAvionicsPanel = 3;

std::vector<PanelItem> panelItems(int panel) {
    std::vector<PanelItem> items;
    const auto selector = static_cast<std::uint8_t>(panel % 2);
    for (std::uint16_t item : kSwitches) items.push_back({CLASS_DIGITAL_CONTROL, selector, item, 0});
    for (std::uint16_t item : kBreakers) items.push_back({CLASS_CIRCUIT_BREAKER, 0, item, 0});
    if (panel == 1) items.push_back({CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATOR_TRIM, 500});
    if (panel == 2) items.push_back({CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATORS, 30000});
    if (panel % 8 == kAvionicsPanel) {
        for (std::uint16_t item : kAutopilotButtons) items.push_back({CLASS_DIGITAL_CONTROL, 0, item, 0});
        items.push_back({CLASS_ENCODER, 0, ENCODER_ALT_PRESELECT_SET_ALT, 0});
    }
    return items;
}

std::vector<InputRecord> panelOutputs(int panel) {
    std::vector<InputRecord> records;
    if (panel % 8 != kAvionicsPanel) return records;
    for (std::uint16_t item : kAutopilotOutputs)
        records.push_back(pack(SupportedReport{.announcedClass = CLASS_INDICATOR, .selector = 0, .itemId = item}));
    return records;
}

struct Cockpit {
    explicit Cockpit(int panelCount = 8) {
        ChangeQueue::process().clear();
        sim.reset();
        testing::preloadCatalogue(sim);
        sim.datarefs.setFloatArray("sim/cockpit2/electrical/bus_volts", {28, 28, 28, 28});
        sim.datarefs.setInt("sim/aircraft/engine/acf_num_engines", 2);
        sim.datarefs.setFloat("sim/aircraft/controls/acf_elev_trim_speedrat", 2.0f);
        // The autopilot engaged on a state with lamps to follow.
        sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_mode", 2);
        sim.datarefs.setInt("sim/cockpit/autopilot/autopilot_state", 0x4000 | 0x2 | 0x20);
        for (int i = 0; i < panelCount; ++i) {
            testing::PanelSpec spec;
            spec.productId = kProductIds[i % 8];
            spec.items = panelItems(i);
            spec.firmwareRecords = panelOutputs(i);
            panelList.push_back(&panels.add(std::move(spec)));
        }
        bindCatalogue(bindings, 12000, 1, [](const std::string&) {});
        devices = std::make_unique<VormelDevices>(kPluginConfiguration);
        devices->open(50);
        devices->addAllVormelDevices(1);
        devices->openArrivingDevices();  // as the plug-in's start
        devices->Create(0);
        for (int slot = 0; slot < 50; ++slot) {
            const int productId = devices->getPid(slot);
            if (productId <= 0) continue;
            devices->getFullReport(slot);
            assignDeviceRole(roles, slot, static_cast<std::uint16_t>(productId));
        }
        elecItems.attach(devices.get());
        electrical.Create(&elecItems, &configuration, kUniversalNodeCount);
        electrical.commitStates();
        pass = std::make_unique<FlightPass>();
        pass->context.devices = devices.get();
        pass->context.bindings = &bindings;
        pass->context.electrical = &electrical;
        pass->context.roles = &roles;
        pass->state.handover.autopilotTestState = 1;  // as the start routine leaves it
        pass->state.frame.refreshCounter = 1;
        for (int i = 0; i < 5; ++i) SkelvinFlightLoop(*pass, 0);
    }
    ~Cockpit() {
        pass.reset();
        devices.reset();
    }

    // The whole pass as the simulator calls it: after a pause (0: back to back).
    double passAfter(int pauseMs);

    // Moves `count` controls across the panels, every fifth a breaker, the
    // others switches: each goes to the position it does not have, so that
    // every move is a change. Waits until every record is in the item tables.
    void queueChanges(int count) {
        positions.resize(std::max(positions.size(), static_cast<std::size_t>(count)));
        for (int i = 0; i < count; ++i) {
            EmulatedPanel& panel = *panelList[static_cast<std::size_t>(i) % panelList.size()];
            const auto position = static_cast<std::uint16_t>(positions[static_cast<std::size_t>(i)] ^= 1);
            if (i % 5 == 4) {
                const std::uint16_t breaker = kBreakers[static_cast<std::size_t>(i / 5) % std::size(kBreakers)];
                panel.operate({CLASS_CIRCUIT_BREAKER, 0, breaker, position});
                continue;
            }
            const std::uint16_t item = kSwitches[static_cast<std::size_t>(i / 8) % std::size(kSwitches)];
            panel.operate({CLASS_DIGITAL_CONTROL, static_cast<std::uint8_t>(i % 8 % 2), item, position});
        }
        for (EmulatedPanel* panel : panelList) {
            panel->operate({CLASS_ENCODER, 19, kSentinel, 1});
            testing::eventually([&] {
                std::int32_t fine = 0, fast = 0;
                return devices->getDigitalEncoder(19, kSentinel, fine, fast) == kChanged;
            });
        }
    }

    simhost::Simulator& sim = simhost::simulator();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    std::vector<EmulatedPanel*> panelList;
    ConfigurationFile configuration{kPluginConfiguration};
    PluginBindings bindings;
    std::unique_ptr<VormelDevices> devices;
    DeviceElecItems elecItems;
    AXOElecSysMgr electrical;
    DeviceRoles roles;
    std::unique_ptr<FlightPass> pass;
    // The position each move of queueChanges last gave, by its index.
    std::vector<std::uint8_t> positions;
};


double timedPass(FlightPass& pass) {
    const auto begin = Clock::now();
    SkelvinFlightLoop(pass, 0);
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

double Cockpit::passAfter(int pauseMs) {
    return axo::bench::passAfter(pauseMs, [this] { return timedPass(*pass); });
}

// The pass without the cockpit-control, GPS, autopilot and preselector
// blocks: the baseline those blocks are measured against in the same run.
std::vector<PassBlock> baselineBlocks() {
    constexpr std::string_view kLater[] = {"simulator buttons and flight director", "parking brake and alternate air",
                                           "landing gear", "cabin pressurisation and push-to-talk",
                                           "instrument switches and gauge knobs", "GPS bezels and receiver failures",
                                           "autopilot power", "yoke autopilot buttons", "autopilot panel",
                                           "trim rocker and altitude preselector"};
    std::vector<PassBlock> blocks;
    for (const PassBlock& block : flightPassBlocks())
        if (std::find(std::begin(kLater), std::end(kLater), block.name) == std::end(kLater)) blocks.push_back(block);
    return blocks;
}

// First argument 0: the baseline blocks; 1: the whole pass. Second: panels.
double timedPass(FlightPass& pass, const benchmark::State& state) {
    if (state.range(0) == 1) return timedPass(pass);
    static const std::vector<PassBlock> blocks = baselineBlocks();
    const auto begin = Clock::now();
    runFlightPass(pass, 0, blocks);
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

void BM_PassNothingChanged(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(1)));
    std::vector<double> micros;
    for (auto _ : state) micros.push_back(timedPass(*cockpit.pass, state));
    axo::bench::reportPassTimes(state, micros);
}
BENCHMARK(BM_PassNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->ArgsProduct({{0, 1}, {8, 32}});

void BM_PassWith50Changes(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(1)));
    std::vector<double> micros, cpuMicros;
    for (auto _ : state) {
        state.PauseTiming();
        cockpit.queueChanges(50);
        state.ResumeTiming();
        const double cpuBefore = axo::bench::threadCpuMicros();
        micros.push_back(timedPass(*cockpit.pass, state));
        cpuMicros.push_back(axo::bench::threadCpuMicros() - cpuBefore);
    }
    axo::bench::reportPassTimes(state, micros);
    axo::bench::reportPassTimes(state, cpuMicros, "cpu_");
}
BENCHMARK(BM_PassWith50Changes)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000)
    ->ArgsProduct({{0, 1}, {8, 32}});

using axo::bench::cadences;

template <typename Prepare>
void measurePasses(benchmark::State& state, Prepare prepare) {
    axo::bench::measurePasses<Cockpit>(state, prepare);
}

void BM_PassAtCadenceNothingChanged(benchmark::State& state) {
    measurePasses(state, [](Cockpit&) {});
}
BENCHMARK(BM_PassAtCadenceNothingChanged)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PassAtCadenceWith50Changes(benchmark::State& state) {
    measurePasses(state, [](Cockpit& cockpit) { cockpit.queueChanges(50); });
}
BENCHMARK(BM_PassAtCadenceWith50Changes)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A refresh pass re-applies everything and sends the trim settings, whose
// takeoff range asks the trim unit (panel 1, silent) for an acknowledgement.
void BM_RefreshPass(benchmark::State& state) {
    measurePasses(state, [](Cockpit& cockpit) { cockpit.pass->state.frame.refreshCounter = 1; });
}
BENCHMARK(BM_RefreshPass)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Ten refresh rounds: the longest pass of each round (the refresh pass and
// the five after, which take the trim requests' acknowledgements), and the
// slowest round as max_us.
void BM_RefreshRounds(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(0)));
    const int pauseMs = static_cast<int>(state.range(1));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfARound([&] { cockpit.pass->state.frame.refreshCounter = 1; },
                                                          [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_RefreshRounds)->Apply(cadences)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The pass that takes a device arrival opens the device and asks for its
// full report.
void BM_ArrivalPass(benchmark::State& state) {
    Cockpit cockpit;
    EmulatedPanel& panel = *cockpit.panelList[7];
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        panel.unplug();
        testing::eventually([&] {
            SkelvinFlightLoop(*cockpit.pass, 0);
            return !panel.isOpen() && cockpit.pass->state.frame.deviceChangeCounter != 0;
        });
        panel.plug();
        // The arrival is queued by the hot-plug thread; the pass that takes it is timed.
        double longest = 0;
        testing::eventually([&] {
            state.ResumeTiming();
            const double taken = timedPass(*cockpit.pass);
            state.PauseTiming();
            longest = std::max(longest, taken);
            return panel.isOpen();
        });
        micros.push_back(longest);
        state.ResumeTiming();
    }
    axo::bench::reportPassTimes(state, micros);
}
BENCHMARK(BM_ArrivalPass)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The longest pass while a new panel arrives and is opened, and the five
// passes after; argument 2: 1 the panel answers its full report, 0 not.
void BM_ArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit(static_cast<int>(state.range(0)));
    const int pauseMs = static_cast<int>(state.range(1));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfAnArrival(cockpit.panels, *cockpit.devices, state.range(2) != 0,
                                                             [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_ArrivalLongestPass)
    ->ArgsProduct({{8, 32}, {0, 25}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);

// The longest pass while a hub of 36 panels is re-plugged into a cockpit of
// eight: they arrive at once and are opened, and the five passes after.
void BM_HubArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit;
    const int pauseMs = static_cast<int>(state.range(0));
    std::vector<double> longest;
    for (auto _ : state)
        longest.push_back(axo::bench::longestPassOfAHubArrival(cockpit.panels, *cockpit.devices,
                                                               [&] { return cockpit.passAfter(pauseMs); }));
    axo::bench::reportPassTimes(state, longest);
}
BENCHMARK(BM_HubArrivalLongestPass)->Arg(0)->Arg(25)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The same with 36 panels that carry the avionics stack's outputs, each sent
// what they show once its full report is in (at the simulator's cadence:
// back to back the reports come in after the passes timed).
void BM_HubWithOutputsArrivalLongestPass(benchmark::State& state) {
    Cockpit cockpit;
    const int pauseMs = static_cast<int>(state.range(0));
    axo::bench::measureHubWithOutputs(state, cockpit.panels, *cockpit.devices, [&] { return cockpit.passAfter(pauseMs); });
}
BENCHMARK(BM_HubWithOutputsArrivalLongestPass)->Arg(25)->Unit(benchmark::kMicrosecond)->Iterations(5);

// Passes every 20 ms for the argument's seconds beside a hub re-plugged
// five times a second (run it under bench/on-busy-cores for a busy CI).
void BM_PassesBesideAChurningHub(benchmark::State& state) {
    Cockpit cockpit;
    const int seconds = static_cast<int>(state.range(0));
    axo::bench::measurePassesBesideAChurningHub(state, cockpit.panels, *cockpit.devices, seconds,
                                                [&] { return timedPass(*cockpit.pass); });
}
BENCHMARK(BM_PassesBesideAChurningHub)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
