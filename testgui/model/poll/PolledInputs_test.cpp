// What the table says the poll paints for an input alone, for the rows whose
// paints depend on more than their own read: a chain of fallbacks, a row
// that paints only when the row before did not, rows that read two inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/model/poll/PolledInputs.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;

struct PolledInputCase {
    const char* row;
    PolledInput input;
    std::vector<PolledControl> controls;  // sorted by id
};

TEST(PolledInputsTable, EachInputHoldsExactlyTheControlsItsRowsPaintForIt) {
    constexpr auto analog = CLASS_ANALOG_CONTROL;
    constexpr auto digital = CLASS_DIGITAL_CONTROL;
    const PolledInputCase cases[] = {
        {"flaps lever (its number and the flap and throttle page's bar), not the trim switch's lamp",
         {analog, CONTROLS_FLAPS, 0}, {{1042, ControlKind::Lamp}, {1085, ControlKind::Progress}}},
        {"aileron trim switch beside the flaps lever", {digital, SWITCH_AILERON_TRIM, 0}, {{1092, ControlKind::Lamp}}},
        {"second link of the prop lever chain", {analog, CONTROLS_THROTTLE_QUADRANT, 2},
         {{1079, ControlKind::Progress}}},
        {"bar switch, after the coffee row", {digital, SWITCH_BAR, 0}, {{1382, ControlKind::Lamp}}},
        {"pitch trim down button", {digital, BUTTON_PITCH_TRIM_DN, 1}, {{1101, ControlKind::Lamp}}},
        {"propeller de-ice", {digital, SWITCH_PROP_DEICE, 0},
         {{1073, ControlKind::Lamp}, {2464, ControlKind::Lamp}, {3322, ControlKind::Lamp}, {3323, ControlKind::Lamp}}},
        {"backlight 1", {analog, CONTROLS_BACKLIGHT, 1}, {{2021, ControlKind::Progress}, {2025, ControlKind::Label}}},
        {"elevator bars", {analog, CONTROLS_ELEVATORS, 0},
         {{1049, ControlKind::Progress}, {2294, ControlKind::Progress}}},
        {"alternator 2, battery on and off", {digital, SWITCH_ALTERNATOR, 1},
         {{1006, ControlKind::Lamp}, {1007, ControlKind::Lamp}}},
    };
    const PolledInputControls& table = polledInputControls();
    for (const PolledInputCase& c : cases) {
        SCOPED_TRACE(c.row);
        auto found = table.find(c.input);
        ASSERT_NE(found, table.end());
        std::vector<PolledControl> controls = found->second;
        std::sort(controls.begin(), controls.end(),
                  [](const PolledControl& a, const PolledControl& b) { return a.controlId < b.controlId; });
        EXPECT_EQ(controls, c.controls);
    }
}

}  // namespace
}  // namespace axo::testgui
