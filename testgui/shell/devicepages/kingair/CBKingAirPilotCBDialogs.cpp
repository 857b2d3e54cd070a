/*
 * Defines the pilot's breaker pages of the King Air 200 and C90 from constant tables. For each
 * aircraft one table of boxes gives both the dialog's controls and the click commands, and a
 * second table gives the breakers for the page's list. A click toggles its breaker and then
 * repaints that list. The constructors hand these tables to the shared breaker page, and four
 * functions give them out as spans.
 */
#include "testgui/shell/devicepages/kingair/CBKingAirPilotCBDialogs.h"

#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// The B200 layout: the fuel row from the left engine's side to the right's,
// then flaps and the engines' ignition, start and torque, then the bus
// feeders and the engine and airframe units.
constexpr std::array<BreakerBox, 21> k200Boxes{{
    {1386, "Firewall Shutoff", &cbFirewallFuelCutoffL, 0, 0},
    {1720, "Standby Pump", &cbFuelPumpL, 0, 1},
    {1391, "Aux Transfer", &cbAuxFuelPumpL, 0, 2},
    {1382, "Crossfeed", &cbFuelCrossfeed, 0, 3},
    {1392, "Aux Transfer", &cbAuxFuelPumpR, 0, 4},
    {1721, "Standby Pump", &cbFuelPumpR, 0, 5},
    {1388, "Firewall Shutoff", &cbFirewallFuelCutoffR, 0, 6},
    {3348, "Flap Motor", &cbElecFlapMotor, 1, 0},
    {1404, "Flap Control", &cbElecFlapControl, 1, 1},
    {3346, "Left Ignitor", &cbEngIgniterL, 1, 2},
    {1409, "Left Starter", &cbStarterRelayL, 1, 3},
    {1413, "Left Torque", &cbInstEngTorque, 1, 4},
    {1414, "Right Torque", &cbInstEngTorqueR, 1, 5},
    {3347, "Right Ignitor", &cbEngIgniterR, 1, 6},
    {1410, "Right Starter", &cbStarterRelayR, 1, 7},
    {1712, "Bus Feeder 3", &cbBus3L, 2, 0},
    {1398, "Bus Feeder 2", &cbBus4L, 2, 1},
    {1399, "Bus Feeder 3", &cbBus3R, 2, 2},
    {1400, "Bus Feeder 4", &cbBus4R, 2, 3},
    {3285, "L GEA", &cbGarminEngineAirframeL, 2, 4},
    {3284, "R GEA", &cbGarminEngineAirframeR, 2, 5},
}};

// Every breaker of the B200 panel, the propeller deice among them, whose
// button the page does not show.
constexpr ListedBreaker k200List[] = {
    {&cbBus3L, 1712},          {&cbBus3R, 1399},          {&cbBus4L, 1398},
    {&cbBus4R, 1400},          {&cbElecFlapMotor, 3348},  {&cbElecFlapControl, 1404},
    {&cbFuelCrossfeed, 1382},  {&cbFirewallFuelCutoffL, 1386}, {&cbFirewallFuelCutoffR, 1388},
    {&cbFuelPumpL, 1720},      {&cbFuelPumpR, 1721},      {&cbAuxFuelPumpL, 1391},
    {&cbAuxFuelPumpR, 1392},   {&cbPropDeice, 1401},      {&cbEngIgniterL, 3346},
    {&cbEngIgniterR, 3347},    {&cbStarterRelayL, 1409},  {&cbStarterRelayR, 1410},
    {&cbInstEngTorque, 1413},  {&cbInstEngTorqueR, 1414}, {&cbGarminEngineAirframeL, 3285},
    {&cbGarminEngineAirframeR, 3284},
};

// The B200 resource's twelve "N/A" buttons, two rows of six below the breakers.
constexpr std::array<ControlSpec, 12> notAvailableButtons() {
    std::array<ControlSpec, 12> buttons{};
    for (int at = 0; at < 12; ++at) {
        // The ids run from 3334 to 3345, right up to the left ignitor's 3346, so a thirteenth
        // button would collide with it. Breakers fill box rows 0 to 2, so these take rows 3 and 4:
        // the button at 7 gets id 3341, row 4, column 1.
        buttons[static_cast<std::size_t>(at)] = {3334 + at, ControlKind::Button, "N/A", 0, boxRowOf(3 + at / 6),
                                                 at % 6};
    }
    return buttons;
}
// These ids are not in k200Boxes, the table the toggle commands are made from, so the buttons get
// no breaker to toggle.
constexpr auto k200Others = notAvailableButtons();

// The C90 layout: the fuel row, then the engine instruments with the left
// engine's breaker above its label and the right engine's below it.
constexpr int kLeftEngine = 1;
// Also a row number, like kLeftEngine: row 0 is the fuel row, so the engine pairs take rows 1 and
// 2.
constexpr int kRightEngine = 2;
// Only the right engine's entry of a pair has a caption; the left one's is null, so "ITT" is given
// once for 1411 and 1412. Both must keep the same column to stay a pair. The breaker names are
// uneven: cbInstEngTorque and cbN1, with no side in their names, are the left engine's.
constexpr std::array<BreakerBox, 19> kC90Boxes{{
    {1386, "Firewall Shutoff", &cbFirewallFuelCutoffL, 0, 0},
    {1388, "Firewall Shutoff", &cbFirewallFuelCutoffR, 0, 1},
    {1720, "Boost Pump", &cbFuelPumpL, 0, 2},
    {1721, "Boost Pump", &cbFuelPumpR, 0, 3},
    {1391, "Trans Pump", &cbAuxFuelPumpL, 0, 4},
    {1392, "Trans Pump", &cbAuxFuelPumpR, 0, 5},
    {1382, "Crossfeed", &cbFuelCrossfeed, 0, 6},
    {1411, nullptr, &cbInstIttL, kLeftEngine, 0},
    {1412, "ITT", &cbInstIttR, kRightEngine, 0},
    {1413, nullptr, &cbInstEngTorque, kLeftEngine, 1},
    {1414, "Torque", &cbInstEngTorqueR, kRightEngine, 1},
    {1415, nullptr, &cbPropTachL, kLeftEngine, 2},
    {1416, "Prop Tach", &cbPropTachR, kRightEngine, 2},
    {1417, nullptr, &cbN1, kLeftEngine, 3},
    {1418, "Turbine Tach", &cbN1R, kRightEngine, 3},
    {3288, nullptr, &cbInstFuelflowL, kLeftEngine, 4},
    {3289, "Fuel Flow", &cbInstFuelflowR, kRightEngine, 4},
    {1421, nullptr, &cbOilPressureLeft, kLeftEngine, 5},
    {1422, "Oil Pressure", &cbOilPressureRight, kRightEngine, 5},
}};

// The same 19 breakers as in kC90Boxes, in another order. Each id is repeated here by hand, so a
// changed box id has to be changed in both tables.
constexpr ListedBreaker kC90List[] = {
    {&cbOilPressureLeft, 1421}, {&cbOilPressureRight, 1422}, {&cbN1, 1417},
    {&cbN1R, 1418},             {&cbPropTachL, 1415},        {&cbPropTachR, 1416},
    {&cbInstEngTorque, 1413},   {&cbInstEngTorqueR, 1414},   {&cbFirewallFuelCutoffL, 1386},
    {&cbFirewallFuelCutoffR, 1388}, {&cbFuelPumpL, 1720},    {&cbFuelPumpR, 1721},
    {&cbAuxFuelPumpL, 1391},    {&cbAuxFuelPumpR, 1392},     {&cbFuelCrossfeed, 1382},
    {&cbInstFuelflowL, 3288},   {&cbInstFuelflowR, 3289},    {&cbInstIttL, 1411},
    {&cbInstIttR, 1412},
};

// The C90's instrument buttons that do nothing, in the same pairs.
constexpr ControlSpec kC90Others[] = {
    {1393, ControlKind::Lamp, "", 0, boxRowOf(kLeftEngine), 6},
    {0, ControlKind::Label, "Quantity Ind", 0, labelRowOf(kRightEngine), 6},
    {1394, ControlKind::Lamp, "", 0, boxRowOf(kRightEngine), 6},
    {1395, ControlKind::Lamp, "", 0, boxRowOf(kLeftEngine), 7},
    {0, ControlKind::Label, "Pressure Warning", 0, labelRowOf(kRightEngine), 7},
    {1396, ControlKind::Lamp, "", 0, boxRowOf(kRightEngine), 7},
    {1423, ControlKind::Lamp, "", 0, boxRowOf(kLeftEngine), 8},
    {0, ControlKind::Label, "Oil Temp", 0, labelRowOf(kRightEngine), 8},
    {1424, ControlKind::Lamp, "", 0, boxRowOf(kRightEngine), 8},
};

// value: 1 or 2, the torque breaker whose click is logged first; 0 none.
void breakerClick(const CommandAction& action, const ActionScope& scope) {
    // Logged before the toggle, so the line precedes anything the toggle itself may log.
    if (action.value == 1) scope.services.manager.logger().log("Torque 1 clicked");
    if (action.value == 2) scope.services.manager.logger().log("Torque 2 clicked");
    shapes::breakerToggle(action, scope);
    // The repaint comes after the toggle so that the list is drawn from the new state. The cast is
    // unchecked, so this handler may only go into command tables of pages derived from
    // BreakerTablePage, as both pages here are.
    static_cast<BreakerTablePage&>(scope.page).repaintList();
}

// Takes the usual toggle for the box and replaces just its handler, so that the list is repainted
// too; the other fields stay as boxToggle set them.
constexpr CommandAction c90Click(const BreakerBox& box) {
    CommandAction action = boxToggle(box);
    action.run = breakerClick;
    return action;
}

// Builds on c90Click and so shares its handler, then marks the torque breakers: box 1413 gets 1,
// box 1414 gets 2 and the rest 0. This overwrites any value boxToggle gave, and breakerToggle
// receives the same action, so the field must stay free for this use.
constexpr CommandAction b200Click(const BreakerBox& box) {
    CommandAction action = c90Click(box);
    action.value = box.controlId == 1413 ? 1 : box.controlId == 1414 ? 2 : 0;
    return action;
}

// Both pages use the same two ids for tripping and resetting all breakers, so one constant serves
// both command tables.
constexpr auto kAllButtons =
    allBreakerButtons(IDC_KINGAIR_PILOT_TRIP_ALL, AllBreakers::Trip, IDC_KINGAIR_PILOT_RESET_ALL);
// Made from the same boxes as the dialog's controls, so a box added to the table gets its button
// and its command together.
constexpr auto k200Commands = boxCommands(k200Boxes, b200Click, kAllButtons);
constexpr auto kC90Commands = boxCommands(kC90Boxes, c90Click, kAllButtons);

}  // namespace

// The spans refer to constant tables that last as long as the program, so callers may keep them.
std::span<const BreakerBox> kingAir200PilotBreakers() { return k200Boxes; }
std::span<const ListedBreaker> kingAir200PilotList() { return k200List; }
std::span<const BreakerBox> kingAirC90PilotBreakers() { return kC90Boxes; }
std::span<const ListedBreaker> kingAirC90PilotList() { return kC90List; }

// The list is longer than the box table, 22 entries to 21, because the propeller deice breaker,
// 1401, has a list entry but no box. Code that goes from a list entry to its button must allow for
// that.
CBKingAir200PilotCBDialog::CBKingAir200PilotCBDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "King Air 200 Pilot CB", k200Boxes, k200Others,
                                          IDC_KINGAIR_PILOT_TRIP_ALL, IDC_KINGAIR_PILOT_RESET_ALL),
                       services, k200Commands, k200List) {}

CBKingAirC90PilotCBDialog::CBKingAirC90PilotCBDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "King Air C90 Pilot CB", kC90Boxes, kC90Others,
                                          IDC_KINGAIR_PILOT_TRIP_ALL, IDC_KINGAIR_PILOT_RESET_ALL),
                       services, kC90Commands, kC90List) {
    // Paints the list once before any click. It can run here because the base class is already
    // constructed and has been given kC90List.
    repaintList();
}

}  // namespace axo::testgui
