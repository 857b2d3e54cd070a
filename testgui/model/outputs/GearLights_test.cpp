/*
 * Runs the gear-light routines against a scripted library and a recording painter. One test walks
 * every leg round its whole cycle, checking the stored word and the painted colour. The other
 * fixes the order of the paints and of the arguments sent.
 */
#include "testgui/model/outputs/GearLights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputTestContext.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;

// A fresh state holds 0, so the first step expects the second cycle entry, 512 for leg 1, and the
// sixth step proves the return to 0.
TEST(GearLights, EachLegCyclesThroughItsSixValuesAndColours) {
    struct Step {
        std::uint16_t word;
        ColourRef colour;
    };
    struct Case {
        void (*cycle)(OutputContext&);
        std::uint16_t OutputState::*word;
        int controlId;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {cycleGearLeg1, &OutputState::gearLightsLeg1, 1067,
         {{512, red}, {2, red}, {515, orange}, {256, green}, {1, green}, {0, offGrey}}},
        {cycleGearLeg2, &OutputState::gearLightsLeg2, 1083,
         {{2048, red}, {8, red}, {2060, orange}, {1024, green}, {4, green}, {0, offGrey}}},
        {cycleGearLeg3, &OutputState::gearLightsLeg3, 1084,
         {{8192, red}, {32, red}, {8240, orange}, {4096, green}, {16, green}, {0, offGrey}}},
    };
    for (const Case& each : cases) {
        // A new context for each leg keeps the words and paints of one case out of the next.
        OutputTestContext test;
        for (const Step& step : each.steps) {
            each.cycle(test.context);
            EXPECT_EQ(test.state.*each.word, step.word);
            // Every cycle call paints all three legs, so only the last paint on this leg's own
            // control is compared.
            EXPECT_EQ(test.painter.lastOn(each.controlId), RecordingPainter::paint(each.controlId, step.colour, ""));
        }
        // A value outside the cycle goes to the first red one.
        test.state.*each.word = 4 * 4096;
        // 4 * 4096 = 16384 is in no leg's cycle, so the same value serves all three cases.
        each.cycle(test.context);
        EXPECT_EQ(test.state.*each.word, each.steps[0].word);
    }
}

TEST(GearLights, ShowPaintsThreeLegsThenSendsLegsTwoThreeOne) {
    OutputTestContext test;
    test.state.gearLightsLeg1 = 515;
    test.state.gearLightsLeg2 = 4;
    test.state.gearLightsLeg3 = 7;  // no colour of its own
    showGearLights(test.context);
    EXPECT_EQ(test.painter.lines, (std::vector<std::string>{RecordingPainter::paint(1067, orange, ""),
                                                            RecordingPainter::paint(1083, green, ""),
                                                            RecordingPainter::paint(1084, offGrey, "")}));
    // The 7 is sent unchanged although it has no colour, and leg 1's 515 comes last.
    EXPECT_EQ(test.library.calls(), (Calls{"SetLandingGearIndicators(4, 7, 515)"}));
}

}  // namespace
}  // namespace axo::testgui
