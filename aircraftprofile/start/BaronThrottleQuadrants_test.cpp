/*
 * Runs the Baron quadrant table through the real PluginMenus and checks the stored quadrant id and
 * the lever assignments after each choice.
 */
#include "aircraftprofile/start/BaronThrottleQuadrants.h"

#include "simhost/Simulator.h"
#include "simplugin/menus/PluginMenus.h"

#include <gtest/gtest.h>

#include <array>

namespace axo::plovane {
namespace {

// The simulator is shared by the whole process, so it is reset before the menus are built and
// again at the end.
TEST(BaronThrottleQuadrants, IdsApplyTheirLayoutsAndOlderIdsTheirSuccessors) {
    simhost::Simulator& sim = simhost::simulator();
    sim.reset();
    LeverAssignment levers;
    int airportLoaded = 0;
    PluginMenus menus(levers, [&] { ++airportLoaded; }, baronStandardQuadrants());
    menus.build();
    EXPECT_EQ(menus.standardThrottleQuadrant(), 5);
    EXPECT_EQ(menus.customThrottleQuadrant(), 14);
    struct Case {
        int chosen;
        int kept;
        int type;
        std::array<int, 6> positions;
    };
    // The rows run in order on the same menus. CUSTOM expects type 73 because id 25 ran just
    // before it, and 26 expects what CUSTOM left behind.
    const Case cases[] = {
        {1, 1, 40, {42, 1, 1, 1, 48, 1}},     {16, 1, 40, {42, 1, 1, 1, 48, 1}},
        {19, 2, 40, {42, 1, 45, 1, 48, 1}},   {20, 5, 40, {51, 52, 53, 54, 55, 56}},
        {9, 9, 41, {82, 42, 1, 45, 1, 48}},   {15, 15, 73, {37, 51, 63, 64, 52, 39}},
        {25, 13, 73, {37, 2, 3, 4, 5, 38}},   {14, 14, 73, {1, 1, 1, 1, 1, 1}},  // CUSTOM keeps the type
        {26, 14, 73, {1, 1, 1, 1, 1, 1}},     // outside 1-25: nothing applied
    };
    for (const Case& test : cases) {
        menus.applyStandardLayout(test.chosen);
        EXPECT_EQ(menus.standardThrottleQuadrant(), test.kept) << test.chosen;
        EXPECT_EQ(levers.function(0), test.type) << test.chosen;
        // Function 0 is the type, so lever p compares with positions[p - 1].
        for (int p = 1; p <= 6; ++p) EXPECT_EQ(levers.function(p), test.positions[p - 1]) << test.chosen << " P" << p;
    }
    sim.reset();
}

}  // namespace
}  // namespace axo::plovane
