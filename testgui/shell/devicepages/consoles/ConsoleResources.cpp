#include "testgui/shell/devicepages/consoles/ConsoleResources.h"

#include <algorithm>
#include <span>

#include "testgui/shell/devicepages/base/GearLampControls.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// The gear lights and, below them (a row of buttons keeps its height), their test.
constexpr auto kGearLightControls = withGearLamps<1>({{{1311, ControlKind::Button, "Auto", 0, 2, 1, 1, 3}}});

constexpr ControlSpec kClockControls[] = {
    {1928, ControlKind::Lamp, "Clock", 0, 0, 0},
};

// The front panel keys of the monitor: the combined keys, then the four
// arrows; only resource 137 has "Mode", which switches the ALT/VS mode.
constexpr ControlSpec kMonitorModeControls[] = {
    {1124, ControlKind::Button, "Mode", 0, 1, 0},
    {1930, ControlKind::Button, "On/Off", 0, 0, 0},
    {1931, ControlKind::Button, "Source", 0, 0, 1},
    {1932, ControlKind::Button, "Menu", 0, 0, 2},
    {1933, ControlKind::Button, "Up/Left", 0, 0, 3},
    {1934, ControlKind::Button, "Down/Right", 0, 0, 4},
    {2199, ControlKind::Button, "Up", 0, 1, 1},
    {2202, ControlKind::Button, "Down", 0, 1, 2},
    {2200, ControlKind::Button, "Left", 0, 1, 3},
    {2201, ControlKind::Button, "Right", 0, 1, 4},
};
constexpr auto kMonitorControls = std::span(kMonitorModeControls).subspan<1>();

// The flap lamps; the gauge's slider, its limits below it; one segment.
// The slider and the edit span the lamps' columns, so that the lamps share
// the width evenly.
constexpr ControlSpec kFlapControls[] = {
    {0, ControlKind::Label, "Flaps", 0, 0, 0},
    {1074, ControlKind::Lamp, "TR", 0, 0, 1},
    {1088, ControlKind::Lamp, "APR", 0, 0, 2},
    {1089, ControlKind::Lamp, "DN", 0, 0, 3},
    {0, ControlKind::Label, "Gauge", 0, 1, 0},
    {1926, ControlKind::Slider, "", 0, 1, 1, 1, 3},
    {0, ControlKind::Label, "Limits", 0, 2, 0},
    {1993, ControlKind::Lamp, "", 0, 2, 1},
    {1994, ControlKind::Lamp, "", 0, 2, 3},
    {0, ControlKind::Label, "Segment", 0, 3, 0},
    {1995, ControlKind::Edit, "", 0, 3, 1, 1, 3},
    {1996, ControlKind::Button, "Set Segment", 0, 4, 3},
};

// Labelled by what the input poll fills each bar from (1049 the elevators, 1047 the ailerons).
constexpr ControlSpec kPitchAndRollControls[] = {
    {0, ControlKind::Label, "Elevator", 0, 0, 0},
    {1049, ControlKind::Progress, "", 0, 0, 1, 1, 3},
    {0, ControlKind::Label, "Aileron", 0, 1, 0},
    {1047, ControlKind::Progress, "", 0, 1, 1, 1, 3},
};

constexpr ControlSpec kJetConsoleControls[] = {
    {1910, ControlKind::Lamp, "L Engine Start", 0, 0, 0},
    {1911, ControlKind::Lamp, "R Engine Start", 0, 0, 1},
    {1913, ControlKind::Lamp, "L Ignition", 0, 1, 0},
    {1912, ControlKind::Lamp, "R Ignition", 0, 1, 1},
};

struct ConsoleResourceRow {
    int dialogIds[2];  // 0: none
    const char* title;
    std::span<const ControlSpec> controls;
};

// The pages whose inputs only the poll paints hold no controls of their own.
const ConsoleResourceRow kConsoleResources[] = {
    {{129}, "Avionics ULVO", kGearLightControls},
    {{130, 162}, "ULVO 8", kGearLightControls},
    {{131}, "Engine Start", {}},
    {{132}, "Master Turbo", {}},
    {{135, 167}, "Monitor", kMonitorControls},
    {{137}, "Monitor", kMonitorModeControls},
    {{138}, "Parking Brake", kClockControls},
    {{139, 182}, "Lights", kClockControls},
    {{140}, "Flaps", kFlapControls},
    {{141}, "Landing Gear", kGearLightControls},
    {{143, 199}, "Instructor Station", kClockControls},
    {{144, 145}, "AXO 1000", {}},
    {{146}, "Fuel Selector", {}},
    {{156}, "Pitch and Roll", kPitchAndRollControls},
    {{157}, "Jet Console", kJetConsoleControls},
    {{163, 164}, "G1000 SIC", {}},
};

}  // namespace

gui::DialogSpec consoleResource(int dialogId) {
    for (const ConsoleResourceRow& row : kConsoleResources) {
        if (dialogId != 0 && std::ranges::find(row.dialogIds, dialogId) != std::end(row.dialogIds)) {
            return {dialogId, row.title, row.controls};
        }
    }
    return {dialogId, "", {}};
}

}  // namespace axo::testgui
