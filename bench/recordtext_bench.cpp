// The cost of rendering one record as hex text and a line, per kind of
// record, and of one joystick line of the family's layout.

#include "hidcore/text/RecordText.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

namespace {

// Copies the values in order from byte 0, each narrowed to eight bits; the index is not checked,
// so a list must be no longer than `r.bytes`.
axo::InputRecord record(std::initializer_list<int> bytes) {
    axo::InputRecord r;
    std::size_t at = 0;
    for (int byte : bytes) r.bytes[at++] = static_cast<std::uint8_t>(byte);
    return r;
}

// The filters and both strings are made before the loop, so their construction is not timed.
void renderRecord(benchmark::State& state, axo::InputRecord r) {
    const axo::TextFilters filters;
    std::string hex, line;
    for (auto _ : state) {
        benchmark::DoNotOptimize(axo::renderRecord(r, filters, hex, line));
        // Passing the text's pointer makes the compiler treat the characters as used.
        benchmark::DoNotOptimize(line.data());
    }
}
// The capture builds its record when the benchmark function is called, ahead of the timed loop.
BENCHMARK_CAPTURE(renderRecord, analogControl,
                  record({1, 0, 3, 0, 0x10, 0x02, 0, 0, 0, 0x21, 0x00, 0x04, 3, 0, 36, 0}));
BENCHMARK_CAPTURE(renderRecord, digitalControl, record({2, 1, 10, 0, 1, 0, 0, 0, 0, 0x01, 4, 7}));
BENCHMARK_CAPTURE(renderRecord, calibrationDescriptor, record({254, 0, 70, 0, 0, 0xFF, 0xFF, 0xE0, 0xFF, 0xFF}));
BENCHMARK_CAPTURE(renderRecord, firmwareVersion, record({255, 10, 0x01, 0xD0, 2, 1, 5, 'B'}));
BENCHMARK_CAPTURE(renderRecord, supportedReport, record({255, 13, 6, 0, 5, 0, 2, 3, 4}));

void joystickLine(benchmark::State& state) {
    axo::JoystickRecord r;
    // 0x5A is 01011010 in binary, so half the bits of each byte are set.
    r.bytes.fill(0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(axo::joystickText(r, 8, 2, 32));
}
BENCHMARK(joystickLine);

}  // namespace
