// The item model on emulated panels: latency from a record written by a
// panel to its change returned by the change reader, decoding throughput,
// the polling thread's CPU time while idle, a sustained load of eight busy
// devices, how long a pass waits for the model's lock while every panel is
// pinged, and a removal's scan of the shared switches' positions.

#include "hidcore/model/ItemDecoder.h"
#include "hidcore/model/VormelDevices.h"
#include "testing/EmulatedPanel.h"
#include "testing/TempAxoDir.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using axo::ChangeEntry;
using axo::InputRecord;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

double microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

InputRecord encoderStep(std::uint16_t item) { return axo::pack(axo::EncoderRecord{.item = item, .count = 1}); }

// Learns which thread is the polling thread from the first record it takes.
class ObservedModel : public axo::VormelDevices {
public:
    std::atomic<bool> known{false};
    pthread_t pollingThread{};

    // How long the model's lock took to take, as a pass's first call waits for it.
    Clock::duration timeToTakeTheLock() {
        const auto start = Clock::now();
        axo::AXOLock lock(mutex_);
        return Clock::now() - start;
    }

protected:
    void recordTaken(int slot, const InputRecord& record) override {
        if (!known.load()) {
            pollingThread = pthread_self();
            known.store(true);
        }
        VormelDevices::recordTaken(slot, record);
    }
};

// An item model over `count` emulated panels, polling.
struct PolledPanels {
    axo::testing::TempAxoDir axo;
    axo::testing::EmulatedPanels panels;
    std::vector<axo::testing::EmulatedPanel*> devices;
    std::vector<int> slots;
    ObservedModel model;

    explicit PolledPanels(int count) {
        for (int i = 0; i < count; ++i) {
            axo::testing::PanelSpec spec;
            spec.productId = static_cast<std::uint16_t>(0xD001 + i);
            devices.push_back(&panels.add(spec));
        }
        if (model.open(count + 1) <= 0) std::abort();
        for (auto* device : devices) slots.push_back(model.addDevice(axo::kVormelVendorId, device->productId(), 1));
        if (std::any_of(slots.begin(), slots.end(), [](int slot) { return slot < 0; })) std::abort();
        axo::ChangeQueue::process().clear();
        if (model.Create(-1) != 0) std::abort();
    }

    std::optional<ChangeEntry> takeChange() {
        ChangeEntry entry;
        if (model.getChangedDeviceItem(entry.slot, entry.itemClass, entry.selector, entry.item) != axo::kChanged)
            return std::nullopt;
        return entry;
    }
};

// From a record written by a panel to its change returned by getChangedItem.
// Records are written at spread-out moments of the polling thread's 10-ms
// cycle, as a hand on a control would write them, not right after a pass.
void BM_RecordToChange(benchmark::State& state) {
    PolledPanels polled(1);
    std::vector<double> latenciesUs;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds((++step * 3719) % 10000));
        state.ResumeTiming();
        const auto start = Clock::now();
        polled.devices[0]->sendRecord(encoderStep(1));
        while (!polled.takeChange()) std::this_thread::yield();
        latenciesUs.push_back(microseconds(Clock::now() - start));
    }
    state.counters["median_us"] = percentile(latenciesUs, 0.5);
    state.counters["p99_us"] = percentile(latenciesUs, 0.99);
}
BENCHMARK(BM_RecordToChange)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kBurst = 20000;

// The decoder alone: a burst of 20000 encoder records into the tables.
void BM_DecodeBurst(benchmark::State& state) {
    auto model = std::make_unique<axo::ItemModelState>();
    model->tables.resetStates();
    std::vector<InputRecord> records;
    for (int i = 0; i < kBurst; ++i) records.push_back(encoderStep(static_cast<std::uint16_t>(1 + i % 80)));
    std::int64_t changes = 0;
    for (auto _ : state) {
        for (const InputRecord& record : records) changes += axo::decodeRecord(*model, record, 0, false).change ? 1 : 0;
    }
    state.SetItemsProcessed(changes);
}
BENCHMARK(BM_DecodeBurst)->UseRealTime()->Unit(benchmark::kMillisecond);

// A device removal's share under the item model's mutex: the positions the
// removed device held are forgotten across the whole digital table, with
// 36 devices holding a switch each (a hub that leaves).
void BM_ForgetRemovedDevicePositions(benchmark::State& state) {
    auto model = std::make_unique<axo::ItemModelState>();
    model->tables.resetStates();
    constexpr int kHeldSwitches = 36;
    for (int slot = 0; slot < kHeldSwitches; ++slot)
        axo::decodeRecord(*model, axo::pack(axo::DigitalControlRecord{.item = static_cast<std::uint16_t>(slot), .value = 1}),
                          slot, false);
    for (auto _ : state) model->tables.forgetPositionsOf(kHeldSwitches);  // a slot that holds none: every item is looked at
}
BENCHMARK(BM_ForgetRemovedDevicePositions)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The whole road: a panel writes 20000 records as fast as it can; time until
// the last change entry has been read.
void BM_BurstThroughThePollingThread(benchmark::State& state) {
    PolledPanels polled(1);
    std::int64_t changes = 0;
    for (auto _ : state) {
        std::thread writer([&] {
            for (int i = 0; i < kBurst; ++i)
                polled.devices[0]->sendRecord(encoderStep(static_cast<std::uint16_t>(1 + i % 80)));
        });
        for (int taken = 0; taken < kBurst;) {
            if (polled.takeChange()) ++taken;
            else std::this_thread::yield();
        }
        writer.join();
        changes += kBurst;
    }
    state.SetItemsProcessed(changes);
}
BENCHMARK(BM_BurstThroughThePollingThread)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

double threadCpuMs(pthread_t thread) {
    clockid_t clock{};
    if (pthread_getcpuclockid(thread, &clock) != 0) return 0;
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU time of the polling thread over one second with eight idle devices.
void BM_IdlePollingCpuPerSecond(benchmark::State& state) {
    PolledPanels polled(8);
    polled.devices[0]->sendRecord(encoderStep(1));  // to learn the polling thread
    while (!polled.model.known.load() || !polled.takeChange()) std::this_thread::yield();
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = threadCpuMs(polled.model.pollingThread);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpuMs += threadCpuMs(polled.model.pollingThread) - before;
    }
    state.counters["polling_cpu_ms_per_s"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdlePollingCpuPerSecond)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Eight devices, each writing 1000 records a second for ten seconds; every
// record is a change. A device's changes come out in its records' order, so
// the k-th change of a slot belongs to the k-th record of its device.
void BM_EightBusyDevices(benchmark::State& state) {
    constexpr int kDevices = 8;
    constexpr int kPerDevice = 10000;
    PolledPanels polled(kDevices);
    std::vector<double> latenciesUs;
    std::int64_t dropped = 0;
    for (auto _ : state) {
        std::vector<std::vector<Clock::time_point>> written(kDevices, std::vector<Clock::time_point>(kPerDevice));
        std::vector<std::atomic<int>> writtenCount(kDevices);
        std::vector<std::thread> writers;
        const auto begin = Clock::now() + std::chrono::milliseconds(20);
        for (int d = 0; d < kDevices; ++d) {
            writers.emplace_back([&, d] {
                for (int k = 0; k < kPerDevice; ++k) {
                    std::this_thread::sleep_until(begin + std::chrono::microseconds(1000 * k));
                    written[d][static_cast<std::size_t>(k)] = Clock::now();
                    writtenCount[d].store(k + 1);
                    polled.devices[static_cast<std::size_t>(d)]->sendRecord(encoderStep(static_cast<std::uint16_t>(1 + k % 80)));
                }
            });
        }
        std::vector<int> received(kDevices, 0);
        int total = 0;
        auto lastProgress = Clock::now();
        while (total < kDevices * kPerDevice && Clock::now() - lastProgress < std::chrono::seconds(2)) {
            const auto change = polled.takeChange();
            if (!change) {
                std::this_thread::yield();
                continue;
            }
            const auto now = Clock::now();
            lastProgress = now;
            const auto d = static_cast<std::size_t>(std::find(polled.slots.begin(), polled.slots.end(), change->slot) -
                                                    polled.slots.begin());
            if (d >= kDevices || received[d] >= writtenCount[d].load()) continue;
            latenciesUs.push_back(microseconds(now - written[d][static_cast<std::size_t>(received[d]++)]));
            ++total;
        }
        for (auto& writer : writers) writer.join();
        dropped += kDevices * kPerDevice - total;
    }
    state.counters["records"] = static_cast<double>(latenciesUs.size());
    state.counters["dropped"] = static_cast<double>(dropped);
    state.counters["median_us"] = percentile(latenciesUs, 0.5);
    state.counters["p99_us"] = percentile(latenciesUs, 0.99);
    state.counters["max_us"] = latenciesUs.empty() ? 0 : *std::max_element(latenciesUs.begin(), latenciesUs.end());
}
BENCHMARK(BM_EightBusyDevices)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The calling thread's processors, and a move onto one of them (threads it
// starts from then on inherit it).
cpu_set_t threadProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof set, &set);
    return set;
}
void runOn(const cpu_set_t& set) { pthread_setaffinity_np(pthread_self(), sizeof set, &set); }
cpu_set_t oneProcessor(const cpu_set_t& from, int skip) {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &from) && skip-- == 0) {
            CPU_SET(cpu, &one);
            break;
        }
    return one;
}

// 50 panels pinged every 2 ms for 2 s (the polling thread's ping, made
// often so that passes meet it) while a pass on another processor takes the
// model's lock every 200 us. The ping's thread and every device thread share
// one processor, as they do when the machine is busy: a writer woken while
// the ping holds the lock takes that processor from it, and the pass waits.
// waits_over_100us counts the passes that waited so (0 is the goal); the
// lock held for a ping's 50 sends is some microseconds.
void BM_PassLockWaitDuringPings(benchmark::State& state) {
    constexpr int kPanels = 50;
    const cpu_set_t all = threadProcessors();
    if (CPU_COUNT(&all) < 2) {
        state.SkipWithError("needs two processors");
        return;
    }
    runOn(oneProcessor(all, 0));
    auto polled = std::make_unique<PolledPanels>(kPanels);
    std::vector<double> waitsUs;
    std::int64_t pings = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread pinger([&] {
            while (!done.load()) {
                polled->model.pingDevices();
                ++pings;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::thread pass([&] {
            runOn(oneProcessor(all, 1));
            const auto end = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < end) {
                waitsUs.push_back(microseconds(polled->model.timeToTakeTheLock()));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        pass.join();
        done.store(true);
        pinger.join();
    }
    polled.reset();
    runOn(all);
    state.counters["pings"] = static_cast<double>(pings);
    state.counters["passes"] = static_cast<double>(waitsUs.size());
    state.counters["waits_over_100us"] =
        static_cast<double>(std::count_if(waitsUs.begin(), waitsUs.end(), [](double us) { return us > 100; }));
    state.counters["p99_wait_us"] = percentile(waitsUs, 0.99);
    state.counters["max_wait_us"] = waitsUs.empty() ? 0 : *std::max_element(waitsUs.begin(), waitsUs.end());
}
BENCHMARK(BM_PassLockWaitDuringPings)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
