// One tick of Tolvane's main dialog as the program builds it: the item
// model's routines (the input poll runs), libVormel.so serving its own demo
// cockpit (AXO_HID=emulated), the device pages the program opens for it, on
// real widgets under the offscreen platform. Controls are moved on the
// library's panels through the demo cockpit's host hook, so the library
// reads them as it reads a user's hands. Cases: nothing new, 1 and 7 controls
// moved before the tick, 1 moved after 10,000 lines were offered to the
// protocol console, and a forced refresh (every input repainted); then
// nothing new, 1 moved and a forced refresh with every page of AXO_DEMO=all
// open, its
// first and its second group (the all-pages panels are swapped in through
// the cockpit's hook, so both run beside the fourteen panels in one run).
// The 10 ms pace holds while a tick stays well below 10 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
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

struct MovableControl {
    std::uint16_t productId;
    demo::PanelItem item;
};

// The first switches of the demo cockpit's panels, one per panel as far as
// they go, so that every moved control is a separate record.
std::vector<MovableControl> movableControls(std::size_t count) {
    std::vector<MovableControl> found;
    for (const demo::DemoPanelRow& row : demo::demoPanelRows()) {
        for (const demo::PanelItem& item : row.items) {
            if (found.size() == count) return found;
            if (item.itemClass != CLASS_DIGITAL_CONTROL) continue;
            found.push_back({row.productId, item});
            break;
        }
    }
    return found;
}

void report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Ticks until the console has shown what the start-up's full reports sent.
void drainStartup(testgui::CMainAXODlg& dialog) {
    testgui::CTestConsoleDlg* console = dialog.dialogMgr().consolePage();
    for (int quiet = 0, ticks = 0; quiet < 50 && ticks < 5000; ++ticks) {
        const std::string before = console ? console->window()->listItemText(testgui::IDC_CONSOLE_DATA, 0) : "";
        const int count = console ? console->window()->listCount(testgui::IDC_CONSOLE_DATA) : 0;
        dialog.OnTimer(0);
        const bool same = !console || (console->window()->listCount(testgui::IDC_CONSOLE_DATA) == count &&
                                       console->window()->listItemText(testgui::IDC_CONSOLE_DATA, 0) == before);
        quiet = same ? quiet + 1 : 0;
    }
}

struct TickCase {
    std::size_t moved = 0;
    int consoleLines = 0;
    bool forcedRefresh = false;
    int allPagesGroup = 0;  // 0: the cockpit's own panels only
};

void tick(benchmark::State& state, TickCase what) {
    gui::QtToolkit& toolkit = gui::offscreenToolkit();
    testing::TempAxoDir axo;
    testgui::LinkedVormel library;
    testgui::ItemModelRoutines routines;
    if (!libraryCockpit) {
        state.SkipWithError("libVormel.so has no demo cockpit (AXO_HID must be emulated)");
        return;
    }
    const int plugged = libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, what.allPagesGroup);
    if (what.allPagesGroup > 0 && plugged == 0) {
        state.SkipWithError("the demo cockpit has no such group of all-pages panels");
        return;
    }
    const std::vector<MovableControl> controls = movableControls(what.moved);
    std::vector<double> micros;
    {
        testgui::CMainAXODlg dialog(toolkit, library, routines, {version::ownExecutable(), {}});
        dialog.start();
        dialog.pacer().stop();  // the benchmark ticks itself
        drainStartup(dialog);
        QCoreApplication::processEvents();
        if (testgui::CTestConsoleDlg* console = dialog.dialogMgr().consolePage()) {
            for (int line = 0; line < what.consoleLines; line += 25) console->executeCommand("h");  // 25 lines each
        }
        std::uint16_t flip = 0;
        for (auto _ : state) {
            state.PauseTiming();
            flip ^= 1;
            for (const MovableControl& control : controls) {
                libraryCockpit->operate(libraryCockpit->cockpit, control.productId, control.item.itemClass,
                                        control.item.selector, control.item.item,
                                        static_cast<std::uint16_t>(control.item.value ^ flip));
            }
            // The library's reader takes the records in meanwhile.
            if (!controls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (what.forcedRefresh) routines.forceRefresh();
            state.ResumeTiming();
            const auto start = Clock::now();
            dialog.OnTimer(0);
            QCoreApplication::processEvents();  // what the tick left for the event loop (layouts, scrolls) counts too
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        state.counters["pages"] = static_cast<double>(dialog.dialogMgr().pages().size());
        dialog.OnCancel();
    }
    libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, 0);
    report(state, micros);
}

void BM_TickNothingNew(benchmark::State& state) { tick(state, {}); }
void BM_TickOneControlMoved(benchmark::State& state) { tick(state, {.moved = 1}); }
void BM_TickSevenControlsMoved(benchmark::State& state) { tick(state, {.moved = 7}); }
void BM_TickOneMovedAfter10000ConsoleLines(benchmark::State& state) { tick(state, {.moved = 1, .consoleLines = 10000}); }
void BM_TickForcedRefresh(benchmark::State& state) { tick(state, {.forcedRefresh = true}); }
void BM_TickAllPagesNothingNew(benchmark::State& state) {
    tick(state, {.allPagesGroup = static_cast<int>(state.range(0))});
}
void BM_TickAllPagesOneControlMoved(benchmark::State& state) {
    tick(state, {.moved = 1, .allPagesGroup = static_cast<int>(state.range(0))});
}
void BM_TickAllPagesForcedRefresh(benchmark::State& state) {
    tick(state, {.forcedRefresh = true, .allPagesGroup = static_cast<int>(state.range(0))});
}

BENCHMARK(BM_TickNothingNew)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickOneControlMoved)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickSevenControlsMoved)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickOneMovedAfter10000ConsoleLines)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickForcedRefresh)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesNothingNew)->Arg(1)->Arg(2)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesOneControlMoved)->Arg(1)->Arg(2)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesForcedRefresh)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
