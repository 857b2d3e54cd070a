// The electrical network's share of every flight-loop pass: powerChanged
// over every node of the general-purpose network, then commitStates.
// Reported as the median time of one pass over repeated runs.

#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "testing/FakeElecItems.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GeneralNetworkPass(benchmark::State& state) {
    axo::testing::FakeElecItems items;
    items.add(1, axo::SWITCH_BATTERY_MASTER);  // the larger variant: 73 links
    axo::ConfigurationFile configuration;
    axo::AXOElecSysMgr manager;
    if (manager.Create(&items, &configuration, axo::kUniversalNodeCount) != 0) {
        state.SkipWithError("Create failed");
        return;
    }
    // Half the passes with the first battery breaker pulled, so that the
    // queries see changes and commits copy them.
    long pass = 0;
    for (auto _ : state) {
        (pass++ & 1) ? manager.setSwitchOff(axo::CB_BATT_1) : manager.setSwitchOn(axo::CB_BATT_1);
        int changed = 0;
        for (int node = 0; node < axo::kUniversalNodeCount; ++node) {
            std::uint8_t powered = 0;
            changed += manager.powerChanged(node, powered);
        }
        manager.commitStates();
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_GeneralNetworkPass)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
