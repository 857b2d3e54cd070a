#pragma once
// The counters of a benchmark that collects one time per pass: median,
// p99 and maximum in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace axo::bench {

inline void reportPassTimes(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

}  // namespace axo::bench
