// Tolvane's start as the program runs it: the main dialog started on
// libVormel.so serving its own demo cockpit (AXO_HID=emulated), its window
// shown offscreen, then ticks at about the program's pace until the start's
// pages stand and nothing is left to do. Every tick is timed (wall and the
// GUI thread's own processor time); the longest counts, as a tick holds the
// GUI thread that long. Arg: the all-pages group beside the cockpit's own
// panels (0 none, as AXO_DEMO unset; 1 and 2 as all:1 and all:2).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/PassTimes.h"
#include "democockpit/DemoCockpitControl.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testing/TempAxoDir.h"

namespace {

const AXODemoCockpitControl* libraryCockpit = nullptr;

}  // namespace

// libVormel.so hands its demo cockpit over when it is loaded.
extern "C" void AXODemoCockpitAttached(const AXODemoCockpitControl* control) { libraryCockpit = control; }

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

struct StartTimes {
    std::vector<double> tickMicros;
    std::vector<double> tickCpuMicros;
    double startMicros = 0;  // start(), before the window shows
    double standMillis = 0;  // from start() until the pages stand
};

// One start: the ticks until the start's pages stand and hot-plug is over.
StartTimes timeOneStart() {
    StartTimes times;
    testing::TempAxoDir axo;
    testgui::LinkedVormel library;
    testgui::ItemModelRoutines routines;
    testgui::CTestConsoleDlg::resetFirstPoll();
    testgui::CMainAXODlg dialog{gui::offscreenToolkit(), library, routines, {version::ownExecutable(), {}}};
    const auto begun = Clock::now();
    dialog.start();
    times.startMicros = std::chrono::duration<double, std::micro>(Clock::now() - begun).count();
    dialog.pacer().stop();  // the benchmark ticks
    dialog.window()->show();
    QCoreApplication::processEvents();
    for (int ticks = 0; (dialog.startUnderWay() || dialog.hotPlugUnderWay()) && ticks < 20000; ++ticks) {
        const double cpuBefore = bench::threadCpuMicros();
        const auto before = Clock::now();
        dialog.OnTimer(0);
        QCoreApplication::processEvents();
        times.tickMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        times.tickCpuMicros.push_back(bench::threadCpuMicros() - cpuBefore);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    times.standMillis = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
    dialog.OnCancel();
    QCoreApplication::processEvents();
    return times;
}

void BM_StartUntilThePagesStand(benchmark::State& state) {
    if (!libraryCockpit) return state.SkipWithError("libVormel.so has no demo cockpit (AXO_HID must be emulated)");
    libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, static_cast<int>(state.range(0)));
    std::vector<double> micros;
    double longest = 0, longestCpu = 0, start = 0, stand = 0;
    for (auto _ : state) {
        StartTimes times = timeOneStart();
        longest = std::max(longest, *std::ranges::max_element(times.tickMicros));
        longestCpu = std::max(longestCpu, *std::ranges::max_element(times.tickCpuMicros));
        start = std::max(start, times.startMicros);
        stand += times.standMillis;
        micros.insert(micros.end(), times.tickMicros.begin(), times.tickMicros.end());
    }
    libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, 0);
    state.counters["longest_tick_us"] = longest;
    // A longest tick far above its processor time was preempted by other load.
    state.counters["longest_tick_cpu_us"] = longestCpu;
    state.counters["start_call_us"] = start;
    state.counters["pages_stand_ms"] = stand / static_cast<double>(state.iterations());
    bench::reportPassTimes(state, micros);
}

}  // namespace

BENCHMARK(BM_StartUntilThePagesStand)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);
