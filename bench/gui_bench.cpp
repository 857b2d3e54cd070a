// Painting lamps through the GUI layer: the input poll repaints up to 400
// lamps in one 10 ms tick, each paint synchronous. The recording fake and a
// hidden Qt window (the layer's own cost, no pixels) stand beside the shown
// window under the offscreen platform.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/fake/RecordingWindow.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"

namespace {

using namespace axo::gui;

constexpr int lampCount = 400;
constexpr int firstLamp = 2986;

const std::vector<ControlSpec>& lampTable() {
    static const std::vector<ControlSpec> lamps = [] {
        std::vector<ControlSpec> table;
        for (int i = 0; i < lampCount; ++i)
            table.push_back({firstLamp + i, ControlKind::Lamp, "", 0, i / 20, i % 20});
        return table;
    }();
    return lamps;
}

const DialogSpec page{244, "Lamps", lampTable()};

void paintAll(ControlSurface& surface, int round) {
    static const char* const texts[] = {"Reset", "Tripped\nNow"};
    const ColourRef colours[] = {rgb(0, 255, 0), rgb(255, 0, 0)};
    for (int i = 0; i < lampCount; ++i) {
        int pick = (i + round) & 1;
        surface.setControlColorText(firstLamp + i, colours[pick], texts[pick]);
    }
}

template <typename AfterRound>
void run(benchmark::State& state, ControlSurface& surface, AfterRound afterRound) {
    int round = 0;
    for (auto _ : state) {
        paintAll(surface, round++);
        afterRound();
    }
    state.SetItemsProcessed(state.iterations() * lampCount);
    // Microseconds per lamp (the counter prints it with an "s").
    state.counters["us_per_lamp"] =
        benchmark::Counter(static_cast<double>(state.iterations() * lampCount) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PaintLampsRecording(benchmark::State& state) {
    RecordingWindow window(page);
    run(state, window, [&] { window.clearRecords(); });
}

void BM_PaintLampsQtHidden(benchmark::State& state) {
    offscreenToolkit();
    QtWindow window(page, nullptr);
    window.widget()->resize(1200, 800);
    run(state, window, [] {});
}

void BM_PaintLampsQtShown(benchmark::State& state) {
    offscreenToolkit();
    QtWindow window(page, nullptr);
    window.widget()->resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    run(state, window, [] {});
}

BENCHMARK(BM_PaintLampsRecording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLampsQtHidden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintLampsQtShown)->Unit(benchmark::kMillisecond);

}  // namespace
