#pragma once
// What the avionics blocks read beside the pass's own reads: knobs, the
// audio panel's buttons on either selector, the Baron bindings by table row
// (rows found at compile time, for the blocks' tables), and the loop state
// they share with the other families.

#include "aircraftprofile/bindings/BaronBindingTable.h"
#include "aircraftprofile/loop/pass/PassReads.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace axo {
class SimCommand;
class SimData;
}  // namespace axo

namespace axo::plovane {

// The row of a Baron binding; a name outside the table does not build.
consteval std::size_t baronRow(std::string_view name) {
    const std::size_t row = catalogueRowIn(kBaronBindingTable, name);
    if (row >= std::size(kBaronBindingTable)) throw "not a Baron binding";
    return row;
}
SimData& dataAt(PlovanePass& pass, std::size_t row);
SimCommand& commandAt(PlovanePass& pass, std::size_t row);

struct Knob {
    int result = kAbsent;
    std::int32_t count1 = 0, count2 = 0;
    std::int32_t steps = 0;  // count1 + 5 x count2, bounded
    bool present() const { return result != kAbsent; }
    bool changed() const { return result == kChanged; }
};
Knob knobOn(PlovanePass& pass, std::uint8_t selector, std::uint16_t item);

// A press of the button on selector 0 or 1 (getButtonChangeEitherSelector).
bool buttonOnEither(PlovanePass& pass, std::uint16_t item);

std::uint32_t& audioStatus(PlovanePass& pass);
std::uint32_t& audioMemory(PlovanePass& pass);
RadioSpacing radioSpacing(PlovanePass& pass);
int drawRandom(PlovanePass& pass);  // 0 .. 32767
std::int32_t simulatorVersion(PlovanePass& pass);
std::int32_t autopilotOwner(PlovanePass& pass);
std::int32_t& autopilotMode(PlovanePass& pass);
bool hasFlightDirector(PlovanePass& pass);
bool cwsActive(PlovanePass& pass);
std::int32_t cwsPassCount(PlovanePass& pass);
// The attitude knob works ("Non-FD Aircraft", or no flight director).
bool attitudeKnobActive(PlovanePass& pass);
// The airspeed knob calibrates the true airspeed ring.
bool airspeedKnobCalibrates(PlovanePass& pass);
bool garminAutopilot(PlovanePass& pass);
void stopRefreshing(PlovanePass& pass);
// The landing-gear words last sent, sent again after a lamp test.
void resendGearWords(PlovanePass& pass);
// One step of the shared autopilot self-test.
std::int32_t autopilotTestStep(PlovanePass& pass, std::int32_t state);

}  // namespace axo::plovane
