/*
 * Builds the two Kodiak breaker pages from one constexpr table each, so a breaker is added or
 * moved by editing a single row. The same table yields the drawn boxes, the click commands and the
 * list handed to BreakerTablePage, which keeps the three in step. Each constructor passes its set
 * to that base and then, once the base is built, gives the boxes their own breaker views. A row
 * holds control id, label, breaker item, row and column, with a view id at the end only where the
 * view is another control's.
 */
#include "testgui/shell/devicepages/kodiak/CKodiakCbDialogs.h"

#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"

namespace axo::testgui {
namespace {

// Two rows as on the panel. "GPS/NAV 2" repaints the view of 1490 (the
// breaker's bound view, which stands on other pages); its box shows the
// breaker through a view of the page's own.
constexpr std::array<BreakerBox, 20> kLowerBoxes{{
    {2589, "NO 2 PFD", &cbPfd2, 0, 0},
    {2008, "MFD", &cbMfd, 0, 1},
    {2606, "GPS/NAV 2", &cbGpsNav2, 0, 2, nullptr, 1490},
    {1489, "COMM 2", &cbCom2, 0, 3},
    {2594, "AUDIO 2", &cbAudio2, 0, 4},
    {2596, "ELT", &cbElt, 0, 5},
    {1438, "AVN BUS", &cbAvionicsMaster, 0, 6},
    {1738, "AUTO PILOT", &cbAutoPilot, 0, 7},
    {1499, "PITCH TRIM", &cbTrimElv, 0, 8},
    {2597, "RDR TRIM", &cbTrimRdr, 0, 9},
    {2598, "AIL TRIM", &cbTrimAil, 1, 0},
    {1403, "FLAPS", &cbFlaps, 1, 1},
    {2599, "YAW DAMP", &cbYawDamp, 1, 2},
    {2601, "LO FUEL WARN", &cbLowFuelWarn, 1, 3},
    {2600, "O/S GOV", &cbOverspeedGov, 1, 4},
    {1407, "IGN", &cbIgnEng, 1, 5},
    {1409, "START", &cbStartEng, 1, 6},
    {1705, "FLAP IND", &cbFlapsPosInd, 1, 7},
    {1732, "STBY ATT", &cbStbyHoriz, 1, 8},
    {2602, "AUX FUEL PUMP", &cbAuxFuelPump, 1, 9},
}};

// Lights, then power and heat, then avionics and instruments. "GPS/NAV 1"
// repaints the view of 1473, and its box a view of the page's own.
constexpr std::array<BreakerBox, 26> kUpperBoxes{{
    {1715, "LDG LTS", &cbLdgLts, 0, 0},
    {1717, "NAV LTS", &cbNavLts, 0, 1},
    {1714, "STROBE LTS", &cbStrobeLts, 0, 2},
    {1716, "TAXI LTS", &cbTaxiLts, 0, 3},
    {2593, "ICE INSP LTS", &cbIceInspLights, 0, 4},
    {2603, "CABIN LTS", &cbCabinLtsPwr, 0, 5},
    {1713, "PANEL LTS", &cbPanelLts, 0, 6},
    {2043, "ALT", &cbAlt1, 1, 0},
    {2586, "ALT SENSE", &cbAltField, 1, 1},
    {2044, "GEN", &cbAlt2, 1, 2},
    {2587, "STALL HEAT", &cbStallHeat, 1, 3},
    {2410, "ENGINE HEAT", &cbEngHeat, 1, 4},
    {1718, "L PITOT HEAT", &cbPitotHeat, 1, 5},
    {2588, "R PITOT HEAT", &cbPitotHeatR, 1, 6},
    {1706, "ICE PROT", &cbAntiIce, 1, 7},
    {2590, "INERTIAL SEP", &cbIceVane, 1, 8},
    {2007, "NO 1 PFD", &cbPfd, 2, 0},
    {2591, "ENG AFM INST", &cbEngAfmInst, 2, 1},
    {2604, "NO 1 AHRS", &cbAhrs, 2, 2},
    {2585, "NO 1 ADC", &cbAdc, 2, 3},
    {2605, "GPS/NAV 1", &cbGpsNav1, 2, 4, nullptr, 1473},
    {1472, "COMM 1", &cbCom1, 2, 5},
    {1707, "AUDIO 1", &cbAudioPanel, 2, 6},
    {1581, "XPDR", &cbXpndr, 2, 7},
    {2592, "ENG GAUGES", &cbEngGauges, 2, 8},
    {1464, "STALL WARN", &cbStallWarn, 2, 9},
}};

// Built at compile time from the same rows as the commands. The array length must match the rows
// written: a larger count would add zero-filled boxes at the end, and a smaller one does not
// compile.
constexpr auto kLowerList = listOfBoxes(kLowerBoxes);
constexpr auto kUpperList = listOfBoxes(kUpperBoxes);

// "TRIP ALL" toggles each breaker, as this panel's page always has.
constexpr auto kLowerCommands =
    boxCommands(kLowerBoxes, boxToggle, allBreakerButtons(IDC_KODIAK_LOWER_TRIP_ALL, AllBreakers::Toggle,
                                                       IDC_KODIAK_LOWER_RESET_ALL));
// Box clicks go to boxToggle, and the two page-wide buttons are added with ids 2730 and 2731. The
// constructor must give the resource the same two ids, or the drawn buttons and their commands
// part ways.
constexpr auto kUpperCommands =
    boxCommands(kUpperBoxes, boxToggle, allBreakerButtons(IDC_KODIAK_UPPER_TRIP_ALL, AllBreakers::Toggle,
                                                       IDC_KODIAK_UPPER_RESET_ALL));

}  // namespace

// The span points into the static table, so it stays valid for the whole run and keeps the table's
// order.
std::span<const BreakerBox> kodiakLowerBreakers() { return kLowerBoxes; }
std::span<const BreakerBox> kodiakUpperBreakers() { return kUpperBoxes; }

CKodiakLowerCbDialog::CKodiakLowerCbDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "Kodiak Lower CB", kLowerBoxes, {}, IDC_KODIAK_LOWER_TRIP_ALL,
                                          IDC_KODIAK_LOWER_RESET_ALL),
                       services, kLowerCommands, kLowerList) {
    // Needed for "GPS/NAV 2": its row names view 1490, so without a view of the page's own box
    // 2606 would not show its breaker.
    showBoxesOwnBreakers(kLowerBoxes);
}

CKodiakUpperCbDialog::CKodiakUpperCbDialog(PageServices& services)
    : BreakerTablePage(breakerBoxResource(kDialogId, "Kodiak Upper CB", kUpperBoxes, {}, IDC_KODIAK_UPPER_TRIP_ALL,
                                          IDC_KODIAK_UPPER_RESET_ALL),
                       services, kUpperCommands, kUpperList) {
    // Here it is box 2605, "GPS/NAV 1", that depends on this, as its row names view 1473.
    showBoxesOwnBreakers(kUpperBoxes);
}

}  // namespace axo::testgui
