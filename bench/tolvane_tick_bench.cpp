// One tick of Tolvane's main dialog as the program builds it: the item
// model's routines (the input poll runs), libVormel.so serving its own demo
// cockpit (AXO_HID=emulated), the device pages the program opens for it, on
// real widgets under the offscreen platform. Controls are moved on the
// library's panels through the demo cockpit's host hook, so the library
// reads them as it reads a user's hands. Cases: nothing new, 1 and 7 controls
// moved before the tick, 1 moved after 10,000 lines of answers were offered
// to the protocol console's responses list (its help, 25 lines a time), and a
// forced refresh (every input repainted); then
// nothing new, 1 moved and a forced refresh with every page of AXO_DEMO=all
// open, its
// first and its second group (the all-pages panels are swapped in through
// the cockpit's hook, so both run beside the fourteen panels in one run).
// Two cases follow the program while it runs: the 36 panels of AXO_DEMO=all's
// first group plugged in beside the fourteen (every tick timed until their
// pages stand, the longest counts; how many of them the program took), and ticks that add 40 and 150 lines to a
// full console (the panels' records after a full report of each: three lines
// per device and tick, fourteen and fifty devices), the console's page shown,
// at the program's 10 ms pace.
// The 10 ms pace holds while a tick stays well below 10 ms.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/PassTimes.h"
#include "democockpit/DemoCockpit.h"
#include "democockpit/DemoCockpitControl.h"
#include "hidcore/names/ItemClass.h"
#include "platform/gui/qt/OffscreenToolkit.h"
#include "platform/gui/qt/QtWindow.h"
#include "platform/version/OwnFile.h"
#include "testgui/model/library/LinkedVormel.h"
#include "testgui/shell/console/CTestConsoleDlg.h"
#include "testgui/shell/main/CMainAXODlg.h"
#include "testgui/shell/main/ItemModelRoutines.h"
#include "testgui/shell/main/MainDialogSpec.h"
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
    // The start's reports answer on their lanes: its pages (the console's among them) come a few ticks later.
    for (int ticks = 0; (dialog.startUnderWay() || dialog.hotPlugUnderWay()) && ticks < 5000; ++ticks) {
        dialog.OnTimer(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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

// One tick as the event loop would run it, in microseconds.
double timedTick(testgui::CMainAXODlg& dialog) {
    const auto start = Clock::now();
    dialog.OnTimer(0);
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Ticks at about the program's pace until the pages have stood still for
// 300 ticks (over half a second); the ticks' times are added. When the
// pages last changed.
// With `cpuMicros`, each tick's own processor time on the GUI thread too.
Clock::time_point tickUntilSettled(testgui::CMainAXODlg& dialog, std::vector<double>& micros,
                                   std::vector<double>* cpuMicros = nullptr) {
    std::size_t pages = dialog.dialogMgr().pages().size();
    Clock::time_point changed = Clock::now();
    for (int still = 0, ticks = 0; still < 300 && ticks < 20000; ++ticks) {
        const double cpuBefore = axo::bench::threadCpuMicros();
        micros.push_back(timedTick(dialog));
        if (cpuMicros) cpuMicros->push_back(axo::bench::threadCpuMicros() - cpuBefore);
        const std::size_t now = dialog.dialogMgr().pages().size();
        still = now == pages ? still + 1 : 0;
        if (now != pages) changed = Clock::now();
        pages = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return changed;
}

// The dialog on the cockpit's own panels, the pacer stopped (the benchmark ticks), start-up drained.
struct RunningDialog {
    explicit RunningDialog(int allPagesGroup) {
        libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, allPagesGroup);
        dialog.start();
        dialog.pacer().stop();
        drainStartup(dialog);
        QCoreApplication::processEvents();
    }
    ~RunningDialog() {
        dialog.OnCancel();
        libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, 0);
    }
    testing::TempAxoDir axo;
    testgui::LinkedVormel library;
    testgui::ItemModelRoutines routines;
    testgui::CMainAXODlg dialog{gui::offscreenToolkit(), library, routines, {version::ownExecutable(), {}}};
};

// Each iteration plugs the first group of all-pages panels in (36 beside the
// fourteen) and ticks until their pages stand, then unplugs them again.
void BM_TickPanelsArriving(benchmark::State& state) {
    if (!libraryCockpit) return state.SkipWithError("libVormel.so has no demo cockpit (AXO_HID must be emulated)");
    RunningDialog running(0);
    std::vector<double> micros, cpuMicros;
    double longest = 0;
    double longestCpu = 0;
    double settled = 0;
    int plugged = 0;
    int taken = 0;
    const int before = running.library.GetDeviceCount();
    for (auto _ : state) {
        micros.clear();
        cpuMicros.clear();
        const auto start = Clock::now();
        plugged = libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, 1);
        settled += std::chrono::duration<double, std::milli>(
                       tickUntilSettled(running.dialog, micros, &cpuMicros) - start)
                       .count();
        longest = std::max(longest, *std::max_element(micros.begin(), micros.end()));
        longestCpu = std::max(longestCpu, *std::max_element(cpuMicros.begin(), cpuMicros.end()));
        state.PauseTiming();
        taken = running.library.GetDeviceCount() - before;
        std::vector<double> removals;
        libraryCockpit->plugAllPagesGroup(libraryCockpit->cockpit, 0);
        tickUntilSettled(running.dialog, removals);
        state.ResumeTiming();
    }
    state.counters["plugged"] = plugged;
    state.counters["taken"] = taken;  // of those plugged, the panels the program opened
    state.counters["longest_tick_us"] = longest;
    // The most processor time one tick took on the GUI thread: a longest tick
    // far above it was preempted by the other load on its cores.
    state.counters["longest_tick_cpu_us"] = longestCpu;
    state.counters["pages_done_ms"] = settled / static_cast<double>(state.iterations());
    report(state, micros);
}

// Ticks on a full data list that each add at least `lines` lines (the
// panels' records after a full report of every device); the other ticks are
// not counted.
void consoleLinesTick(benchmark::State& state, int allPagesGroup, int lines) {
    if (!libraryCockpit) return state.SkipWithError("libVormel.so has no demo cockpit (AXO_HID must be emulated)");
    RunningDialog running(allPagesGroup);
    testgui::CTestConsoleDlg* console = running.dialog.dialogMgr().consolePage();
    auto* list = console ? dynamic_cast<QListWidget*>(dynamic_cast<gui::QtWindow&>(*console->window())
                                                          .controlWidget(testgui::IDC_CONSOLE_DATA))
                         : nullptr;
    if (!list) return state.SkipWithError("no protocol console");
    // Shown, as the user watches it: a hidden list lays nothing out.
    auto& main = dynamic_cast<gui::QtWindow&>(*running.dialog.window());
    main.show();
    main.widget()->resize(1100, 720);
    main.setCurrentTab(testgui::IDC_TABS, console->getTabIndex());
    running.dialog.dialogMgr().onTabChange();
    QCoreApplication::processEvents();
    for (int line = 0; line < testgui::CTestConsoleDlg::kMaxListLines; ++line) {
        console->addListLine(testgui::IDC_CONSOLE_DATA, "an older line", 0);
    }
    int added = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted,
                     [&added](const QModelIndex&, int first, int last) { added += last - first + 1; });
    const auto askFullReports = [&] {
        for (int index = 0; index < testgui::kDeviceSlots; ++index) {
            if (running.library.GetPid(index) != -1) running.library.GetFullReportFromDevice(index);
        }
    };
    std::vector<double> micros, cpuMicros;
    std::vector<double> addedPerTick;
    // The program's own pace: a tick every 10 ms, the event loop idle between.
    auto nextTick = Clock::now();
    for (auto _ : state) {
        for (int tries = 0; tries < 100; ++tries) {
            state.PauseTiming();
            nextTick += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(nextTick);
            state.ResumeTiming();
            added = 0;
            const double cpuBefore = axo::bench::threadCpuMicros();
            const double micro = timedTick(running.dialog);
            if (added >= lines) {
                micros.push_back(micro);
                cpuMicros.push_back(axo::bench::threadCpuMicros() - cpuBefore);
                addedPerTick.push_back(added);
                break;
            }
            state.PauseTiming();
            askFullReports();  // the last reports' records are taken: more
            state.ResumeTiming();
        }
    }
    std::sort(addedPerTick.begin(), addedPerTick.end());
    if (!addedPerTick.empty()) state.counters["lines"] = addedPerTick[addedPerTick.size() / 2];
    report(state, micros);
    // The GUI thread's own processor time per tick: a tick far above it was preempted.
    axo::bench::reportPassTimes(state, cpuMicros, "cpu_");
}

void BM_TickAdds40LinesToAFullConsole(benchmark::State& state) { consoleLinesTick(state, 0, 40); }
void BM_TickAdds150LinesToAFullConsole(benchmark::State& state) { consoleLinesTick(state, 1, 150); }

void BM_TickNothingNew(benchmark::State& state) { tick(state, {}); }
void BM_TickOneControlMoved(benchmark::State& state) { tick(state, {.moved = 1}); }
void BM_TickSevenControlsMoved(benchmark::State& state) { tick(state, {.moved = 7}); }
void BM_TickOneMovedAfter10000ConsoleResponses(benchmark::State& state) { tick(state, {.moved = 1, .consoleLines = 10000}); }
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
BENCHMARK(BM_TickOneMovedAfter10000ConsoleResponses)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickForcedRefresh)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesNothingNew)->Arg(1)->Arg(2)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesOneControlMoved)->Arg(1)->Arg(2)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllPagesForcedRefresh)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickPanelsArriving)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickAdds40LinesToAFullConsole)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAdds150LinesToAFullConsole)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
