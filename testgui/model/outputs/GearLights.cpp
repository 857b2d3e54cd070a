/*
 * Keeps one light word per landing-gear leg in step with its control colour and with the devices.
 * A cycle routine replaces its leg's word in the shared state with the next one from that leg's
 * table row. It then repaints all three legs and sends all three words, so screen and devices
 * follow the same state.
 */
#include "testgui/model/outputs/GearLights.h"

#include <array>
#include <cstdint>

#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

// The legs use separate bits. Orange is both red values plus the lower green one, as 512 + 2 + 1 =
// 515 for leg 1.
struct GearLeg {
    std::uint16_t OutputState::*word;
    int controlId;
    std::array<std::uint16_t, 2> green;
    std::array<std::uint16_t, 2> red;
    std::uint16_t orange;
    std::array<std::uint16_t, 6> cycle;  // each value moves on to the next, the last back to 0
};

constexpr GearLeg legs[] = {
    {&OutputState::gearLightsLeg1, 1067, {1, 256}, {2, 512}, 515, {0, 512, 2, 515, 256, 1}},
    {&OutputState::gearLightsLeg2, 1083, {4, 1024}, {8, 2048}, 2060, {0, 2048, 8, 2060, 1024, 4}},
    {&OutputState::gearLightsLeg3, 1084, {16, 4096}, {32, 8192}, 8240, {0, 8192, 32, 8240, 4096, 16}},
};

// Compares whole words, not bits, so 3 on leg 1 is off-grey although it combines a green and a red
// value.
ColourRef colourOf(const GearLeg& leg, std::uint16_t word) {
    auto among = [word](const std::array<std::uint16_t, 2>& values) { return word == values[0] || word == values[1]; };
    if (among(leg.green)) return green;
    if (among(leg.red)) return red;
    if (word == leg.orange) return orange;
    return offGrey;
}

std::uint16_t nextOf(const GearLeg& leg, std::uint16_t word) {
    for (std::size_t at = 0; at < leg.cycle.size(); ++at) {
        // The modulo closes the ring: leg 1's word 1 sits at index 5, and 6 % 6 = 0 leads back to
        // 0.
        if (leg.cycle[at] == word) return leg.cycle[(at + 1) % leg.cycle.size()];
    }
    return leg.cycle[1];
}

void cycleLeg(OutputContext& context, const GearLeg& leg) {
    std::uint16_t& word = context.state.*leg.word;
    // Stored through the reference first, because showGearLights reads the word back from the
    // state.
    word = nextOf(leg, word);
    showGearLights(context);
}

}  // namespace

int sendGearLights(OutputContext& context) {
    const OutputState& state = context.state;
    // The call takes the legs in the order 2, 3, 1.
    return context.library.SetLandingGearIndicators(state.gearLightsLeg2, state.gearLightsLeg3, state.gearLightsLeg1);
}

void showGearLights(OutputContext& context) {
    for (const GearLeg& leg : legs) {
        context.manager.setControlColorText(leg.controlId, colourOf(leg, context.state.*leg.word), "");
    }
    sendGearLights(context);
}

void cycleGearLeg1(OutputContext& context) { cycleLeg(context, legs[0]); }
void cycleGearLeg2(OutputContext& context) { cycleLeg(context, legs[1]); }
void cycleGearLeg3(OutputContext& context) { cycleLeg(context, legs[2]); }

}  // namespace axo::testgui
