/*
 * Repaints a fixed list of bound views and puts the avionics indicators into their first state.
 * Two tables drive it: refreshedViews names views by item and control, and avionicsStackIndicators
 * names the items to reset. allControlViews turns the first table into view pointers through the
 * binding table, refreshAllControlViews walks them in order, and resetAvionicsStackItems walks the
 * second table and may call that refresh after each item. Row order in refreshedViews is
 * behaviour, since a later painting covers an earlier one on the same control. The items are
 * globals, so a reset is seen by all their other users.
 */
#include "testgui/model/outputs/ViewRefresh.h"

#include "testgui/model/bindings/BindingTable.h"
#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/GlobalItems.h"

namespace axo::testgui {
namespace {

// A bound view, by its item and its control.
struct ViewOf {
    // Neither field names a view alone, so both are needed for the lookup. One item may have
    // several controls, as indicatorAudHi has 1927 and 1288, and one control may serve several
    // items, as 2839 does for indicatorGcuNav1, indicatorGcuPfd, indicatorAutopilotXfr2 and
    // indicatorAudCopilot2.
    const GuiItem* item;
    int controlId;
};

// In painting order; where two views share a control, the later one's
// painting is what stays.
constexpr ViewOf refreshedViews[] = {
    {&indicatorAudPilot, 1262},
    {&indicatorAudCopilot, 1268},
    {&indicatorAudTestAll, 1269},
    {&indicatorAudSpkr, 1267},
    {&indicatorAudCom1Com2Split, 1266},
    {&indicatorAudCom2Mic, 1265},
    {&indicatorAudCom1Mic, 1264},
    {&indicatorAudSens, 1263},
    {&indicatorAudHi, 1927},
    {&indicatorAudHi, 1288},
    {&indicatorAudLo, 1289},
    {&indicatorAudTest, 1261},
    {&indicatorAudAdf, 1260},
    {&indicatorAudDme, 1259},
    {&indicatorAudNav2, 1258},
    {&indicatorAudNav1, 1257},
    {&indicatorAudCom2, 1256},
    {&indicatorAudCom1, 1255},
    {&indicatorAudMkrMute, 1254},
    {&indicatorAudPlay, 1921},
    {&indicatorAudManSq, 1922},
    {&indicatorAudAux, 1920},
    {&indicatorAudPa, 1919},
    {&indicatorAudTel, 1918},
    {&indicatorAudTelMusic, 2941},
    {&indicatorAudMusic, 2945},
    {&buttonAudVolPb, 2924},
    {&indicatorAudPass, 2946},
    {&indicatorAudCom3, 1917},
    {&indicatorAudCom3Mic, 1916},
    {&indicatorAudVolsqVol, 1923},
    {&indicatorAudVolsqSq, 1924},
    {&indicatorAdfAdf, 1207},
    {&indicatorAdfAnt, 1208},
    {&indicatorAdfBfo, 1173},
    {&indicatorDmeNm, 1219},
    {&indicatorDmeKt, 1220},
    {&indicatorDmeMhz, 1221},
    {&indicatorDmeMin, 1222},
    {&indicatorAltArm, 1134},
    {&indicatorAltAlert, 1137},
    {&indicatorAltCapt, 1136},
    {&indicatorAltFtPerMin, 1138},
    {&indicatorAltVs, 1132},
    {&indicatorAltUpArrow, 1128},
    {&indicatorAltDnArrow, 1130},
    {&indicatorTransponderIdent, 1235},
    {&indicatorAutopilotFd, 1236},
    {&indicatorAutopilotAlt, 1237},
    {&indicatorAutopilotHdg, 1238},
    {&indicatorAutopilotGs, 1239},
    {&indicatorAutopilotNav, 1240},
    {&indicatorAutopilotApr, 1241},
    {&indicatorAutopilotBc, 1242},
    {&indicatorAutopilotTrim, 1306},
    {&indicatorAutopilotAp, 1243},
    {&indicatorAutopilotPitchDescend, 1699},
    {&indicatorAutopilotPitchAscend, 1698},
    {&indicatorAutopilotSby, 1690},
    {&indicatorAutopilotVorapr, 1683},
    {&indicatorAutopilotAltsel, 1682},
    {&indicatorAutopilotVs, 1686},
    {&indicatorAutopilotIas, 1688},
    {&indicatorAutopilotBankLimit, 1694},
    {&indicatorAutopilotSoftRide, 1696},
    {&indicatorAutopilotYd, 1692},
    {&indicatorFadec, 2801},
    {&indicatorFadec2, 2802},
    {&indicatorGcuFms, 2832},
    {&indicatorGcuFms, 2831},
    {&indicatorGcuCom, 2833},
    {&indicatorGcuCom1, 2837},
    {&indicatorGcuCom1, 2834},
    {&indicatorGcuCom2, 2847},
    {&indicatorGcuCom2, 2861},
    {&indicatorGcuNav, 2834},
    {&indicatorGcuNav1, 2860},
    {&indicatorGcuNav1, 2839},
    {&indicatorGcuPfd, 2839},
    {&indicatorGcuMfd, 2840},
    {&indicatorGcuNav2, 2838},
    {&indicatorGcuNav2, 2840},
    {&indicatorGcuXpdr, 2835},
    {&indicatorGcuXpdr, 2841},
    {&indicatorAutopilotHdg2, 2854},
    {&indicatorAutopilotHdg2, 2879},
    {&indicatorAutopilotApr2, 2855},
    {&indicatorAutopilotApr2, 2880},
    {&indicatorAutopilotNav2, 2849},
    {&indicatorAutopilotNav2, 2881},
    {&indicatorAutopilotBc2, 2856},
    {&indicatorAutopilotBc2, 2882},
    {&indicatorAutopilotBankLimit2, 2838},
    {&indicatorAutopilotBankLimit2, 2883},
    {&indicatorAutopilotXfr1, 2840},
    {&indicatorAutopilotXfr1, 2886},
    {&indicatorAutopilotXfr2, 2839},
    {&indicatorAutopilotXfr2, 2887},
    {&indicatorAutopilotAp2, 2851},
    {&indicatorAutopilotAp2, 2884},
    {&indicatorAutopilotAlt2, 2857},
    {&indicatorAutopilotAlt2, 2888},
    {&indicatorAutopilotYd2, 2853},
    {&indicatorAutopilotYd2, 2885},
    {&indicatorAutopilotVs2, 2837},
    {&indicatorAutopilotVs2, 2889},
    {&indicatorAutopilotVnv, 2841},
    {&indicatorAutopilotVnv, 2890},
    {&indicatorAutopilotFlc, 2846},
    {&indicatorAutopilotFlc, 2891},
    {&indicatorAudMkrMute2, 2917},
    {&indicatorAudMkrMute2, 2928},
    {&indicatorAudCom1_2, 2918},
    {&indicatorAudCom1_2, 2927},
    {&indicatorAudCom2_2, 2919},
    {&indicatorAudCom2_2, 2929},
    {&indicatorAudCom3_2, 2852},
    {&indicatorAudCom3_2, 2943},
    {&indicatorAudNav1_2, 2859},
    {&indicatorAudNav1_2, 2944},
    {&indicatorAudNav2_2, 2920},
    {&indicatorAudNav2_2, 2930},
    {&indicatorAudCom1Mic2, 2923},
    {&indicatorAudCom1Mic2, 2933},
    {&indicatorAudCom2Mic2, 2922},
    {&indicatorAudCom2Mic2, 2932},
    {&indicatorAudCom3Mic2, 2921},
    {&indicatorAudCom3Mic2, 2931},
    {&indicatorAudAux2, 2857},
    {&indicatorAudAux2, 2888},
    {&indicatorAudTelMusic2, 2850},
    {&indicatorAudTelMusic2, 2942},
    {&indicatorAudMusic2, 2864},
    {&indicatorAudMusic2, 2895},
    {&indicatorAudManSq2, 2865},
    {&indicatorAudManSq2, 2896},
    {&indicatorAudPilot2, 2861},
    {&indicatorAudPilot2, 2890},
    {&indicatorAudCopilot2, 2839},
    {&indicatorAudCopilot2, 2892},
    {&indicatorAudPass2, 2862},
    {&indicatorAudPass2, 2893},
    {&indicatorAudSpkr2, 2863},
    {&indicatorAudSpkr2, 2894},
    {&indicatorLollypop, 2872},
    {&indicatorLollypop, 2885},
    {&cbEbus3, 1712},
    {&cbEbus3Sel1, 1399},
    {&cbEbus4, 1398},
    {&cbEbus4Sel1, 1400},
    {&cbOilP, 1421},
    {&cbOilP2, 1422},
    {&cbElecFlapControl, 1404},
    {&cbElecFlapMotor, 3348},
    {&cbFuelCrossfeed, 1382},
    {&cbFirewallFuelCutoffL, 1386},
    {&cbFirewallFuelCutoffR, 1388},
    {&cbFuelPumpL, 1720},
    {&cbFuelPumpR, 1721},
    {&cbAuxFuelPumpL, 1391},
    {&cbAuxFuelPumpR, 1392},
    {&cbPropDeice, 1401},
    {&cbEngIgniterL, 3346},
    {&cbEngIgniterR, 3347},
    {&cbStarterRelayL, 1409},
    {&cbStarterRelayR, 1410},
    {&cbInstEngTorque, 1413},
    {&cbInstEngTorqueR, 1414},
    {&annFadecWarnA, 2955},
    {&annFadecWarnA, 2957},
    {&annFadecWarnB, 2956},
    {&annFadecWarnB, 2958},
    {&annAedCaution, 2960},
    {&annAedCaution, 2821},
    {&annCedCaution, 2837},
    {&annCedCaution, 2822},
    {&annGlowPlug, 2838},
    {&annGlowPlug, 2825},
    {&annAlternatorWarn, 2962},
    {&annAlternatorWarn, 2961},
};

// The items that a reset touches, each listed once however many views it has. The set is narrower
// than the painted one: breakers, annunciators and the Gcu indicators are repainted but not reset.
// The order is that of the reset and differs in places from refreshedViews, for instance in the
// Alt group, so an index into one table means nothing in the other. The pointers are to non-const
// items because setFirstState changes them.
GuiIndicatorItem* const avionicsStackIndicators[] = {
    &indicatorAudPilot, &indicatorAudCopilot, &indicatorAudTestAll, &indicatorAudSpkr, &indicatorAudCom1Com2Split, &indicatorAudCom2Mic, &indicatorAudCom1Mic, &indicatorAudSens, &indicatorAudHi, &indicatorAudLo, &indicatorAudTest, &indicatorAudAdf, &indicatorAudDme, &indicatorAudNav2, &indicatorAudNav1, &indicatorAudCom2, &indicatorAudCom1, &indicatorAudMkrMute, &indicatorAudPlay, &indicatorAudManSq, &indicatorAudAux, &indicatorAudPa, &indicatorAudTel, &indicatorAudTelMusic, &indicatorAudMusic, &indicatorAudPass, &indicatorAudCom3, &indicatorAudCom3Mic, &indicatorAudVolsqVol, &indicatorAudVolsqSq, &indicatorAdfAdf, &indicatorAdfAnt, &indicatorAdfBfo, &indicatorDmeNm, &indicatorDmeKt, &indicatorDmeMhz, &indicatorDmeMin, &indicatorAltVs, &indicatorAltAlert, &indicatorAltUpArrow, &indicatorAltDnArrow, &indicatorAltArm, &indicatorAltCapt, &indicatorAltFtPerMin, &indicatorTransponderIdent, &indicatorAutopilotFd, &indicatorAutopilotAlt, &indicatorAutopilotHdg, &indicatorAutopilotGs, &indicatorAutopilotNav, &indicatorAutopilotApr, &indicatorAutopilotBc, &indicatorAutopilotTrim, &indicatorAutopilotAp, &indicatorAutopilotSby, &indicatorAutopilotVorapr, &indicatorAutopilotAltsel, &indicatorAutopilotVs, &indicatorAutopilotIas, &indicatorAutopilotBankLimit, &indicatorAutopilotSoftRide, &indicatorAutopilotYd, &indicatorAudMkrMute2, &indicatorAudCom1_2, &indicatorAudCom2_2, &indicatorAudCom3_2, &indicatorAudNav1_2, &indicatorAudNav2_2, &indicatorAudCom1Mic2, &indicatorAudCom2Mic2, &indicatorAudCom3Mic2, &indicatorAudAux2, &indicatorAudTelMusic2, &indicatorAudMusic2, &indicatorAudManSq2, &indicatorAudPilot2, &indicatorAudCopilot2, &indicatorAudPass2, &indicatorAudSpkr2, &indicatorFadec,
};

}  // namespace

// Looks each row up again on every call, so the result follows the binding table as it stands at
// that moment. The vector holds plain pointers and owns none of the views.
std::vector<GuiControlView*> allControlViews() {
    std::vector<GuiControlView*> views;
    // A lookup that gives null still takes its slot, which keeps index i of the result equal to
    // row i of refreshedViews. Skipping nulls here would shift every later view, and callers that
    // index the result would get the wrong one.
    for (const ViewOf& each : refreshedViews) views.push_back(boundViewOf(*each.item, each.controlId));
    return views;
}

// Each call builds the whole list anew, which costs an allocation and one table lookup per row, so
// calling it in a loop multiplies that work.
void refreshAllControlViews() {
    // The loop may run straight over the returned vector because a range-for keeps that temporary
    // alive until the loop ends.
    for (GuiControlView* view : allControlViews()) {
        // A row without a bound view is passed over and the views after it are still painted.
        if (view) view->refresh();
    }
}

// Resets the items one by one in table order and hands each the library, through which it can send
// its command. Any non-zero noRepaint suppresses the painting, and the controls then keep their
// old look until someone refreshes them. With zero, the cost is a full refresh per item: 80 items
// times 180 views make 14,400 view refreshes.
void resetAvionicsStackItems(VormelApi& library, std::uint8_t noRepaint) {
    for (GuiIndicatorItem* item : avionicsStackIndicators) {
        item->setFirstState(library);
        // The refresh covers all listed views, not just those of the item that was reset. Shared
        // controls thus end with the painting of their last listed view: 2890 belongs to
        // indicatorAutopilotVnv and then to indicatorAudPilot2, and painting the first alone would
        // leave its look on top. It stands inside the loop, so the steps between two resets become
        // visible too.
        if (noRepaint == 0) refreshAllControlViews();
    }
}

// The span refers to the static table, so it stays valid for the whole run. Its slots are const,
// but the items behind them can be changed.
std::span<GuiIndicatorItem* const> avionicsStackItems() { return avionicsStackIndicators; }

}  // namespace axo::testgui
