/*
 * Answers the input poll with invented readings, so that its paints can be collected without a
 * device. Each getter asks the presence predicate first: an absent input gives 0, a present one
 * gives 2 and values derived from the current position. runProbePasses sets the positions 0 to 7
 * in turn and runs a new poll at each.
 */
#include "testgui/model/poll/PollProbe.h"

#include <algorithm>
#include <chrono>

#include "hidcore/names/ItemClass.h"
#include "testgui/model/poll/InputPoll.h"

namespace axo::testgui {

namespace {

// The analog values the probe's positions stand for, within its limits.
constexpr int kAnalogStep = 40;
// The positions 0, 1 and 2 give the analog values 0, 40 and 80: one below the band of 10 to 90 and
// two inside it, all within this maximum.
constexpr std::uint16_t kAnalogMaximum = 100;
constexpr std::uint16_t kBandLow = 10;
constexpr std::uint16_t kBandHigh = 90;

}  // namespace

// Positions 2 to 7 all become 2 here, so the later passes repeat the same reading for encoders,
// breakers and analog controls.
int ProbeVormel::otherPosition() const { return std::min(position_, kOtherPositions - 1); }

bool ProbeVormel::answers(std::uint8_t itemClass, std::uint16_t item, std::uint8_t selector) const {
    return present_(PolledInput{itemClass, item, selector});
}

int ProbeVormel::GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) {
    if (!answers(CLASS_DIGITAL_CONTROL, item, selector)) return 0;
    presses = static_cast<std::uint8_t>(position_);
    return 2;
}

int ProbeVormel::GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& state) {
    if (!answers(CLASS_DIGITAL_CONTROL, item, selector)) return 0;
    state = static_cast<std::uint8_t>(position_);
    return 2;
}

int ProbeVormel::GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                                  std::uint8_t& row, std::uint8_t& column) {
    // Row and column 0 lie outside the key grid, so a grid key paints on its own control.
    row = column = 0;
    return GetDigitalControlAsASwitch(selector, item, state);
}

int ProbeVormel::GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                                std::uint8_t& extra) {
    extra = static_cast<std::uint8_t>(position_);
    return GetDigitalControlAsASwitch(selector, item, state);
}

int ProbeVormel::GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) {
    if (!answers(CLASS_ENCODER, item, selector)) return 0;
    countA = countB = otherPosition();
    return 2;
}

int ProbeVormel::GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                         std::uint8_t& row, std::uint8_t& column) {
    if (!answers(CLASS_CIRCUIT_BREAKER, item, selector)) return 0;
    state = static_cast<std::uint8_t>(otherPosition());
    row = column = 0;
    return 2;
}

int ProbeVormel::GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                  std::uint16_t& kind, std::uint16_t& minimum, std::uint16_t& maximum,
                                  std::uint16_t& bandLow, std::uint16_t& bandHigh) {
    if (!answers(CLASS_ANALOG_CONTROL, item, selector)) return 0;
    value = static_cast<std::uint16_t>(otherPosition() * kAnalogStep);
    kind = 0;
    minimum = 0;
    maximum = kAnalogMaximum;
    bandLow = kBandLow;
    bandHigh = kBandHigh;
    return 2;
}

void runProbePasses(ProbeVormel& library, PollPainter& painter) {
    NoPolledItems items;
    for (int position = 0; position < ProbeVormel::kSwitchPositions; ++position) {
        library.setPosition(position);
        // The poll gets an empty pause function so that no pass waits.
        InputPoll poll(library, painter, items, [](std::chrono::milliseconds) {});
        poll.pollInputs();
        // Drops the calls this pass made on the library so that they do not pile up over the eight
        // passes.
        library.clearCalls();
    }
}

}  // namespace axo::testgui
