// One tick of Tolvane's main dialog on the demo cockpit, on real widgets
// under the offscreen platform: nothing changed, and with 50 input changes
// waiting in the library (the console page renders one record per device
// and tick). The 10 ms pace holds while a tick stays well below 10 ms.
// Each runs twice: with the console page alone (no page classes) and with
// the program's device pages open for the demo cockpit's devices.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "democockpit/DemoCockpit.h"
#include "hidcore/names/ItemIds.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

namespace {

using namespace axo;
using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void tick(benchmark::State& state, int changes, bool devicePages) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testing::EmulatedPanels panels;
    std::vector<testing::EmulatedPanel*> plugged;
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) plugged.push_back(&panels.add(demo::panelSpecOf(row)));
    testgui::LinkedVormel library;
    testgui::ModelRoutines routines;
    std::vector<double> micros;
    {
        testgui::CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        if (!devicePages) dialog.dialogMgr().setPageMakers({}, {});
        dialog.start();
        dialog.pacer().stop();  // the benchmark ticks itself
        // The records of the start-up's full reports are shown first.
        testgui::CTestConsoleDlg* console = dialog.dialogMgr().consolePage();
        for (int quiet = 0, ticks = 0; quiet < 50 && ticks < 5000; ++ticks) {
            const int before = console ? console->window()->listCount(testgui::IDC_CONSOLE_DATA) : 0;
            dialog.OnTimer(0);
            const int after = console ? console->window()->listCount(testgui::IDC_CONSOLE_DATA) : 0;
            quiet = after == before ? quiet + 1 : 0;
        }
        std::uint8_t position = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < changes; ++i) {
                position ^= 1;
                plugged[1]->operate({CLASS_DIGITAL_CONTROL, 0, SWITCH_BATTERY_MASTER, position});
            }
            if (changes > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state.ResumeTiming();
            const auto start = Clock::now();
            dialog.OnTimer(0);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        dialog.OnCancel();
    }
    report(state, micros);
}

void BM_TickNothingChanged(benchmark::State& state) { tick(state, 0, false); }
void BM_TickWith50InputChanges(benchmark::State& state) { tick(state, 50, false); }
void BM_TickNothingChangedDevicePages(benchmark::State& state) { tick(state, 0, true); }
void BM_TickWith50InputChangesDevicePages(benchmark::State& state) { tick(state, 50, true); }

BENCHMARK(BM_TickNothingChanged)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWith50InputChanges)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickNothingChangedDevicePages)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWith50InputChangesDevicePages)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
