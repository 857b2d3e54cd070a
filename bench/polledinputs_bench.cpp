// The table of what the input poll and the bound items paint for each input,
// which the test GUI makes on the GUI thread when its first page is made.
// Goal: well under a few milliseconds, so that the tick that opens the first
// page keeps its pace.

#include <benchmark/benchmark.h>

#include "testgui/model/poll/PolledInputs.h"

namespace {

void BM_MakePolledInputControls(benchmark::State& state) {
    std::size_t inputs = 0;
    for (auto _ : state) {
        axo::testgui::PolledInputControls made = axo::testgui::makePolledInputControls();
        inputs = made.size();
        benchmark::DoNotOptimize(made);
    }
    state.counters["inputs"] = static_cast<double>(inputs);
}
BENCHMARK(BM_MakePolledInputControls)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
