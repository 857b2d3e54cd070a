/*
 * Builds the control tables of the turboprop dialogs at compile time and hands them out by dialog
 * id. The lamp list is laid out once for each annunciator dialog with that dialog's buttons below
 * it, the breaker lists become pairs of label and box, and the other tables give each control its
 * row and column directly. kTurbopropResources ties a dialog id to a title and a table, and
 * turbopropResource searches it. A lamp or breaker gets its place from its position in the list,
 * so inserting an entry moves those after it.
 */
#include "testgui/shell/devicepages/turboprop/TurbopropResources.h"

#include <algorithm>
#include <array>
#include <utility>

#include "testgui/shell/devicepages/base/GearLampControls.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// Left and right lamps side by side, as on the panels.
constexpr TurbopropAnnunciator kAnnunciators[] = {
    {1611, "Master Caution", 0, ANN_MAST_CAUT},
    {1614, "Master Warning", 0, ANN_MAST_WARN},
    {1679, "L Engine Fire", 0, ANN_ENGINE_FIRE_LEFT},
    {1619, "R Engine Fire", 0, ANN_ENGINE_FIRE_RIGHT},
    {1616, "Inverter", 0, ANN_INVERTER_OFF},
    {1617, "Cabin Door", 0, ANN_CABIN_DOOR_OPEN},
    {1618, "Alt Warn", 0, ANN_CABIN_ALT_12500},
    {1970, "Cabin Alt Hi", 0, ANN_CABIN_ALT_12500},
    {1621, "L Fuel Pressure", 0, ANN_FUEL_PRESS_LO},
    {1625, "R Fuel Pressure", 1, ANN_FUEL_PRESS_LO},
    {1626, "L Oil Pressure", 0, ANN_OIL_PRESS_LOW},
    {1630, "R Oil Pressure", 1, ANN_OIL_PRESS_LOW},
    {1628, "A/P Trim Failure", 0, ANN_AP_TRIM_FAIL},
    {1631, "L Chip Detect", 0, ANN_CHIP_DETECT},
    {1635, "R Chip Detect", 1, ANN_CHIP_DETECT},
    {1632, "L Bleed Air Fail", 0, ANN_BLEEDAIR_FAIL},
    {1634, "R Bleed Air Fail", 1, ANN_BLEEDAIR_FAIL},
    {1633, "A/P Disco", 0, ANN_AP_DISCONNECT},
    {1641, "L DC Gen", 0, ANN_GENERATOR_OFF},
    {1648, "R DC Gen", 1, ANN_GENERATOR_OFF},
    {1652, "Duct Overtemp", 0, ANN_DUCT_OVERTEMP},
    {1655, "L Ice Vane", 0, ANN_ICE_VANE_FAIL},
    {1660, "R Ice Vane", 1, ANN_ICE_VANE_FAIL},
    {1667, "L Ice Vane Ext", 0, ANN_ICE_VANE_EXT},
    {1672, "R Ice Vane Ext", 1, ANN_ICE_VANE_EXT},
    {1657, "Battery Charge", 0, ANN_BATTERY_CHARGE_HIGH},
    {1658, "Ext Power", 0, ANN_EXT_POWER_ON},
    {1661, "L Auto Feather", 0, ANN_AUTO_FEATHER_ARM},
    {1666, "R Auto Feather", 1, ANN_AUTO_FEATHER_ARM},
    {1663, "Electric Trim Off", 0, ANN_ELEC_TRIM_OFF},
    {1664, "A/C N1 Low", 0, ANN_N1_LOW},
    {1668, "Brake Deice On", 0, ANN_BRAKE_DEICE_ON},
    {1669, "Ldg/Taxi Light On", 0, ANN_LAND_TAXI_LIGHT},
    {1670, "Pass Oxy On", 0, ANN_PASSENGER_OXYGEN_ON},
    {1673, "L Ignition On", 0, ANN_AUTO_IGNITION_ON},
    {1678, "R Ignition On", 1, ANN_AUTO_IGNITION_ON},
    {1674, "L Bleed Air On", 0, ANN_BLEEDAIR_OFF},
    {1677, "R Bleed Air On", 1, ANN_BLEEDAIR_OFF},
    {1676, "Cross Feed", 0, ANN_CROSSFEED_ON},
    {1646, "RVS Not Ready", 0, ANN_RVS_NOT_READY},
    {1981, "L No Fuel Transfer", 0, ANN_FUEL_NO_TRANSFER},
    {1973, "R No Fuel Transfer", 1, ANN_FUEL_NO_TRANSFER},
    {1980, "L Engine Ice Fail", 0, ANN_ENGINE_DEICE_FAIL},
    {1979, "R Engine Ice Fail", 1, ANN_ENGINE_DEICE_FAIL},
    {1982, "L Engine Anti Ice", 0, ANN_ENGINE_DEICE},
    {1983, "R Engine Anti Ice", 1, ANN_ENGINE_DEICE},
    {1978, "L Pitot Heat", 0, ANN_PITOT_HEAT},
    {1974, "R Pitot Heat", 1, ANN_PITOT_HEAT},
    {1977, "L Gen Tie Open", 0, ANN_GENERATOR_TIE_OPEN},
    {1975, "R Gen Tie Open", 1, ANN_GENERATOR_TIE_OPEN},
    {1976, "Batt Tie Open", 0, ANN_BATTERY_TIE_OPEN},
    {1969, "A/P Failure", 0, ANN_AP_FAIL},
    {1971, "Baggage Door", 0, ANN_BAGGAGE_DOOR},
    {1985, "Man Ties Closed", 0, ANN_MAN_TIES_CLOSED},
    {1988, "Hyd Fluid Low", 0, ANN_HYDRAULIC_PRESSURE},
};
// Taken from the table so that a new lamp lengthens all four annunciator dialogs and moves their
// button row without another edit.
constexpr std::size_t kAnnunciatorCount = std::size(kAnnunciators);
constexpr int kAnnunciatorColumns = 8;
// Division rounded up, so the buttons start on the first row without lamps: 55 lamps in 8 columns
// give (55 + 7) / 8 = 7, and the last lamp (index 54) stands in row 6.
constexpr int kAnnunciatorButtonRow = (static_cast<int>(kAnnunciatorCount) + kAnnunciatorColumns - 1) / kAnnunciatorColumns;

// Every lamp, then the resource's buttons in a row below them.
template <std::size_t Buttons>
constexpr std::array<ControlSpec, kAnnunciatorCount + Buttons> annunciatorControls(
    const std::array<std::pair<int, const char*>, Buttons>& buttons) {
    // The two loops together assign every element: the lamps take the first kAnnunciatorCount
    // places and the buttons those behind them.
    std::array<ControlSpec, kAnnunciatorCount + Buttons> controls{};
    for (std::size_t i = 0; i < kAnnunciatorCount; ++i) {
        const int at = static_cast<int>(i);
        // The list fills the grid row by row: index 9 (R Fuel Pressure) goes to row 1, column 1. A
        // left and right pair stays side by side only while it doesn't straddle a multiple of
        // eight.
        controls[i] = {kAnnunciators[i].controlId, ControlKind::Lamp, kAnnunciators[i].caption, 0,
                       at / kAnnunciatorColumns, at % kAnnunciatorColumns};
    }
    for (std::size_t i = 0; i < Buttons; ++i) {
        // Each button is one row high and two columns wide, so button i starts at column 2 * i:
        // the third one takes columns 4 and 5.
        controls[kAnnunciatorCount + i] = {buttons[i].first, ControlKind::Button, buttons[i].second, 0,
                                           kAnnunciatorButtonRow, 2 * static_cast<int>(i), 1, 2};
    }
    return controls;
}

using Button = std::pair<int, const char*>;
// 12: the 20-lamp board, 13: the 36-lamp board, the "All" buttons: every device.
constexpr auto kAnnunciators153 = annunciatorControls<2>({{Button{1990, "Test"}, Button{1991, "Blank"}}});
// The button count is written out because a braced list gives the compiler nothing to deduce it
// from. It must match the list: too many buttons do not compile, while too few leave pairs of id 0
// and a null caption that would still be laid out as buttons.
constexpr auto kAnnunciators172 = annunciatorControls<3>(
    {{Button{1034, "BLANK ALL"}, Button{2872, "TEST ALL"}, Button{2953, "LAMP TEST OFF"}}});
// Two buttons of its own and the three "All" ids that dialog 172 and the main page carry as well,
// here under other captions: 55 lamps and 5 buttons make 60 controls.
constexpr auto kAnnunciators173 = annunciatorControls<5>({{Button{2001, "Test"}, Button{2002, "Blank"},
                                                           Button{1034, "Blank All"}, Button{2872, "Test All"},
                                                           Button{2953, "Lamp Test"}}});
// The same two captions as on 153 but other control ids, so a handler for one page's "Test" does
// not answer for the other's.
constexpr auto kAnnunciators174 = annunciatorControls<2>({{Button{1999, "Test"}, Button{2000, "Blank"}}});

// The breaker boxes of a breaker page, each captioned after the breaker it
// shows; a control whose click toggles a breaker shown on another box is a
// button captioned after that breaker.
struct TurbopropBreakerLamp {
    int controlId;
    const char* caption;
    // Left out for a plain breaker box, which then becomes a lamp; true makes the box a button
    // that carries the caption itself.
    bool button = false;
};
constexpr int kBreakerColumns = 6;

// Gives two controls for each breaker, a label and the box under it. The list comes in as a
// reference to an array, so its length is deduced and the result is sized to fit.
template <std::size_t Lamps>
constexpr std::array<ControlSpec, 2 * Lamps> breakerControls(const TurbopropBreakerLamp (&lamps)[Lamps]) {
    std::array<ControlSpec, 2 * Lamps> controls{};
    for (std::size_t i = 0; i < Lamps; ++i) {
        const int at = static_cast<int>(i);
        // Each line of six breakers takes two grid rows, the labels on the even one and the boxes
        // on the odd one. Index 7 gives 2 * (7 / 6) = 2, so its label is in row 2 and its box in
        // row 3, both in column 1.
        const int row = 2 * (at / kBreakerColumns);
        const TurbopropBreakerLamp& lamp = lamps[i];
        // A button shows its caption on itself, so the label above it is left empty. The label is
        // still made, which keeps the pairs at 2 * i and 2 * i + 1.
        controls[2 * i] = {0, ControlKind::Label, lamp.button ? "" : lamp.caption, 0, row, at % kBreakerColumns};
        controls[2 * i + 1] = {lamp.controlId, lamp.button ? ControlKind::Button : ControlKind::Lamp,
                               lamp.button ? lamp.caption : "", 0, row + 1, at % kBreakerColumns};
    }
    return controls;
}

// The fuel pumps' clicks (1389, 1390) show on 1720 and 1721.
constexpr TurbopropBreakerLamp kPilotBreakers[] = {
    {1386, "Fuel Cutoff L"},   {1388, "Fuel Cutoff R"},   {1389, "Fuel Pump L", true}, {1720, "Fuel Pump L"},
    {1390, "Fuel Pump R", true}, {1721, "Fuel Pump R"},   {1391, "Aux Fuel Pump L"}, {1392, "Aux Fuel Pump R"},
    {3348, "Flap Motor"},      {1404, "Flap Control"},    {1413, "Torque L"},        {1414, "Torque R"},
    {1417, "N1 L"},            {1418, "N1 R"},            {1712, "E-Bus 3 L"},       {1399, "E-Bus 3 R"},
    {1398, "E-Bus 4 L"},       {1400, "E-Bus 4 R"},       {1997, "L Fuel No Transfer"},
};
// 19 breakers give 38 controls; the last, index 18, starts a fourth line with its label in row 6
// and its box in row 7.
constexpr auto kPilotBreakerControls = breakerControls(kPilotBreakers);

// 1464 shows the stall warning breaker and 1735 the clock; a click on 1464
// toggles the clock and one on the "Stall Warn" button (1466) the stall warning.
constexpr TurbopropBreakerLamp kCopilotBreakers[] = {
    {1464, "Stall Warn"},    {1735, "Clock"},         {1466, "Stall Warn", true}, {1483, "Ldg Gear Ind"},
    {1499, "Elevator Trim"}, {1502, "Gen Control L"}, {1519, "Gen Control R"}, {1503, "E-Bus 1 L"},
    {1504, "E-Bus 1 R"},     {1520, "E-Bus 2 L"},     {1521, "E-Bus 2 R"},
};
// 11 breakers give 22 controls on two lines, the second one short by a box.
constexpr auto kCopilotBreakerControls = breakerControls(kCopilotBreakers);

// A row of buttons keeps its height, so "Auto" stands below the gear lamps.
constexpr auto kLightsControls = withGearLamps<5>({{
    {1311, ControlKind::Button, "Auto", 0, 2, 1, 1, 3},
    {1374, ControlKind::Lamp, "Lollypop", 0, 3, 1},
    {1739, ControlKind::Lamp, "J-hook", 0, 3, 2},
    {0, ControlKind::Label, "Ldg Gear Relay", 0, 4, 0},
    {2006, ControlKind::Lamp, "", 0, 4, 1},
}});

// Two lamps in one row, written out since there is no pattern to compute.
constexpr ControlSpec kFuelControls[] = {
    {1378, ControlKind::Lamp, "L No Transfer", 0, 0, 0},
    {1379, ControlKind::Lamp, "R No Transfer", 0, 0, 1},
};

// The autopilot lamps in three rows, the elevator trim keys and target
// (the edit spans the lamps' columns, which so share the width), the panel buttons.
constexpr ControlSpec kMainPanelControls[] = {
    {0, ControlKind::Label, "Autopilot", 0, 0, 0},
    {1238, ControlKind::Lamp, "HDG", 0, 0, 1},
    {1240, ControlKind::Lamp, "NAV", 0, 0, 2},
    {1241, ControlKind::Lamp, "APR", 0, 0, 3},
    {1242, ControlKind::Lamp, "BC", 0, 0, 4},
    {1237, ControlKind::Lamp, "ALT", 0, 0, 5},
    {1243, ControlKind::Lamp, "A/P", 0, 0, 6},
    {1690, ControlKind::Lamp, "SBY", 0, 1, 1},
    {1688, ControlKind::Lamp, "IAS", 0, 1, 2},
    {1686, ControlKind::Lamp, "VS", 0, 1, 3},
    {1682, ControlKind::Lamp, "ALTSEL", 0, 1, 4},
    {1683, ControlKind::Lamp, "VORAPR", 0, 1, 5},
    {1698, ControlKind::Lamp, "ASCEND", 0, 2, 1},
    {1699, ControlKind::Lamp, "DESCEND", 0, 2, 2},
    {1696, ControlKind::Lamp, "SOFT RIDE", 0, 2, 3},
    {1694, ControlKind::Lamp, "BANK LIMIT", 0, 2, 4},
    {1692, ControlKind::Lamp, "YD", 0, 2, 5},
    {0, ControlKind::Label, "Elevator Trim", 0, 3, 0},
    {1312, ControlKind::Button, "Nose Up", 0, 3, 1},
    {1314, ControlKind::Button, "Nose Down", 0, 3, 2},
    {1317, ControlKind::Button, "STOP", 0, 3, 3},
    {1313, ControlKind::Button, "Center", 0, 3, 4},
    {1315, ControlKind::Button, "T/O Min", 0, 3, 5},
    {1316, ControlKind::Button, "T/O Max", 0, 3, 6},
    {0, ControlKind::Label, "Target", 0, 4, 0},
    {1318, ControlKind::Edit, "", 0, 4, 1, 1, 6},
    {1319, ControlKind::Button, "Set", 0, 5, 1},
    {1034, ControlKind::Button, "BLANK ALL", 0, 6, 1, 1, 2},
    {2872, ControlKind::Button, "TEST ALL", 0, 6, 3, 1, 2},
    {2953, ControlKind::Button, "LAMP TEST OFF", 0, 6, 5, 1, 2},
};

// One dialog: its id, its title and a view of its controls. The view copies nothing, so the table
// behind it must live as long as the program, as the constants above do; a temporary array here
// would leave it dangling.
struct TurbopropResourceRow {
    int dialogId;
    const char* title;
    std::span<const ControlSpec> controls;
};

// The ignition and environmental pages hold no controls of their own: the
// input poll paints what the panels report.
const TurbopropResourceRow kTurbopropResources[] = {
    {147, "B200 Ignition", {}},
    {148, "B200 Lights", kLightsControls},
    {149, "B200 Environment", {}},
    {150, "B200 Fuel", kFuelControls},
    {151, "B200 Pilot CB", kPilotBreakerControls},
    {152, "B200 Copilot CB", kCopilotBreakerControls},
    {153, "B200 Annunciators", kAnnunciators153},
    {154, "B200 Main", kMainPanelControls},
    {172, "Annunciators", kAnnunciators172},
    {173, "Annunciators", kAnnunciators173},
    {174, "Annunciators", kAnnunciators174},
};

}  // namespace

// An item alone does not name one lamp: most pairs share an item and differ in the selector (0
// left, 1 right), the engine fire lamps have an item for each side, and 1618 and 1970 show the
// same item with the same selector.
std::span<const TurbopropAnnunciator> turbopropAnnunciators() { return kAnnunciators; }

// An id that is not in the table still gives a spec with that id, but with an empty title and no
// controls. The ignition and environment pages also have no controls but do have a title, so an
// empty control list does not mean an unknown id.
gui::DialogSpec turbopropResource(int dialogId) {
    // Compares the id with each row's dialogId and takes the first match, so a second row with the
    // same id would never be reached.
    const auto* row = std::ranges::find(kTurbopropResources, dialogId, &TurbopropResourceRow::dialogId);
    if (row == std::end(kTurbopropResources)) return {dialogId, "", {}};
    return {dialogId, row->title, row->controls};
}

}  // namespace axo::testgui
