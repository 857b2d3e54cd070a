// The throttle-quadrant pass that runs on every flight-loop pass: six levers
// driving eight engines through the test simulator's datarefs, with every
// lever moved each pass, and an idle pass (nothing moved) beside it.

#include "simhost/Simulator.h"
#include "simplugin/levers/EngineLevers.h"
#include "testing/FakeAnalogControls.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace axo;
using namespace axo::lever_datarefs;

// Resets the simulator before the quadrant binds and after its bindings
// (published ones unregister themselves) are gone.
struct FreshSimulator {
    FreshSimulator() { simhost::simulator().reset(); }
    ~FreshSimulator() { simhost::simulator().reset(); }
};

// The reset lives in a base class because a base is constructed before the members and destroyed
// after them; held as the last member, it would run while the bindings still exist.
struct Quadrant : FreshSimulator {
    Quadrant() {
        simhost::Simulator& sim = simhost::simulator();
        for (const char* name : {kThrottleRatio, kPropSpeed, kMixtureRatio, kCarbHeatRatio})
            sim.datarefs.addFloatArray(name, std::vector<float>(8, 0.0f));
        sim.datarefs.addIntArray(kPropMode, std::vector<int>(8, 1));
        for (const char* name : kControls) sim.datarefs.addFloat(name, 0.0f);
        sim.datarefs.addFloat(kMinimumGovernor, 50.0f);
        sim.datarefs.addFloat(kRedline, 250.0f);
        throttle.Create(kThrottleRatio, kBindLocal);
        propMode.Create(kPropMode, kBindLocal);
        propSpeed.Create(kPropSpeed, kBindLocal);
        mixture.Create(kMixtureRatio, kBindLocal);
        carbHeat.Create(kCarbHeatRatio, kBindLocal);
        for (std::size_t c = 0; c < kControls.size(); ++c) controls[c].Create(kControls[c], kBindLocal);
        // This name is not among the datarefs added above: the quadrant publishes it itself, so it
        // has to be gone before the final reset.
        throttleCopy.Make(kThrottleCopy, 0, kBindLocal);
        minimumGovernor.Create(kMinimumGovernor, kBindLocal);
        redline.Create(kRedline, kBindLocal);
        // The turboprop twin: left and right throttles, props and mixtures.
        const int layout[] = {51, 52, 53, 54, 55, 56};
        // Position 0 takes the aircraft type and the levers start at 1, hence p - 1 into the
        // layout: position 1 gets 51, position 6 gets 56. The layout needs an entry for each lever
        // position.
        assignment.setFunction(0, kAircraftTurboprop);
        for (int p = 1; p <= kLeverPositions; ++p) assignment.setFunction(p, layout[p - 1]);
        assignment.updateLeverMasks(8);
        for (int s = 0; s < kLeverPositions; ++s) analog.calibrate(s, 0, 1023, 300);
        EngineLeverBindings b{&throttle, &propMode, &propSpeed, &mixture, {}, &carbHeat,
                              &throttleCopy, &minimumGovernor, &redline};
        // Fills the member left as {} above. The bindings are addresses of this object's own
        // members, so a Quadrant must stay where it was built.
        for (std::size_t c = 0; c < kControls.size(); ++c) b.controls[c] = &controls[c];
        levers = std::make_unique<EngineLevers>(analog, assignment, b, nullptr);
        // One pass during setup keeps the first update out of the timed loop.
        levers->updateEngineLevers(1);
    }
    SimDataFloatArray throttle, propSpeed, mixture, carbHeat;
    SimDataIntArray propMode;
    std::array<SimDataFloat, kLeverControls> controls;
    SimDataFloat throttleCopy, minimumGovernor, redline;
    testing::FakeAnalogControls analog;
    LeverAssignment assignment;
    // Declared last so that it is destroyed first, before the controls, assignment and bindings it
    // was given.
    std::unique_ptr<EngineLevers> levers;
};

void BM_PassSixLeversMoved(benchmark::State& state) {
    Quadrant quadrant;
    std::uint16_t value = 400;
    for (auto _ : state) {
        // Alternates 900, 400, 900 and so on, both inside the calibrated 0 to 1023, so no pass
        // repeats the previous position. The moves themselves are timed too.
        value = value == 400 ? 900 : 400;
        for (int s = 0; s < kLeverPositions; ++s) quadrant.analog.move(s, value);
        quadrant.levers->updateEngineLevers(0);
    }
}
BENCHMARK(BM_PassSixLeversMoved)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PassNothingMoved(benchmark::State& state) {
    Quadrant quadrant;
    for (auto _ : state) quadrant.levers->updateEngineLevers(0);
}
BENCHMARK(BM_PassNothingMoved)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
