// The calibration manager's handling of a device's item list: 16 analog
// descriptors of 255 items each, as a device may answer, handled as its
// report thread handles them (one record after another). A whole list must
// take well under 10 ms.

#include "calibration/CalibrationMgr.h"
#include "democockpit/PanelCalibrationAnswers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void listOfSixteenFullDescriptors(benchmark::State& state) {
    std::vector<axo::InputRecord> records;
    for (int k = 0; k < 16; ++k) {
        records.push_back(axo::demo::analogDescriptor(static_cast<std::uint16_t>(axo::CALIBRATE_ELEV_TRIM + k), 255,
                                                      axo::CALIBRATE_TYPE_MULTIPLE, 3));
    }
    for (auto _ : state) {
        axo::CalibrationMgr manager;
        for (const axo::InputRecord& record : records) manager.dispatchReport(record);
        benchmark::DoNotOptimize(manager.listedItems());
    }
}
BENCHMARK(listOfSixteenFullDescriptors)->Unit(benchmark::kMillisecond);

}  // namespace
