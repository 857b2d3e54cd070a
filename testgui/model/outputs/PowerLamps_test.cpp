/*
 * Checks the backlight store, the four lamp-group toggles, the caption refresh and the clock
 * against a scripted library and a recording painter. Ids are written as plain numbers, so a
 * changed constant or a swapped table row makes a test fail.
 */
#include "testgui/model/outputs/PowerLamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testgui/model/instances/Palette.h"
#include "testgui/model/outputs/OutputTestContext.h"

namespace axo::testgui {
namespace {

using Calls = std::vector<std::string>;

// Each case reads and writes through the selected group and then looks at the array itself, which
// proves that the write landed in the folded group.
TEST(PowerLamps, BacklightGroupsOutsideOneToThirteenAreGroupZero) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {13, 13}, {14, 0}, {-1, 0}};
    for (auto [selected, group] : cases) {
        OutputState state;
        state.backlightGroup = selected;
        EXPECT_EQ(getBacklightGroup(state), group) << selected;
        EXPECT_EQ(getBacklightLevel(state), 255);
        setBacklightLevel(state, 40);
        EXPECT_EQ(state.backlightLevels[static_cast<std::size_t>(group)], 40) << selected;
        // Of the 14 levels, which all start at 255, exactly one may have changed, so 13 must
        // remain.
        EXPECT_EQ(std::count(state.backlightLevels.begin(), state.backlightLevels.end(), 255), 13);
    }
}

TEST(PowerLamps, TogglesSendTheirIlluminatorOnBothSelectors) {
    struct Case {
        int (*toggle)(OutputContext&);
        int illuminator;
    };
    const Case cases[] = {{togglePower, 2}, {toggleAvionics, 3}, {toggleSimPower, 4}, {toggleHotBus, 10}};
    for (const Case& each : cases) {
        OutputTestContext test;
        const std::string id = std::to_string(each.illuminator);
        // The flags start at 1, so the first toggle switches off and the second switches on again.
        EXPECT_EQ(each.toggle(test.context), 0);
        EXPECT_EQ(each.toggle(test.context), 1);
        EXPECT_EQ(test.library.calls(), (Calls{"SetIlluminator(0, " + id + ", 0)", "SetIlluminator(1, " + id + ", 0)",
                                               "SetIlluminator(0, " + id + ", 1)", "SetIlluminator(1, " + id + ", 1)"}));
        // Toggles do not paint; the captions wait for a refresh.
        EXPECT_TRUE(test.painter.lines.empty());
    }
}

TEST(PowerLamps, CaptionsInTheirOrderThenTheBacklightLevel) {
    OutputTestContext test;
    test.state.powerOn = 0;
    test.state.hotBusOn = 2;  // only 1 counts as lit
    test.state.backlightGroup = 3;
    test.state.backlightLevels[3] = 77;
    refreshPowerCaptions(test.context);
    // The whole list is compared, so order counts: Avionics comes before Power, and the level of
    // group 3 follows the captions as text and then as slider.
    EXPECT_EQ(test.painter.lines,
              (std::vector<std::string>{RecordingPainter::paint(1308, yellow, "Avionics ON"),
                                        RecordingPainter::paint(1307, offGrey, "Power OFF"),
                                        RecordingPainter::paint(1309, yellow, "Sim Power ON"),
                                        RecordingPainter::paint(1311, offGrey, "Hot Bus OFF"), "2035 text 77",
                                        "1310 slider 77"}));
}

// The caption is asked for after each toggle, since the toggle itself paints nothing.
TEST(PowerLamps, ClockTogglesItsActuatorAndCaption) {
    OutputTestContext test;
    EXPECT_EQ(toggleClockPower(test.context), 0);
    showClockCaption(test.context);
    EXPECT_EQ(toggleClockPower(test.context), 1);
    showClockCaption(test.context);
    // One call for each toggle, on selector 0 only, carrying the same value that the toggle
    // returned.
    EXPECT_EQ(test.library.calls(), (Calls{"SetActuator(0, 14, 0)", "SetActuator(0, 14, 1)"}));
    EXPECT_EQ(test.painter.lines, (std::vector<std::string>{RecordingPainter::paint(1928, offGrey, "Clock OFF"),
                                                            RecordingPainter::paint(1928, yellow, "Clock ON")}));
}

}  // namespace
}  // namespace axo::testgui
