/*
 * Defines the three Bell 407 circuit breaker pages, mostly as data. The forward and aft panels
 * each have one box table, from which the click commands, the breaker list and the drawn resource
 * are all derived before being handed to BreakerTablePage. The breakers are global items, so the
 * pages hold no breaker state of their own here. The middle panel has no breakers and is a plain
 * DevicePage with two buttons.
 */
#include "testgui/shell/devicepages/helicopter/CBell407CbDialogs.h"

#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// Group captions, given as a box's last field; boxes without one belong to no captioned group.
// They matter for reading the panel, since a box caption can repeat: "PRESS" stands under both
// FUEL and XMSN INSTR.
constexpr const char* kEngineControls = "ENGINE CONTROLS";
constexpr const char* kEngineInstr = "ENGINE INSTR";
constexpr const char* kFuel = "FUEL";
constexpr const char* kXmsnInstr = "XMSN INSTR";

// Systems, then engine controls and fuel, then the instruments, each group
// under its printed caption.
constexpr std::array<BreakerBox, 23> kFwdBoxes{{
    {2886, "HYD SYS", &cbHydSystem, 0, 0},
    {2905, "INST OAT/V", &cbInstrDatV, 0, 1},
    {2906, "INST AMPS", &cbInstrAmps, 0, 2},
    {2407, "GEN RESET", &cbGenReset, 0, 3},
    {2406, "GEN FIELD", &cbGenField, 0, 4},
    {2887, "IBF", &cbIbf, 1, 0, kEngineControls},
    {1706, "ANTI-ICE", &cbAntiIce, 1, 1, kEngineControls},
    {1409, "START", &cbStartEng, 1, 2, kEngineControls},
    {1407, "IGNTR", &cbEngIgnitor, 1, 3, kEngineControls},
    {2908, "FADEC", &cbFadec, 1, 4, kEngineControls},
    {2458, "PEDAL STOP", &cbPedalStop, 0, 5},
    {2399, "MGT", &cbTotInd, 2, 0, kEngineInstr},
    {1413, "TRQ", &cbInstEngTorque, 2, 1, kEngineInstr},
    {2909, "NG", &cbInstEngNg, 2, 2, kEngineInstr},
    {2910, "NP", &cbInstEngNp, 2, 3, kEngineInstr},
    {2911, "NR", &cbInstEngNr, 2, 4, kEngineInstr},
    {2915, "OIL TEMP", &cbInstEngOilTemp, 2, 5, kEngineInstr},
    {2914, "OIL PRESS", &cbInstEngOilPress, 2, 6, kEngineInstr},
    {2889, "VALVE", &cbFuelValve, 1, 5, kFuel},
    {2465, "QTY", &cbFuelInstrQty, 1, 6, kFuel},
    {2469, "PRESS", &cbFuelInstrPress, 1, 7, kFuel},
    {2912, "TEMP", &cbInstXmsnOilTemp, 2, 7, kXmsnInstr},
    {2913, "PRESS", &cbInstXmsnOilPress, 2, 8, kXmsnInstr},
}};

// The forward panel's row of boxes without entries.
constexpr int kIdleLine = 3;
constexpr ControlSpec kFwdIdle[] = {
    {0, ControlKind::Label, "L BOOST XFER", 0, labelRowOf(kIdleLine), 0},
    {0, ControlKind::Lamp, "", 0, boxRowOf(kIdleLine), 0},
    {0, ControlKind::Label, "R BOOST XFER", 0, labelRowOf(kIdleLine), 1},
    {0, ControlKind::Lamp, "", 0, boxRowOf(kIdleLine), 1},
    {0, ControlKind::Label, "DG", 0, labelRowOf(kIdleLine), 2},
    {0, ControlKind::Lamp, "", 0, boxRowOf(kIdleLine), 2},
    {0, ControlKind::Label, "ATT", 0, labelRowOf(kIdleLine), 3},
    {0, ControlKind::Lamp, "", 0, boxRowOf(kIdleLine), 3},
    {0, ControlKind::Label, "TURN", 0, labelRowOf(kIdleLine), 4},
    {0, ControlKind::Lamp, "", 0, boxRowOf(kIdleLine), 4},
};

// Avionics, then utilities, then lights.
constexpr std::array<BreakerBox, 18> kAftBoxes{{
    {1581, "XPNDR", &cbXpndr, 0, 0},
    {2897, "ALT ENCDG", &cbAltEncoding, 0, 1},
    {2898, "ICS SPKR", &cbIcsSpkr, 0, 2},
    {2902, "ICS PHONE", &cbIcsPhones, 0, 3},
    {2899, "ADF", &cbAdf, 0, 4},
    {2916, "VHF 1", &cbCom1Nav1Gps, 0, 5},
    {1489, "VHF 2", &cbCom2, 0, 6},
    {2409, "FLOATS", &cbFloats, 1, 0},
    {2901, "CARGO HOOK", &cbCargoHook, 1, 1},
    {2596, "ELT", &cbElt, 1, 2},
    {2900, "AIR COND", &cbAirCond, 1, 3},
    {2903, "HEATER", &cbCabinHeat, 1, 4},
    {2397, "AUX", &cbUtilityPower, 1, 5},
    {1715, "LDG LGT PWR", &cbLdgLts, 2, 0},
    {2904, "LDG LGT CONT", &cbLdgLtsCont, 2, 1},
    {1713, "INSTR LGT", &cbInstLts, 2, 2},
    {2396, "CKPT LGT", &cbCockpitLts, 2, 3},
    {1467, "CAUT LGT", &cbCautionLts, 2, 4},
}};

constexpr auto kFwdList = listOfBoxes(kFwdBoxes);
constexpr auto kAftList = listOfBoxes(kAftBoxes);

// Each box gets boxToggle, and the two panel-wide buttons are added with their ids. The
// constructor below passes the same two ids to the resource; if they differed, a button would be
// drawn that no command answers.
constexpr auto kFwdCommands =
    boxCommands(kFwdBoxes, boxToggle, allBreakerButtons(IDC_BELL407_FWD_TRIP_ALL, AllBreakers::Trip,
                                                       IDC_BELL407_FWD_RESET_ALL));
// The aft panel has button ids of its own, so its commands stay apart from the forward panel's.
constexpr auto kAftCommands =
    boxCommands(kAftBoxes, boxToggle, allBreakerButtons(IDC_BELL407_AFT_TRIP_ALL, AllBreakers::Trip,
                                                       IDC_BELL407_AFT_RESET_ALL));

// The middle panel shows its two buttons only; clicking them does nothing.
constexpr ControlSpec kMidControls[] = {
    {IDC_BELL407_MID_TRIP_ALL, ControlKind::Button, "TRIP ALL", 0, 0, 0},
    {IDC_BELL407_MID_RESET_ALL, ControlKind::Button, "RESET ALL", 0, 0, 1},
};
// Takes its id from the class constant, so the resource and the page class cannot disagree on the
// dialog number.
const gui::DialogSpec kMidDialog{CBell407MidCbDialog::kDialogId, "Bell 407 Mid CB", kMidControls};

}  // namespace

// Both functions return views of static tables, so the spans stay valid for as long as the program
// runs and copy nothing.
std::span<const BreakerBox> bell407FwdBreakers() { return kFwdBoxes; }
std::span<const BreakerBox> bell407AftBreakers() { return kAftBoxes; }

// The resource is built at each construction from the boxes, the idle row and the two button ids.
// Commands and list must be the forward ones too, as all three describe the same controls.
CBell407FwdCbDialog::CBell407FwdCbDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "Bell 407 Fwd CB", kFwdBoxes, kFwdIdle,
                                          IDC_BELL407_FWD_TRIP_ALL, IDC_BELL407_FWD_RESET_ALL),
                       services, kFwdCommands, kFwdList) {}

// The empty command list is what leaves the two drawn buttons without effect. With no breaker
// table to work on, the page derives from DevicePage and not from BreakerTablePage.
CBell407MidCbDialog::CBell407MidCbDialog(PageServices& services) : DevicePage(kMidDialog, services, {}) {}

// Built like the forward page, but the empty braces stand where that one passes its idle row: each
// box on the aft panel has a breaker behind it.
CBell407AftCbDialog::CBell407AftCbDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "Bell 407 Aft CB", kAftBoxes, {}, IDC_BELL407_AFT_TRIP_ALL,
                                          IDC_BELL407_AFT_RESET_ALL),
                       services, kAftCommands, kAftList) {}

}  // namespace axo::testgui
