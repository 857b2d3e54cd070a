// HidDevice on emulated devices: input latency, record throughput and the
// CPU time of idle open devices, beside a baseline of threads that wake
// every 10 ms as the device threads once did.

#include "hidcore/device/HidDevice.h"
#include "platform/hid/EmulatedBackend.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct OpenDevice {
    std::shared_ptr<axo::hid::EmulatedBackend> backend = std::make_shared<axo::hid::EmulatedBackend>();
    std::shared_ptr<axo::hid::EmulatedDevice> emulated;
    axo::DevicePathTable paths;
    axo::HidDevice device;

    OpenDevice() {
        axo::hid::installBackend(backend);
        axo::hid::EmulatedDeviceSpec spec;
        spec.productId = 0xD001;
        emulated = backend->addDevice(spec);
        if (device.open(0x0689, spec.productId, paths, 1) != 0) std::abort();
    }
    ~OpenDevice() { axo::hid::installBackend(nullptr); }
};

std::vector<std::uint8_t> itemReport(std::uint32_t number) {
    std::vector<std::uint8_t> report(1 + axo::kInputRecordSize, 0);
    report[0] = axo::kItemReportId;
    for (int i = 0; i < 4; ++i) report[1 + i] = static_cast<std::uint8_t>(number >> (8 * i));
    return report;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// From an injected input report to its record returned by popInputRecord.
void BM_InputReportToPoppedRecord(benchmark::State& state) {
    OpenDevice open;
    std::uint8_t record[axo::kInputRecordSize];
    std::vector<double> latenciesUs;
    std::uint32_t number = 0;
    for (auto _ : state) {
        const auto report = itemReport(++number);
        const auto start = Clock::now();
        open.emulated->injectInput(report);
        while (open.device.popInputRecord(record) != 0) {
        }
        latenciesUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["median_us"] = percentile(latenciesUs, 0.5);
    state.counters["p99_us"] = percentile(latenciesUs, 0.99);
}
BENCHMARK(BM_InputReportToPoppedRecord)->Iterations(20000)->UseRealTime();

// Records per second through one device: a producer injects without pause,
// the benchmark pops.
void BM_RecordThroughput(benchmark::State& state) {
    OpenDevice open;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (std::uint32_t number = 0; !done; ++number) open.emulated->injectInput(itemReport(number));
    });
    std::uint8_t record[axo::kInputRecordSize];
    for (auto _ : state) {
        while (open.device.popInputRecord(record) != 0) {
        }
    }
    done = true;
    producer.join();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecordThroughput)->Iterations(500000)->UseRealTime();

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Open, idle devices: `count` emulated devices, each opened by a HidDevice.
struct IdleDevices {
    std::shared_ptr<axo::hid::EmulatedBackend> backend = std::make_shared<axo::hid::EmulatedBackend>();
    std::vector<std::shared_ptr<axo::hid::EmulatedDevice>> emulated;
    axo::DevicePathTable paths;
    std::vector<std::unique_ptr<axo::HidDevice>> devices;

    explicit IdleDevices(int count) {
        axo::hid::installBackend(backend);
        axo::hid::EmulatedDeviceSpec spec;
        spec.productId = 0xD001;
        for (int i = 0; i < count; ++i) {
            emulated.push_back(backend->addDevice(spec));
            devices.push_back(std::make_unique<axo::HidDevice>());
            if (devices.back()->open(0x0689, spec.productId, paths, i + 1) != 0) std::abort();
        }
    }
    ~IdleDevices() {
        devices.clear();
        axo::hid::installBackend(nullptr);
    }
};

// The process's CPU time per second of idle, as milliseconds and as a share
// of one core.
template <typename Setup>
void measureIdle(benchmark::State& state, Setup& setup) {
    benchmark::DoNotOptimize(&setup);
    double cpuMs = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpuMs += (processCpuSeconds() - before) * 1000;
    }
    const double perSecond = cpuMs / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_s"] = perSecond;
    state.counters["core_percent"] = perSecond / 10;
}

// CPU time that `range(0)` open, idle devices (their readers and writers)
// use in one second.
void BM_IdleDeviceCpuPerSecond(benchmark::State& state) {
    IdleDevices idle(static_cast<int>(state.range(0)));
    measureIdle(state, idle);
}
BENCHMARK(BM_IdleDeviceCpuPerSecond)->Arg(1)->Arg(32)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: the same open handles served as the device threads once
// did, each reader in a timed read of 10 ms and each writer in a timed wait
// of 10 ms, both looking at their stop flag between steps.
struct SteppedThreads {
    static constexpr std::chrono::milliseconds kStep{10};
    std::shared_ptr<axo::hid::EmulatedBackend> backend = std::make_shared<axo::hid::EmulatedBackend>();
    std::vector<std::shared_ptr<axo::hid::EmulatedDevice>> emulated;
    std::vector<std::unique_ptr<axo::hid::Handle>> handles;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;

    explicit SteppedThreads(int count) {
        axo::hid::EmulatedDeviceSpec spec;
        spec.productId = 0xD001;
        for (int i = 0; i < count; ++i) {
            emulated.push_back(backend->addDevice(spec));
            handles.push_back(backend->open(emulated.back()->path()).handle);
            axo::hid::Handle* handle = handles.back().get();
            threads.emplace_back([this, handle] {
                std::vector<std::uint8_t> buffer(64);
                while (!stop) handle->read(buffer, kStep);
            });
            threads.emplace_back([this] {
                axo::AXOEvent queued;
                queued.init(0);
                while (!stop) queued.wait(static_cast<int>(kStep.count()));
            });
        }
    }
    ~SteppedThreads() {
        stop = true;
        for (std::thread& thread : threads) thread.join();
    }
};

void BM_IdleSteppedBaselineCpuPerSecond(benchmark::State& state) {
    SteppedThreads idle(static_cast<int>(state.range(0)));
    measureIdle(state, idle);
}
BENCHMARK(BM_IdleSteppedBaselineCpuPerSecond)
    ->Arg(1)
    ->Arg(32)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
