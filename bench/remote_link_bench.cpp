// The remote-station link: from a write to a mirrored integer dataref to
// the record received by a station on 127.0.0.1, beside the same write
// without the mirror and a bare datagram over the same loopback path.

#include "simhost/Simulator.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/remote/RemoteSim.h"
#include "simplugin/remote/UDPSocket.h"
#include "testing/FakeStation.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using axo::testing::FakeStation;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void reportLatencies(benchmark::State& state, const std::vector<double>& latenciesUs) {
    state.counters["median_us"] = percentile(latenciesUs, 0.5);
    state.counters["p99_us"] = percentile(latenciesUs, 0.99);
}

// A write of the plug-in's own integer dataref, mirrored to the station, up
// to the station's thread handing over the record.
void BM_MirroredWriteToStation(benchmark::State& state) {
    simhost::simulator().reset();
    simhost::simulator().datarefs.addInt("sim/bench/int", 0);
    FakeStation station;
    const uint16_t linkPort = FakeStation::freePort();
    station.answerTo(linkPort);
    axo::RemoteSimDataInt control;
    if (control.Connect("127.0.0.1", station.port(), linkPort) != axo::REMOTE_SIM_DATA_SUCCESS) std::abort();
    std::vector<double> latenciesUs;
    {
        axo::SimDataInt data;
        if (data.Create("sim/bench/int", 3) != 1 || !station.nextDatagram()) std::abort();
        int32_t value = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            data.setInt(++value);
            if (!station.nextDatagram()) std::abort();
            const std::chrono::duration<double> took = Clock::now() - start;
            state.SetIterationTime(took.count());
            latenciesUs.push_back(took.count() * 1e6);
        }
    }
    control.Disconnect();
    reportLatencies(state, latenciesUs);
}
BENCHMARK(BM_MirroredWriteToStation)->UseManualTime();

// The same write without the remote bit: what the mirror adds to it.
void BM_LocalWrite(benchmark::State& state) {
    simhost::simulator().reset();
    simhost::simulator().datarefs.addInt("sim/bench/int", 0);
    axo::SimDataInt data;
    if (data.Create("sim/bench/int", 1) != 1) std::abort();
    int32_t value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(data.setInt(++value));
}
BENCHMARK(BM_LocalWrite);

// A bare 232-byte datagram from a socket to the same station: the loopback
// path and the station's hand-over alone.
void BM_BareDatagramToStation(benchmark::State& state) {
    FakeStation station;
    axo::UDPSocket socket;
    if (socket.Open("127.0.0.1", station.port()) != axo::UDPSocket::kSuccess) std::abort();
    const std::vector<uint8_t> record(232, 0x4b);
    std::vector<double> latenciesUs;
    for (auto _ : state) {
        const auto start = Clock::now();
        socket.send(record.data(), static_cast<int32_t>(record.size()));
        if (!station.nextDatagram()) std::abort();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        latenciesUs.push_back(took.count() * 1e6);
    }
    reportLatencies(state, latenciesUs);
}
BENCHMARK(BM_BareDatagramToStation)->UseManualTime();

}  // namespace
