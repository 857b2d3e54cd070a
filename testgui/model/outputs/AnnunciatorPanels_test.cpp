/*
 * Checks the annunciator and flap routines by setting flags or states in a test context, calling
 * one routine and comparing what the recording painter and the scripted library noted. Painter
 * lines are compared in order where the sequence matters, and by the last line on a control where
 * only its final look does. A new context is built for each layout, state or result tried, so
 * records do not add up between cases.
 */
#include "testgui/model/outputs/AnnunciatorPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputTestContext.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

TEST(LampFlags, AddressedByControlIdThroughTheirMap) {
    OutputState state;
    struct Case {
        // A reference, so that writes through the case land in the state's own flags.
        LampFlags& flags;
        int count, firstId, lastId, strayId;
    };
    // The ids need not ascend within a panel: the second row runs from 2198 to 1985. The stray id
    // belongs to no lamp of its row's panel.
    const Case cases[] = {
        {state.ann737Flags, 9, 1937, 1940, 9},
        {state.b200AnnFlags, 59, 2198, 1985, 1612},
        {state.bell206AnnFlags, 25, 2241, 2267, 2248},
    };
    for (const Case& each : cases) {
        // Setting the last lamp must leave the first one dark, which shows that the two ids do not
        // share a flag. An id without a flag gives a null pointer and still reads as unlit.
        EXPECT_EQ(each.flags.count(), each.count);
        ASSERT_NE(each.flags.flagFor(each.lastId), nullptr);
        *each.flags.flagFor(each.lastId) = 1;
        EXPECT_TRUE(each.flags.isLit(each.lastId));
        EXPECT_FALSE(each.flags.isLit(each.firstId));
        *each.flags.flagFor(each.firstId) = 2;  // only 1 counts as lit
        EXPECT_FALSE(each.flags.isLit(each.firstId));
        EXPECT_EQ(each.flags.flagFor(each.strayId), nullptr);
        EXPECT_FALSE(each.flags.isLit(each.strayId));
    }
}

TEST(AnnunciatorPanels, The737PanelPaintsNineLampsInOrder) {
    OutputTestContext test;
    *test.state.ann737Flags.flagFor(1949) = 1;
    show737Annunciators(test.context);
    ASSERT_EQ(test.painter.lines.size(), 9u);
    // Indexes 0, 5 and 8 pin the painting order; 1949, the one flag set, is the sixth lamp and the
    // only one of the three expected in its lit colour.
    EXPECT_EQ(test.painter.lines[0], RecordingPainter::paint(1937, offGrey, "Below G/S\nP-Inhibit"));
    EXPECT_EQ(test.painter.lines[5], RecordingPainter::paint(1949, green, "A/T\nP/RST"));
    EXPECT_EQ(test.painter.lines[8], RecordingPainter::paint(1940, offGrey, "STAB Out\nof Trim"));
}

TEST(AnnunciatorPanels, TheReducedTwinTurbopropLayoutBlanksEightLamps) {
    for (int layout : {0, 1}) {
        OutputTestContext test;
        test.state.annunciatorLayoutId = layout;
        // The same four flags are set in both layouts. 1616 is among the blanked lamps, so its
        // flag shows in layout 0 alone, while the other three light in both.
        for (int id : {1616, 1614, 1611, 1985}) *test.state.b200AnnFlags.flagFor(id) = 1;
        showB200Annunciators(test.context);
        const Lines& lines = test.painter.lines;
        // Blanked lamps still produce one line each, so the total stays 59 in both layouts.
        ASSERT_EQ(lines.size(), 59u);
        const auto blanked = std::count_if(lines.begin(), lines.end(),
                                           [](const std::string& line) { return line.ends_with(" text -------"); });
        EXPECT_EQ(blanked, layout == 1 ? 8 : 0);
        EXPECT_EQ(test.painter.lastOn(1616), layout == 1 ? "1616 text -------" : RecordingPainter::paint(1616, red, "Inverter"));
        EXPECT_EQ(test.painter.lastOn(1614), RecordingPainter::paint(1614, red, "Master\nWarning"));
        EXPECT_EQ(test.painter.lastOn(1611), RecordingPainter::paint(1611, orange, "Master\nCaution"));
        EXPECT_EQ(test.painter.lastOn(1985), RecordingPainter::paint(1985, green, "Man Ties\nClosed"));
        EXPECT_EQ(test.painter.lastOn(1988), RecordingPainter::paint(1988, offGrey, "Hyd Fluid\nLow"));
    }
}

TEST(AnnunciatorPanels, CautionAndWarning) {
    OutputTestContext test;
    test.state.warningLampOn = 1;
    showCautionWarning(test.context);
    // The whole list is compared, so CAUT must be painted before WARN, and off-grey although its
    // lamp was never set.
    EXPECT_EQ(test.painter.lines,
              (Lines{RecordingPainter::paint(2791, offGrey, "CAUT"), RecordingPainter::paint(2789, red, "WARN")}));
}

TEST(AnnunciatorPanels, ClearingTheHelicopterPanelTurnsOffEveryAnnunciator) {
    OutputTestContext test;
    // Some lamps start lit, so the off-grey repaint below proves that the flags were cleared
    // before painting.
    for (int id : {2241, 2247, 2253, 2267}) *test.state.bell206AnnFlags.flagFor(id) = 1;
    clearBell206Annunciators(test.context);
    Calls expected;
    for (int id = ANN_H_PITOT_HEAT; id <= ANN_H_BATTERY_RLY; ++id) {
        expected.push_back("TurnOffAnnunciator(0, " + std::to_string(id) + ")");
    }
    EXPECT_EQ(test.library.calls(), expected);  // 86 to 109, the right fuel pump (89) among them
    // The expected list is built from the same two constants as the loop under test, so this fixed
    // number guards the range itself: index 3 is 86 + 3 = 89.
    EXPECT_EQ(expected[3], "TurnOffAnnunciator(0, 89)");
    Lines allOff;
    for (const PanelLamp& lamp : bell206Lamps) allOff.push_back(RecordingPainter::paint(lamp.controlId, offGrey, lamp.caption));
    EXPECT_EQ(test.painter.lines, allOff);
    EXPECT_EQ(test.painter.lines[24], RecordingPainter::paint(2267, offGrey, "TEST"));
}

TEST(AnnunciatorPanels, TheHelicopterPanelPaintsEachLampInItsColour) {
    OutputTestContext test;
    // One lit lamp for each colour tried, two for yellow, and 2260 left unset to show the off
    // colour.
    for (int id : {2241, 2252, 2254, 2268}) *test.state.bell206AnnFlags.flagFor(id) = 1;
    showBell206Annunciators(test.context);
    EXPECT_EQ(test.painter.lastOn(2241), RecordingPainter::paint(2241, blue, "Pitot\nHeat"));
    EXPECT_EQ(test.painter.lastOn(2252), RecordingPainter::paint(2252, yellow, "Battery\nTemp"));
    EXPECT_EQ(test.painter.lastOn(2254), RecordingPainter::paint(2254, red, "Engine\nOut"));
    EXPECT_EQ(test.painter.lastOn(2268), RecordingPainter::paint(2268, yellow, "BLANK"));
    EXPECT_EQ(test.painter.lastOn(2260), RecordingPainter::paint(2260, offGrey, "SC\nFail"));
}

TEST(FlapIndicators, OneLampPerStateThenTheGaugeLimits) {
    struct Case {
        std::uint8_t state;
        ColourRef tr, apr, dn;
    };
    // States 0 and 7 have no lamp of their own and must leave all three off.
    const Case cases[] = {{1, orange, offGrey, offGrey}, {2, offGrey, blue, offGrey}, {3, offGrey, offGrey, yellow},
                          {0, offGrey, offGrey, offGrey}, {7, offGrey, offGrey, offGrey}};
    for (const Case& each : cases) {
        OutputTestContext test;
        test.state.flapIndicatorState = each.state;
        // Two limit pairs are scripted, but the texts must come from the first, 12 and 950.
        test.library.setDisplayLimits(ANALOG_DISPLAY_FLAPS_GAUGE, {{12, 950}, {0, 1}});
        showFlapIndicators(test.context);
        EXPECT_EQ(test.painter.lines,
                  (Lines{RecordingPainter::paint(1074, each.tr, "TR"), RecordingPainter::paint(1088, each.apr, "APR"),
                         RecordingPainter::paint(1089, each.dn, "DN"), RecordingPainter::paint(1993, offGrey, "12"),
                         RecordingPainter::paint(1994, offGrey, "950")}))
            << int{each.state};
        // The limits are asked for once, with selector 0, the gauge's item number 1 and room for
        // 25 pairs.
        EXPECT_EQ(test.library.calls(), (Calls{"GetAnalogDisplayLimits(0, 1, 25)"}));
    }
}

TEST(FlapIndicators, NoLimitTextsWhenNoDeviceCarriesTheGauge) {
    // Zero and a negative result must both end the routine after its three lamps, with no text
    // painted for 1993 or 1994.
    for (int result : {0, -2}) {
        OutputTestContext test;
        test.library.setResult("GetAnalogDisplayLimits", result);
        showFlapIndicators(test.context);
        EXPECT_EQ(test.painter.lines.size(), 3u) << result;
    }
}

}  // namespace
}  // namespace axo::testgui
