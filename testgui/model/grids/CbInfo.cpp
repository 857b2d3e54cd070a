/*
 * Builds the constant table that says which breaker item and caption go together in the panel
 * grids. A walk hands the rows to ResourceCluster::addCell in index order, until it meets the null
 * label. Order matters when two rows land in one cell, since the later caption and item replace
 * the earlier: rows 15 and 16 do so if their items share one id and selector. Rows 0 and 58 have a
 * null item, which addCell refuses with -7, but their labels are not null, so they do not end the
 * walk.
 */
#include "testgui/model/grids/CbInfo.h"

#include "testgui/model/instances/BreakerItems.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {

namespace {

// Every breaker row and row 0 carry the same two tables.
constexpr CbInfo row(const char* label, GuiCircuitBreakerItem* item) {
    // Members are filled by position, so a new member order in CbInfo has to be followed here and
    // in the two rows written out by hand. The counts come from the colour arrays, and a text
    // table needs at least as many entries as its colour array. Only addresses are stored, so what
    // they point at must outlive the table. Two rows may share an item, as 65 and 115 do with
    // cbAltField. A new row needs a higher cbInfoRowCount: too many rows do not compile, too few
    // leave extra zeroed rows at the end.
    return {label,
            item,
            static_cast<int>(offGreenRed.size()),
            offGreenRed.data(),
            breakerStateTexts.data(),
            static_cast<int>(orangeCyanMagenta.size()),
            orangeCyanMagenta.data(),
            breakerCommandTexts.data(),
            0};
}

}  // namespace

// The runs of spaces inside labels are part of them: the caption controls
// are narrow and break the text into lines at the spaces.
const std::array<CbInfo, cbInfoRowCount + 1> cb_info{{
    row("<NONE>", nullptr),  // 0
    row("Bus Feeder 1", &cbEbus1),  // 1
    row("Bus Feeder 2", &cbEbus2),  // 2
    row("Bus Feeder 3", &cbEbus3),  // 3
    row("Bus Feeder 4", &cbEbus4),  // 4
    row("Flap Motor 1", &cbFlapMotor1),  // 5
    row("Flap Cntl  OR Motor 2", &cbElecFlapControl),  // 6
    row("L Gen Control", &cbElecGenControl),  // 7
    row("R Gen Control", &cbElecGenControlR),  // 8
    row("Left Torque", &cbInstEngTorque),  // 9
    row("Right Torque", &cbInstEngTorqueR),  // 10
    row("L Turbine Tach", &cbN1),  // 11
    row("R Turbine Tach", &cbN1R),  // 12
    row("L PROP Tach", &cbPropTachL),  // 13
    row("R PROP Tach", &cbPropTachR),  // 14
    row("L Oil Pressure", &cbOilP),  // 15
    row("R Oil Pressure", &cbOilP2),  // 16
    row("L Oil Pressure", &cbOilPressureLeft),  // 17
    row("R Oil Pressure", &cbOilPressureRight),  // 18
    row(" Stall   Warn", &cbStallWarn),  // 19
    row("Pitch Trim", &cbTrimElv),  // 20
    row("Ldg Gear Ind", &cbWarnsLandingGearInd),  // 21
    row("Ldg Gear Warn", &cbWarnsLandingGearPower),  // 22
    row("AP   Servos", &cbAutoServo),  // 23
    row(" Prop  De-Ice", &cbPropDeice),  // 24
    row("Avionics Master 1", &cbAvionicsMaster),  // 25
    row("Com 1", &cbCom1),  // 26
    row("  GPS    Nav1", &cbGpsNav1),  // 27
    row("Xpndr", &cbXpndr),  // 28
    row("  GPS    Nav2", &cbGpsNav2),  // 29
    row("Com 2", &cbCom2),  // 30
    row(" Audio  Panel", &cbAudioPanel),  // 31
    row("  Auto    Pilot", &cbAutoPilot),  // 32
    row("ALT 2", &cbAlt2),  // 33
    row("    Flaps      Pos  Ind  ", &cbFlapsPosInd),  // 34
    row("Flaps", &cbFlaps),  // 35
    row("Ldg Gear Actuator", &cbLdgGear),  // 36
    row("Ldg Gear Pos Lts", &cbLdgGrPosLts),  // 37
    row(" Fuel   Pump L", &cbFuelPumpL),  // 38
    row(" Fuel   Pump R", &cbFuelPumpR),  // 39
    row("    Anti     Ice", &cbAntiIce),  // 40
    row("  Stall   Warn", &cbMfdStallWarn),  // 41
    row("BAT 1", &cbBatt1),  // 42
    row("   Pitot    Heat", &cbPitotHeat),  // 43
    row("  Nav   Lights", &cbNavLts),  // 44
    row("   Taxi     Lts", &cbTaxiLts),  // 45
    row("    Ldg     Lts", &cbLdgLts),  // 46
    row("   Strobe    Lts", &cbStrobeLts),  // 47
    row("   Panel   Lts", &cbPanelLts),  // 48
    row("Ldg/Taxi Lights", &cbLdgTaxiLts),  // 49
    row("ALT  1", &cbAlt1),  // 50
    row("BAT 2", &cbBatt2),  // 51
    row("    Audio     Mkr", &cbAudioMarker),  // 52
    row("  Stby   Horiz", &cbStbyHoriz),  // 53
    row(" Hour  Meter", &cbHourMeter),  // 54
    row("   Stby   Batt", &cbStbyBatt),  // 55
    row("  Ldg   Warn", &cbLdgWarn),  // 56
    row("Clock", &cbClock),  // 57
    {"  ", nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0},  // 58
    row("PFD", &cbPfd),  // 59
    row("MFD", &cbMfd),  // 60
    row("Ldg Gear Relay", &cbLdgGearRelay),  // 61
    row("Com1 Nav1 Gps", &cbCom1Nav1Gps),  // 62
    row("Com2 Nav2 Gps", &cbCom2Nav2Gps),  // 63
    row("Eng Prop Sync", &cbEngPropSync),  // 64
    row("    Alt     Field", &cbAltField),  // 65
    row("WARN", &cbWarnStallApElt),  // 66
    row("   Nav1    ENG", &cbNav1),  // 67
    row("Nav 2", &cbNav2),  // 68
    row("    Bcn     Lts", &cbBeaconLts),  // 69
    row("Cabin   Lts/Pwr", &cbCabinLtsPwr),  // 70
    row("      AVN        1", &cbBusAvn1),  // 71
    row("      AVN        2", &cbBusAvn2),  // 72
    row("   ADC    AHRS", &cbAdcAhrsEss),  // 73
    row("PFD", &cbPfdEss),  // 74
    row("   Nav1    ENG", &cbNav1Ess),  // 75
    row("   ADC    AHRS", &cbAdcAhrs),  // 76
    row("    Stdby      Ind Lts", &cbStdbyIndLts),  // 77
    row("FIS", &cbFis),  // 78
    row("ADF", &cbAdf),  // 79
    row("DME", &cbAvionicsDme),  // 80
    row("L Start Relay", &cbStarterRelayL),  // 81
    row("R Start Relay", &cbStarterRelayR),  // 82
    row("ANNUN  LTS", &cbAnnunciatorLights),  // 83
    row("L AFR SENSOR", &cbAfrSensorL),  // 84
    row("R AFR SENSOR", &cbAfrSensorR),  // 85
    row("RADAR", &cbRadar),  // 86
    row("STORM   SCOPE", &cbStormScope),  // 87
    row("TRAFFIC   ALERT", &cbTrafficAlert),  // 88
    row("DATA LINK", &cbDataLink),  // 89
    row("AIR COND", &cbAirCond),  // 90
    row("AC BLOWER", &cbAirCondBlower),  // 91
    row("CABIN HEAT", &cbCabinHeat),  // 92
    row("UTILITY PWR", &cbUtilityPower),  // 93
    row("PFD FAN", &cbPfdFan),  // 94
    row("AVIONICS FAN", &cbAvionicsFan),  // 95
    row("GPS", &cbGps),  // 96
    row("DC 500", &cbDc500),  // 97
    row("SAS", &cbSas),  // 98
    row("INST LTS", &cbInstLts),  // 99
    row("COCKPIT LTS", &cbCockpitLts),  // 100
    row("TOT IND", &cbTotInd),  // 101
    row("IGN ENG", &cbIgnEng),  // 102
    row("START ENG", &cbStartEng),  // 103
    row("ENG HEAT", &cbEngHeat),  // 104
    row("CAUTION LTS", &cbCautionLts),  // 105
    row("ICS PHONE", &cbIcsPhones),  // 106
    row("GEN FIELD", &cbGenField),  // 107
    row("GEN RESET", &cbGenReset),  // 108
    row("NS CONT", &cbNightscannerCont),  // 109
    row("NS PWR", &cbNightscannerPwr),  // 110
    row("STEREO", &cbStereo),  // 111
    row("CEL TEL", &cbCelTel),  // 112
    row("NAVCOM2", &cbCom2Nav2),  // 113
    row("ADC", &cbAdc),  // 114
    row("ALT FIELD", &cbAltField),  // 115
    row("STALL HEAT", &cbStallHeat),  // 116
    row("PITOT HT R", &cbPitotHeatR),  // 117
    row("PFD 2", &cbPfd2),  // 118
    row("ICE VANE", &cbIceVane),  // 119
    row("ICE VANE R", &cbIceVaneR),  // 120
    row("ENG AFM INST", &cbEngAfmInst),  // 121
    row("ENG GAUGES", &cbEngGauges),  // 122
    row("ICE INSP LTS", &cbIceInspLights),  // 123
    row("AUDIO 2", &cbAudio2),  // 124
    row("ELT", &cbElt),  // 125
    row("TRIM RDR", &cbTrimRdr),  // 126
    row("TRIM AIL", &cbTrimAil),  // 127
    row("YAW DAMP", &cbYawDamp),  // 128
    row("OVERSPD GOV", &cbOverspeedGov),  // 129
    row("LOW FUEL WARN", &cbLowFuelWarn),  // 130
    row("AUX FUEL PUMP", &cbAuxFuelPump),  // 131
    row("AHRS", &cbAhrs),  // 132
    row("ICS PHONE", &cbIcsPhones),  // 133
    row("ICS SPKR", &cbIcsSpkr),  // 134
    row("CARGO HOOK", &cbCargoHook),  // 135
    row("FLOATS", &cbFloats),  // 136
    row("LDG LGT CONT", &cbLdgLtsCont),  // 137
    row("AP", &cbAp),  // 138
    row("ALT_WARN", &cbAltWarn),  // 139
    row("CED_AED", &cbCedAed),  // 140
    row("FADEC", &cbFadec),  // 141
    row("FADEC B", &cbFadecB),  // 142
    row("SKY_TRAX", &cbSkyTrax),  // 143
    row("AUTO FEATHER", &cbAutoFeather),  // 144
    row("CABIN PRESS", &cbCabinPressControl),  // 145
    row("Bleed Cntrl L", &cbBleedAirControlL),  // 146
    row("Bleed Cntrl R", &cbBleedAirControlR),  // 147
    row("BUS 1 L", &cbBus1L),  // 148
    row("BUS 1 R", &cbBus1R),  // 149
    row("BUS 2 L", &cbBus2L),  // 150
    row("BUS 2 R", &cbBus2R),  // 151
    row("BUS 3 L", &cbBus3L),  // 152
    row("BUS 3 R", &cbBus3R),  // 153
    row("BUS 4 L", &cbBus4L),  // 154
    row("BUS 4 R", &cbBus4R),  // 155
    row("FIRE DETECT", &cbFireDetect),  // 156
    row("FUEL CUTOFF L", &cbFirewallFuelCutoffL),  // 157
    row("FUEL CUTOFF R", &cbFirewallFuelCutoffR),  // 158
    row("FUEL CROSS FEED", &cbFuelCrossfeed),  // 159
    row("BUS TIE PWR L", &cbBusTiePwrL),  // 160
    row("BUS TIE PWR R", &cbBusTiePwrR),  // 161
    row("BUS TIE PWR BAT", &cbBusTiePwrBat),  // 162
    row("BRAKE DEICE", &cbBrakeDeice),  // 163
    row("ENG IGN L", &cbEngIgnL),  // 164
    row("ENG IGN R", &cbEngIgnR),  // 165
    row("L AUX FUEL PUMP", &cbAuxFuelPumpL),  // 166
    row("R AUX FUEL PUMP", &cbAuxFuelPumpR),  // 167
    row("INSTR ITT L", &cbInstIttL),  // 168
    row("INSTR ITT R", &cbInstIttR),  // 169
    row("INSTR FUEL FLOW L", &cbInstFuelflowL),  // 170
    row("INSTR FUEL FLOW R", &cbInstFuelflowR),  // 171
    row("AFCS SERVO", &cbAfcsServo),  // 172
    {nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0},
}};

}  // namespace axo::testgui
