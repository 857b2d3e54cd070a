/*
 * Lists global GUI items as macros that apply a given macro X to pairs of object name and item id.
 * The lists are expanded into extern declarations at the end of the header and into definitions in
 * GlobalItems.cpp, so one new line in a list both declares and defines an item. The list an entry
 * stands in decides the class of its object, whatever its name begins with. Neither expansion uses
 * the id, so neither would notice a wrong one.
 */
#pragma once
// The global items beside the breaker-cell ones: one object per item the
// binding table sets up, named after its item id. A further object with the
// same id carries the first of its own selectors (encoderAirspeedSel1) when
// the selectors differ, else a number (indicatorFadec2; after a name that
// ends in a digit, "_2"). Encoder items 78 and 79 have no names of their
// own. X(object, item id).

#include "hidcore/names/ItemIds.h"
#include "testgui/model/items/GuiItem.h"

// Object names must be unique, as they become variables in one namespace; ids may repeat.
// encoderAirspeed and encoderAirspeedSel1, for example, are two objects with the id
// ENCODER_AIRSPEED, so an id alone does not identify an object. The last entry ends in a backslash
// like the others, and the empty line after it is what closes the macro: without that line the
// next #define would become part of this list. The same holds for the lists below. Comments with
// two slashes cannot be put between entries, since the joined lines would turn the rest of the
// list into comment.
#define AXO_ENCODER_ITEMS(X) \
    X(encoderCom1CoarseFrequency, ENCODER_COM1_COARSE_FREQUENCY) \
    X(encoderCom1FineFrequency, ENCODER_COM1_FINE_FREQUENCY) \
    X(encoderCom2CoarseFrequency, ENCODER_COM2_COARSE_FREQUENCY) \
    X(encoderCom2FineFrequency, ENCODER_COM2_FINE_FREQUENCY) \
    X(encoderNav1CoarseFrequency, ENCODER_NAV1_COARSE_FREQUENCY) \
    X(encoderNav1FineFrequency, ENCODER_NAV1_FINE_FREQUENCY) \
    X(encoderNav2CoarseFrequency, ENCODER_NAV2_COARSE_FREQUENCY) \
    X(encoderNav2FineFrequency, ENCODER_NAV2_FINE_FREQUENCY) \
    X(encoderAdfCoarseFrequency, ENCODER_ADF_COARSE_FREQUENCY) \
    X(encoderAdfFineFrequency, ENCODER_ADF_FINE_FREQUENCY) \
    X(encoderDmeCoarseFrequency, ENCODER_DME_COARSE_FREQUENCY) \
    X(encoderDmeFineFrequency, ENCODER_DME_FINE_FREQUENCY) \
    X(encoderTransponderDigit1, ENCODER_TRANSPONDER_DIGIT_1) \
    X(encoderTransponderDigit2, ENCODER_TRANSPONDER_DIGIT_2) \
    X(encoderTransponderDigit3, ENCODER_TRANSPONDER_DIGIT_3) \
    X(encoderTransponderDigit4, ENCODER_TRANSPONDER_DIGIT_4) \
    X(encoderAltPreselectSetAltCoarse, ENCODER_ALT_PRESELECT_SET_ALT_COARSE) \
    X(encoderAltPreselectSetAlt, ENCODER_ALT_PRESELECT_SET_ALT) \
    X(encoderAltPreselectSetVsCoarse, ENCODER_ALT_PRESELECT_SET_VS_COARSE) \
    X(encoderAltPreselectSetVs, ENCODER_ALT_PRESELECT_SET_VS) \
    X(encoderAirspeed, ENCODER_AIRSPEED) \
    X(encoderAttitudeReference, ENCODER_ATTITUDE_REFERENCE) \
    X(encoderCrsDg, ENCODER_CRS_DG) \
    X(encoderCrs, ENCODER_CRS) \
    X(encoderDg, ENCODER_DG) \
    X(encoderAdfRa, ENCODER_ADF_RA) \
    X(encoderAdf, ENCODER_ADF) \
    X(encoderRa, ENCODER_RA) \
    X(encoderHdg, ENCODER_HDG) \
    X(encoderAlt, ENCODER_ALT) \
    X(encoderObs1, ENCODER_OBS_1) \
    X(encoderObs2, ENCODER_OBS_2) \
    X(encoderAirspeedSel1, ENCODER_AIRSPEED) \
    X(encoderRaSel1, ENCODER_RA) \
    X(encoderAdfSel1, ENCODER_ADF) \
    X(encoderAttitudeReferenceSel1, ENCODER_ATTITUDE_REFERENCE) \
    X(encoderObs2Sel1, ENCODER_OBS_2) \
    X(encoderCrsDgSel1, ENCODER_CRS_DG) \
    X(encoderCrsSel1, ENCODER_CRS) \
    X(encoderDgSel1, ENCODER_DG) \
    X(encoderAdfRaSel1, ENCODER_ADF_RA) \
    X(encoderHdgSel1, ENCODER_HDG) \
    X(encoderAltSel1, ENCODER_ALT) \
    X(encoderObs1Sel1, ENCODER_OBS_1) \
    X(encoderSTecVsFine, ENCODER_S_TEC_VS_FINE) \
    X(encoderGmc7xxTrim, ENCODER_GMC7XX_TRIM) \
    X(encoderGmc7xxAltSel, ENCODER_GMC7XX_ALT_SEL) \
    X(encoderGmc7xxCrs1, ENCODER_GMC7XX_CRS1) \
    X(encoderGmc7xxCrs2, ENCODER_GMC7XX_CRS2) \
    X(encoderGmc7xxHdg, ENCODER_GMC7XX_HDG) \
    X(encoderAudVol, ENCODER_AUD_VOL) \
    X(encoderAudCrsr, ENCODER_AUD_CRSR) \
    X(encoderG1000NavVolume, ENCODER_G1000_NAV_VOLUME) \
    X(encoderG1000NavCoarseFrequency, ENCODER_G1000_NAV_COARSE_FREQUENCY) \
    X(encoderG1000NavFineFrequency, ENCODER_G1000_NAV_FINE_FREQUENCY) \
    X(encoderG1000Hdg, ENCODER_G1000_HDG) \
    X(encoderG1000AltCoarse, ENCODER_G1000_ALT_COARSE) \
    X(encoderG1000AltFine, ENCODER_G1000_ALT_FINE) \
    X(encoderG1000ComVolume, ENCODER_G1000_COM_VOLUME) \
    X(encoderG1000ComCoarseFrequency, ENCODER_G1000_COM_COARSE_FREQUENCY) \
    X(encoderG1000ComFineFrequency, ENCODER_G1000_COM_FINE_FREQUENCY) \
    X(encoderG1000Crs, ENCODER_G1000_CRS) \
    X(encoderG1000Baro, ENCODER_G1000_BARO) \
    X(encoderG1000Range, ENCODER_G1000_RANGE) \
    X(encoderG1000FmsCoarse, ENCODER_G1000_FMS_COARSE) \
    X(encoderG1000FmsFine, ENCODER_G1000_FMS_FINE) \
    X(encoderGcu650750Vol, ENCODER_GCU_650_750_VOL) \
    X(encoderGcu650750Sm, ENCODER_GCU_650_750_SM) \
    X(encoderGcu650750Lg, ENCODER_GCU_650_750_LG) \
    X(encoderSpeedRef, ENCODER_SPEED_REF) \
    X(encoderN1Set, ENCODER_N1_SET) \
    X(encoderAudPilot, ENCODER_AUD_PILOT) \
    X(encoderAudPassenger, ENCODER_AUD_PASSENGER) \
    X(encoder430530ComVolume, ENCODER_430_530_COM_VOLUME) \
    X(encoder430530VlocVolume, ENCODER_430_530_VLOC_VOLUME) \
    X(encoder430530CoarseFrequency, ENCODER_430_530_COARSE_FREQUENCY) \
    X(encoder430530FineFrequency, ENCODER_430_530_FINE_FREQUENCY) \
    X(encoder430530CoarseSelect, ENCODER_430_530_COARSE_SELECT) \
    X(encoder430530FineSelect, ENCODER_430_530_FINE_SELECT) \
    X(encoderGcuRange, ENCODER_GCU_RANGE) \
    X(encoderGcuFmsCoarse, ENCODER_GCU_FMS_COARSE) \
    X(encoderGcuFmsFine, ENCODER_GCU_FMS_FINE) \
    X(encoderGcuCrs, ENCODER_GCU_CRS) \
    X(encoderItem79, 79) \
    X(encoderItem78, 78) \
    X(encoderG500Pfd, ENCODER_G500_PFD) \
    X(encoderG500MfdSm, ENCODER_G500_MFD_SM) \
    X(encoderG500MfdLg, ENCODER_G500_MFD_LG) \
    X(encoderCabinAlt, ENCODER_CABIN_ALT) \
    X(encoderCabinClimbRate, ENCODER_CABIN_CLIMB_RATE) \

// Entries named button... stand here as well and become GuiSwitchItem objects, from buttonAudPilot
// to buttonAltPreselectEng. Do not move them to the button list because of their names: that would
// change their class in the declaration and the definition together, so these two would still
// agree while the code using the objects met another type. The RMI switches come twice, the second
// pair with the same ids and the ending Sel1.
#define AXO_SWITCH_ITEMS(X) \
    X(switchDmeSelector, SWITCH_DME_SELECTOR) \
    X(switchRmi1, SWITCH_RMI_1) \
    X(switchRmi2, SWITCH_RMI_2) \
    X(switchRmi1Sel1, SWITCH_RMI_1) \
    X(switchRmi2Sel1, SWITCH_RMI_2) \
    X(buttonAudPilot, BUTTON_AUD_PILOT) \
    X(buttonAudCopilot, BUTTON_AUD_COPILOT) \
    X(buttonAudTestAll, BUTTON_AUD_TEST_ALL) \
    X(buttonAudSpkr, BUTTON_AUD_SPKR) \
    X(buttonAudCom1Com2Split, BUTTON_AUD_COM1_COM2_SPLIT) \
    X(buttonAudCom2Mic, BUTTON_AUD_COM2_MIC) \
    X(buttonAudCom1Mic, BUTTON_AUD_COM1_MIC) \
    X(buttonAudTest, BUTTON_AUD_TEST) \
    X(buttonAudAdf, BUTTON_AUD_ADF) \
    X(buttonAudDme, BUTTON_AUD_DME) \
    X(buttonAudNav2, BUTTON_AUD_NAV2) \
    X(buttonAudNav1, BUTTON_AUD_NAV1) \
    X(buttonAudCom2, BUTTON_AUD_COM2) \
    X(buttonAudCom1, BUTTON_AUD_COM1) \
    X(buttonAudMkrMute, BUTTON_AUD_MKR_MUTE) \
    X(buttonAudPlay, BUTTON_AUD_PLAY) \
    X(buttonAudManSq, BUTTON_AUD_MAN_SQ) \
    X(buttonAudAux, BUTTON_AUD_AUX) \
    X(buttonAudPa, BUTTON_AUD_PA) \
    X(buttonAudTel, BUTTON_AUD_TEL) \
    X(buttonAudTelMusic, BUTTON_AUD_TEL_MUSIC) \
    X(buttonAudMusic, BUTTON_AUD_MUSIC) \
    X(buttonAudVolPb, BUTTON_AUD_VOL_PB) \
    X(buttonAudPass, BUTTON_AUD_PASS) \
    X(buttonAudCom3, BUTTON_AUD_COM3) \
    X(buttonAudCom3Mic, BUTTON_AUD_COM3_MIC) \
    X(buttonAudSens, BUTTON_AUD_SENS) \
    X(buttonAltPreselectArm, BUTTON_ALT_PRESELECT_ARM) \
    X(buttonAltPreselectEng, BUTTON_ALT_PRESELECT_ENG) \

// Just the RMI buttons are of the class GuiButtonItem: two ids with two objects each. buttonRmi1
// and buttonRmi1Sel1 share BUTTON_RMI_1, in the same way as switchRmi1 and switchRmi1Sel1 share
// their id in the list above.
#define AXO_BUTTON_ITEMS(X) \
    X(buttonRmi1, BUTTON_RMI_1) \
    X(buttonRmi2, BUTTON_RMI_2) \
    X(buttonRmi1Sel1, BUTTON_RMI_1) \
    X(buttonRmi2Sel1, BUTTON_RMI_2) \

// A digit at the end of a name does not by itself mean a second object. indicatorAutopilotNav2 is
// a further object for INDICATOR_AUTOPILOT_NAV, but indicatorGcuNav2 and indicatorAutopilotXfr2
// have ids of their own that end in 2. The underscore keeps such names apart: indicatorAudNav2
// belongs to INDICATOR_AUD_NAV2, indicatorAudNav1_2 is the further object for INDICATOR_AUD_NAV1,
// and indicatorAudNav2_2 the one for INDICATOR_AUD_NAV2. Look at the id in the second column
// before using or adding a name.
#define AXO_INDICATOR_ITEMS(X) \
    X(indicatorAudPilot, INDICATOR_AUD_PILOT) \
    X(indicatorAudCopilot, INDICATOR_AUD_COPILOT) \
    X(indicatorAudTestAll, INDICATOR_AUD_TEST_ALL) \
    X(indicatorAudSpkr, INDICATOR_AUD_SPKR) \
    X(indicatorAudCom1Com2Split, INDICATOR_AUD_COM1_COM2_SPLIT) \
    X(indicatorAudCom2Mic, INDICATOR_AUD_COM2_MIC) \
    X(indicatorAudCom1Mic, INDICATOR_AUD_COM1_MIC) \
    X(indicatorAudTest, INDICATOR_AUD_TEST) \
    X(indicatorAudAdf, INDICATOR_AUD_ADF) \
    X(indicatorAudDme, INDICATOR_AUD_DME) \
    X(indicatorAudNav2, INDICATOR_AUD_NAV2) \
    X(indicatorAudNav1, INDICATOR_AUD_NAV1) \
    X(indicatorAudCom2, INDICATOR_AUD_COM2) \
    X(indicatorAudCom1, INDICATOR_AUD_COM1) \
    X(indicatorAudMkrMute, INDICATOR_AUD_MKR_MUTE) \
    X(indicatorAudPlay, INDICATOR_AUD_PLAY) \
    X(indicatorAudManSq, INDICATOR_AUD_MAN_SQ) \
    X(indicatorAudAux, INDICATOR_AUD_AUX) \
    X(indicatorAudPa, INDICATOR_AUD_PA) \
    X(indicatorAudTel, INDICATOR_AUD_TEL) \
    X(indicatorAudTelMusic, INDICATOR_AUD_TEL_MUSIC) \
    X(indicatorAudMusic, INDICATOR_AUD_MUSIC) \
    X(indicatorAudPass, INDICATOR_AUD_PASS) \
    X(indicatorAudCom3, INDICATOR_AUD_COM3) \
    X(indicatorAudCom3Mic, INDICATOR_AUD_COM3_MIC) \
    X(indicatorAudHi, INDICATOR_AUD_HI) \
    X(indicatorAudSens, INDICATOR_AUD_SENS) \
    X(indicatorAltArm, INDICATOR_ALT_ARM) \
    X(indicatorAltVs, INDICATOR_ALT_VS) \
    X(indicatorAudVolsqVol, INDICATOR_AUD_VOLSQ_VOL) \
    X(indicatorAudVolsqSq, INDICATOR_AUD_VOLSQ_SQ) \
    X(indicatorAudLo, INDICATOR_AUD_LO) \
    X(indicatorAdfBfo, INDICATOR_ADF_BFO) \
    X(indicatorAdfAdf, INDICATOR_ADF_ADF) \
    X(indicatorAdfAnt, INDICATOR_ADF_ANT) \
    X(indicatorDmeNm, INDICATOR_DME_NM) \
    X(indicatorDmeKt, INDICATOR_DME_KT) \
    X(indicatorDmeMhz, INDICATOR_DME_MHZ) \
    X(indicatorDmeMin, INDICATOR_DME_MIN) \
    X(indicatorAutopilotFd, INDICATOR_AUTOPILOT_FD) \
    X(indicatorAutopilotAlt, INDICATOR_AUTOPILOT_ALT) \
    X(indicatorAutopilotHdg, INDICATOR_AUTOPILOT_HDG) \
    X(indicatorAutopilotPitchAscend, INDICATOR_AUTOPILOT_PITCH_ASCEND) \
    X(indicatorAutopilotPitchDescend, INDICATOR_AUTOPILOT_PITCH_DESCEND) \
    X(indicatorAutopilotGs, INDICATOR_AUTOPILOT_GS) \
    X(indicatorAutopilotNav, INDICATOR_AUTOPILOT_NAV) \
    X(indicatorAutopilotApr, INDICATOR_AUTOPILOT_APR) \
    X(indicatorAutopilotBc, INDICATOR_AUTOPILOT_BC) \
    X(indicatorAutopilotTrim, INDICATOR_AUTOPILOT_TRIM) \
    X(indicatorAutopilotAp, INDICATOR_AUTOPILOT_AP) \
    X(indicatorAutopilotSby, INDICATOR_AUTOPILOT_SBY) \
    X(indicatorAutopilotVorapr, INDICATOR_AUTOPILOT_VORAPR) \
    X(indicatorAutopilotAltsel, INDICATOR_AUTOPILOT_ALTSEL) \
    X(indicatorAutopilotVs, INDICATOR_AUTOPILOT_VS) \
    X(indicatorAutopilotIas, INDICATOR_AUTOPILOT_IAS) \
    X(indicatorAutopilotBankLimit, INDICATOR_AUTOPILOT_BANK_LIMIT) \
    X(indicatorAutopilotSoftRide, INDICATOR_AUTOPILOT_SOFT_RIDE) \
    X(indicatorAutopilotYd, INDICATOR_AUTOPILOT_YD) \
    X(indicatorAltCapt, INDICATOR_ALT_CAPT) \
    X(indicatorAltAlert, INDICATOR_ALT_ALERT) \
    X(indicatorAltUpArrow, INDICATOR_ALT_UP_ARROW) \
    X(indicatorAltDnArrow, INDICATOR_ALT_DN_ARROW) \
    X(indicatorTransponderIdent, INDICATOR_TRANSPONDER_IDENT) \
    X(indicatorPreciseFlightO2, INDICATOR_PRECISE_FLIGHT_O2) \
    X(indicatorRpm, INDICATOR_RPM) \
    X(indicatorAltFtPerMin, INDICATOR_ALT_FT_PER_MIN) \
    X(indicatorFadec, INDICATOR_FADEC) \
    X(indicatorFadec2, INDICATOR_FADEC) \
    X(indicatorIbf, INDICATOR_IBF) \
    X(indicatorIbf2, INDICATOR_IBF) \
    X(indicatorGcuFms, INDICATOR_GCU_FMS) \
    X(indicatorGcuCom, INDICATOR_GCU_COM) \
    X(indicatorGcuCom1, INDICATOR_GCU_COM1) \
    X(indicatorGcuCom2, INDICATOR_GCU_COM2) \
    X(indicatorGcuNav, INDICATOR_GCU_NAV) \
    X(indicatorGcuNav1, INDICATOR_GCU_NAV1) \
    X(indicatorGcuNav2, INDICATOR_GCU_NAV2) \
    X(indicatorGcuPfd, INDICATOR_GCU_PFD) \
    X(indicatorGcuMfd, INDICATOR_GCU_MFD) \
    X(indicatorGcuXpdr, INDICATOR_GCU_XPDR) \
    X(indicatorAutopilotHdg2, INDICATOR_AUTOPILOT_HDG) \
    X(indicatorAutopilotApr2, INDICATOR_AUTOPILOT_APR) \
    X(indicatorAutopilotNav2, INDICATOR_AUTOPILOT_NAV) \
    X(indicatorAutopilotBc2, INDICATOR_AUTOPILOT_BC) \
    X(indicatorAutopilotBankLimit2, INDICATOR_AUTOPILOT_BANK_LIMIT) \
    X(indicatorAutopilotXfr1, INDICATOR_AUTOPILOT_XFR_1) \
    X(indicatorAutopilotXfr2, INDICATOR_AUTOPILOT_XFR_2) \
    X(indicatorAutopilotAp2, INDICATOR_AUTOPILOT_AP) \
    X(indicatorAutopilotYd2, INDICATOR_AUTOPILOT_YD) \
    X(indicatorAutopilotAlt2, INDICATOR_AUTOPILOT_ALT) \
    X(indicatorAutopilotVs2, INDICATOR_AUTOPILOT_VS) \
    X(indicatorAutopilotVnv, INDICATOR_AUTOPILOT_VNV) \
    X(indicatorAutopilotFlc, INDICATOR_AUTOPILOT_FLC) \
    X(indicatorAudMkrMute2, INDICATOR_AUD_MKR_MUTE) \
    X(indicatorAudCom1_2, INDICATOR_AUD_COM1) \
    X(indicatorAudCom2_2, INDICATOR_AUD_COM2) \
    X(indicatorAudCom3_2, INDICATOR_AUD_COM3) \
    X(indicatorAudNav1_2, INDICATOR_AUD_NAV1) \
    X(indicatorAudNav2_2, INDICATOR_AUD_NAV2) \
    X(indicatorAudCom1Mic2, INDICATOR_AUD_COM1_MIC) \
    X(indicatorAudCom2Mic2, INDICATOR_AUD_COM2_MIC) \
    X(indicatorAudCom3Mic2, INDICATOR_AUD_COM3_MIC) \
    X(indicatorAudAux2, INDICATOR_AUD_AUX) \
    X(indicatorAudTelMusic2, INDICATOR_AUD_TEL_MUSIC) \
    X(indicatorAudMusic2, INDICATOR_AUD_MUSIC) \
    X(indicatorAudManSq2, INDICATOR_AUD_MAN_SQ) \
    X(indicatorAudPilot2, INDICATOR_AUD_PILOT) \
    X(indicatorAudCopilot2, INDICATOR_AUD_COPILOT) \
    X(indicatorAudPass2, INDICATOR_AUD_PASS) \
    X(indicatorAudSpkr2, INDICATOR_AUD_SPKR) \
    X(indicatorLollypop, INDICATOR_LOLLYPOP) \

// No id is repeated in this list, so an id leads to one object here, unlike in the encoder,
// switch, button and indicator lists.
#define AXO_ANNUNCIATOR_ITEMS(X) \
    X(annFadecWarnA, ANN_FADEC_WARN_A) \
    X(annFadecWarnB, ANN_FADEC_WARN_B) \
    X(annAedCaution, ANN_AED_CAUTION) \
    X(annCedCaution, ANN_CED_CAUTION) \
    X(annGlowPlug, ANN_GLOW_PLUG) \
    X(annAlternatorWarn, ANN_ALTERNATOR_WARN) \

// Breakers that no row of cb_info points to, so a walk of that table does not put them in a grid
// cell. Their names must differ from those in AXO_CELL_BREAKER_ITEMS, because both lists define
// objects of the same class in the same namespace and a repeated name would be defined twice. The
// last four show the difference between name and id: cbEbus1Sel1 has the id CB_EBUS1, which the
// grid tests also give to the cell item cbEbus1. Mind the near names cbEngIgniterL, cbEngIgniterR
// and cbEngIgnitor, which are three separate objects.
#define AXO_FURTHER_BREAKER_ITEMS(X) \
    X(cbGarminEngineAirframeL, CB_GARMIN_ENGINE_AIRFRAME_L) \
    X(cbGarminEngineAirframeR, CB_GARMIN_ENGINE_AIRFRAME_R) \
    X(cbEngIgniterL, CB_ENG_IGNITER_L) \
    X(cbEngIgniterR, CB_ENG_IGNITER_R) \
    X(cbElecFlapMotor, CB_ELEC_FLAP_MOTOR) \
    X(cbAltEncoding, CB_ALT_ENCODING) \
    X(cbHydSystem, CB_HYD_SYSTEM) \
    X(cbInstrDatV, CB_INSTR_DAT_V) \
    X(cbInstrAmps, CB_INSTR_AMPS) \
    X(cbIbf, CB_IBF) \
    X(cbEngIgnitor, CB_ENG_IGNITOR) \
    X(cbPedalStop, CB_PEDAL_STOP) \
    X(cbInstEngNg, CB_INST_ENG_NG) \
    X(cbInstEngNp, CB_INST_ENG_NP) \
    X(cbInstEngNr, CB_INST_ENG_NR) \
    X(cbInstEngOilPress, CB_INST_ENG_OIL_PRESS) \
    X(cbInstEngOilTemp, CB_INST_ENG_OIL_TEMP) \
    X(cbInstXmsnOilPress, CB_INST_XMSN_OIL_PRESS) \
    X(cbInstXmsnOilTemp, CB_INST_XMSN_OIL_TEMP) \
    X(cbFuelValve, CB_FUEL_VALVE) \
    X(cbFuelInstrPress, CB_FUEL_INSTR_PRESS) \
    X(cbFuelInstrQty, CB_FUEL_INSTR_QTY) \
    X(cbEbus3Sel1, CB_EBUS3) \
    X(cbEbus4Sel1, CB_EBUS4) \
    X(cbEbus1Sel1, CB_EBUS1) \
    X(cbEbus2Sel1, CB_EBUS2) \

namespace axo::testgui {

// The semicolon belongs to the macro because the list entries have none. With extern the line
// makes no object, so the header can be included in many source files while the one definition
// stays in GlobalItems.cpp. X(encoderCrs, ENCODER_CRS) becomes "extern GuiEncoderItem
// encoderCrs;", and the id is dropped.
#define AXO_DECLARE_ENCODER(object, id) extern GuiEncoderItem object;
#define AXO_DECLARE_SWITCH(object, id) extern GuiSwitchItem object;
#define AXO_DECLARE_BUTTON(object, id) extern GuiButtonItem object;
// The class written here must be the one in the matching AXO_DEFINE_ macro of GlobalItems.cpp.
// That source file includes this header, so a difference between the two is a compile error there.
#define AXO_DECLARE_INDICATOR(object, id) extern GuiIndicatorItem object;
#define AXO_DECLARE_ANNUNCIATOR(object, id) extern GuiAnnunciatorItem object;
// The same class as the breaker-cell items have, so a pointer to one of these also fits the item
// member of a CbInfo row.
#define AXO_DECLARE_BREAKER(object, id) extern GuiCircuitBreakerItem object;
// Expanded inside the namespace, so the objects belong to axo::testgui. Macros know no namespaces,
// which is why the helper macros are removed again below. The list macros stay defined, since
// GlobalItems.cpp expands them after including the header. A new list needs its own line here and
// another in GlobalItems.cpp: with the declaration alone, code that uses the object compiles but
// does not link.
AXO_ENCODER_ITEMS(AXO_DECLARE_ENCODER)
AXO_SWITCH_ITEMS(AXO_DECLARE_SWITCH)
AXO_BUTTON_ITEMS(AXO_DECLARE_BUTTON)
AXO_INDICATOR_ITEMS(AXO_DECLARE_INDICATOR)
AXO_ANNUNCIATOR_ITEMS(AXO_DECLARE_ANNUNCIATOR)
AXO_FURTHER_BREAKER_ITEMS(AXO_DECLARE_BREAKER)
#undef AXO_DECLARE_ENCODER
#undef AXO_DECLARE_SWITCH
#undef AXO_DECLARE_BUTTON
#undef AXO_DECLARE_INDICATOR
#undef AXO_DECLARE_ANNUNCIATOR
#undef AXO_DECLARE_BREAKER

}  // namespace axo::testgui
