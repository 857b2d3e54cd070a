// Cost of a forwarded call: a client's export posted into the mailbox,
// served by the owner's server thread through its descriptor and answered, with the
// client sleeping on the block's reply word meanwhile.
#include <benchmark/benchmark.h>

#include "hidlib/library/VormelLibrary.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

#include <string>
#include <unistd.h>

namespace {

void ForwardedGetDeviceCount(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    panels.add(0xD001);
    const std::string block = "AxoBench-forward-" + std::to_string(::getpid());
    axo::VormelLibrary owner(block), client(block);
    if (owner.open(VORMEL_LEVEL_RAW, 0, 10) != 0 || client.open(VORMEL_LEVEL_RAW, 0, 10) != 0 ||
        owner.addDevice(0xD001, 0) != 0) {
        state.SkipWithError("no owner and client");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(client.getDeviceCount(0));
    state.counters["devices"] = client.getDeviceCount(0);
}
BENCHMARK(ForwardedGetDeviceCount)->UseRealTime();

// The same call run locally in the owner, for comparison.
void LocalGetDeviceCount(benchmark::State& state) {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    axo::VormelLibrary owner("AxoBench-local-" + std::to_string(::getpid()));
    if (owner.open(VORMEL_LEVEL_RAW, 0, 10) != 0) {
        state.SkipWithError("no owner");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(owner.getDeviceCount(0));
}
BENCHMARK(LocalGetDeviceCount);

}  // namespace
