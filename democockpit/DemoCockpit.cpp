#include "democockpit/DemoCockpit.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "democockpit/AllPagesPanels.h"
#include "democockpit/DemoCockpitControl.h"
#include "democockpit/PanelRecords.h"
#include "hidcore/device/HidDevice.h"
#include "hidcore/names/ItemIds.h"

namespace axo::demo {

namespace {

constexpr PanelItem digital(std::uint16_t item, std::uint16_t value) {
    return {CLASS_DIGITAL_CONTROL, 0, item, value};
}
constexpr PanelItem encoder(std::uint16_t item) { return {CLASS_ENCODER, 0, item, 0}; }
constexpr PanelItem analog(std::uint16_t item, std::uint16_t value) { return {CLASS_ANALOG_CONTROL, 0, item, value}; }
constexpr std::uint16_t kBreakerIn = 0;  // a breaker that is in (1 would be pulled)

constexpr PanelOutput output(std::uint8_t itemClass, std::uint16_t item) { return {itemClass, item}; }

// COM1 and NAV1 radios (frequency encoders, active/standby buttons),
// heading and altitude knobs, the autopilot's engage and heading buttons
// and the altitude preselector's selector and knob.
constexpr PanelItem kAvionicsBoard[] = {
    encoder(ENCODER_COM1_COARSE_FREQUENCY), encoder(ENCODER_COM1_FINE_FREQUENCY),
    encoder(ENCODER_NAV1_COARSE_FREQUENCY), encoder(ENCODER_NAV1_FINE_FREQUENCY),
    encoder(ENCODER_HDG),                   encoder(ENCODER_ALT),
    digital(BUTTON_COM1_ACTIVE_STANDBY, 0), digital(BUTTON_NAV1_ACTIVE_STANDBY, 0),
    digital(BUTTON_AP_ENGAGE, 0),           digital(BUTTON_AP_HDG, 0),
    digital(SWITCH_ALT_PRESELECT_ALT_VS, 0), encoder(ENCODER_ALT_PRESELECT_SET_ALT),
};
// Its COM1 displays, the autopilot's AP and HDG lamps and the preselector's
// displays.
constexpr PanelOutput kAvionicsBoardOutputs[] = {
    output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_LEFT), output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_RIGHT),
    output(CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP),          output(CLASS_INDICATOR, INDICATOR_AUTOPILOT_HDG),
    output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT),       output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO),
};

// Battery, alternator, avionics and light switches.
constexpr PanelItem kSwitchPanel[] = {
    digital(SWITCH_BATTERY_MASTER, 1), digital(SWITCH_ALTERNATOR, 1), digital(SWITCH_AVIONICS_MASTER, 0),
    digital(SWITCH_NAV, 1),            digital(SWITCH_STROBE, 0),     digital(SWITCH_BEACON, 1),
    digital(SWITCH_LANDING_LIGHT, 0),  digital(SWITCH_TAXI_LIGHT, 0),
};
// Its bus lamp and master warning.
constexpr PanelOutput kSwitchPanelOutputs[] = {
    output(CLASS_ILLUMINATOR, ILLUMINATOR_POWER),
    output(CLASS_ANNUNCIATOR, ANN_MAST_WARN),
};

// A yoke: elevator trim, pitch trim switch, autopilot disconnect button.
constexpr PanelItem kYoke[] = {
    analog(CONTROLS_ELEVATOR_TRIM, 512),
    digital(SWITCH_PITCH_TRIM, 0),
    digital(BUTTON_AP_DISCONNECT, 0),
};

// A lever of a 10-bit converter (travel 0 to 1023) at its resting place:
// reported so, the library reads it as a share of that travel, so that the
// console's bars show where its levers rest, also outside calibration mode.
constexpr std::uint8_t kLeverBits = 10;
constexpr PanelItem lever(std::uint16_t item, std::uint16_t restsAt) {
    return {CLASS_ANALOG_CONTROL, 0, item, restsAt, 0, 0, kLeverBits};
}

// A throttle, prop and mixture lever and a flaps lever; the throttle and
// the flaps lever calibratable.
constexpr PanelItem kFlapThrottleConsole[] = {
    lever(CONTROLS_THROTTLES, 300),
    lever(CONTROLS_PROP_PITCH, 1023),
    lever(CONTROLS_MIX, 1023),
    lever(CONTROLS_FLAPS, 0),
};
// The flaps gauge its page drives ("Set Segment" and the flap slider).
constexpr PanelOutput kFlapThrottleConsoleOutputs[] = {
    {CLASS_ANALOG_DISPLAY, ANALOG_DISPLAY_FLAPS_GAUGE, 0, 0, 100},
};

// Kinds, types and formats of the calibration records.
constexpr std::uint16_t kCalibrateThrottle = 61;
constexpr std::uint16_t kCalibrateFlaps = 68;
constexpr std::uint16_t kCalibrateFlapsInverted = 14;
constexpr std::uint8_t kTypeLimits = 0;
constexpr std::uint8_t kTypeMultiple = 2;
constexpr std::uint8_t kTenBits = 0x20 | 10;

// Its calibratable items: the throttle (minimum, maximum, stop), the flaps
// lever (four positions) and the flaps style (normal or inverted).
std::vector<InputRecord> flapThrottleCalibration() {
    return {analogDescriptor(kCalibrateThrottle, 1, kTypeMultiple, 3, kTenBits, 0, 300),
            analogDescriptor(kCalibrateFlaps, 1, kTypeMultiple, 4, kTenBits),
            selectionDescriptor(kCalibrateFlapsInverted, 0, 0, kTypeLimits)};
}

constexpr PanelItem button(std::uint16_t item) { return digital(item, 0); }
constexpr PanelItem breaker(std::uint16_t item, std::uint8_t row, std::uint8_t column) {
    return {CLASS_CIRCUIT_BREAKER, 0, item, kBreakerIn, row, column};
}
constexpr PanelOutput indicator(std::uint16_t item) { return {CLASS_INDICATOR, item}; }
constexpr PanelOutput display(std::uint16_t item) { return {CLASS_DIGITAL_DISPLAY, item}; }
constexpr PanelOutput actuator(std::uint16_t item) { return {CLASS_ACTUATOR, item}; }
constexpr PanelOutput blanks(std::uint8_t id) { return {CLASS_METADATA, METADATA_BLANK_DEVICE, id}; }
constexpr PanelOutput tests(std::uint8_t id) { return {CLASS_METADATA, METADATA_TEST_DEVICE, id}; }

// The avionics stack: COM2, NAV2, DME, ADF and transponder knobs and keys,
// the altitude preselector's arm key and the autopilot keys but engage and
// heading (the avionics board carries those and the preselector's knob).
constexpr PanelItem kAvionicsStack[] = {
    encoder(ENCODER_COM2_COARSE_FREQUENCY), encoder(ENCODER_COM2_FINE_FREQUENCY),
    encoder(ENCODER_NAV2_COARSE_FREQUENCY), encoder(ENCODER_NAV2_FINE_FREQUENCY),
    encoder(ENCODER_DME_COARSE_FREQUENCY),  encoder(ENCODER_DME_FINE_FREQUENCY),
    encoder(ENCODER_ADF_COARSE_FREQUENCY),  encoder(ENCODER_ADF_FINE_FREQUENCY),
    encoder(ENCODER_TRANSPONDER_DIGIT_1),   encoder(ENCODER_TRANSPONDER_DIGIT_2),
    encoder(ENCODER_TRANSPONDER_DIGIT_3),   encoder(ENCODER_TRANSPONDER_DIGIT_4),
    button(BUTTON_COM2_ACTIVE_STANDBY),
    button(BUTTON_NAV2_ACTIVE_STANDBY),     button(BUTTON_ADF_BFO),
    button(BUTTON_ADF_ADF),                 button(BUTTON_ADF_ANTENNA_MODE),
    button(BUTTON_TRANSPONDER_IDENT),       button(BUTTON_ALT_PRESELECT_ARM),
    button(BUTTON_AP_FD),                   button(BUTTON_AP_NAV),
    button(BUTTON_AP_APR),                  button(BUTTON_AP_BC),
    button(BUTTON_AP_ALTITUDE),             button(BUTTON_AP_YAW_DAMPER),
};

// Its displays (separate altitude and vertical-speed windows, a four-digit
// ADF), its lamps, and blanking and testing of every unit.
constexpr PanelOutput kAvionicsStackOutputs[] = {
    display(DIGITAL_DISPLAY_COM1_LEFT), display(DIGITAL_DISPLAY_COM1_RIGHT),
    display(DIGITAL_DISPLAY_COM2_LEFT), display(DIGITAL_DISPLAY_COM2_RIGHT),
    display(DIGITAL_DISPLAY_NAV1_LEFT), display(DIGITAL_DISPLAY_NAV1_RIGHT),
    display(DIGITAL_DISPLAY_NAV2_LEFT), display(DIGITAL_DISPLAY_NAV2_RIGHT),
    display(DIGITAL_DISPLAY_DME_LEFT),  display(DIGITAL_DISPLAY_DME_RIGHT),
    display(DIGITAL_DISPLAY_ADF_LEFT),  display(DIGITAL_DISPLAY_ADF_RIGHT),
    display(DIGITAL_DISPLAY_TRANSPONDER), display(DIGITAL_DISPLAY_ALT),
    display(DIGITAL_DISPLAY_VS),
    indicator(INDICATOR_ALT_VS), indicator(INDICATOR_ALT_ALERT), indicator(INDICATOR_ALT_UP_ARROW),
    indicator(INDICATOR_ALT_DN_ARROW), indicator(INDICATOR_ALT_ARM), indicator(INDICATOR_ALT_CAPT),
    indicator(INDICATOR_ALT_FT_PER_MIN), indicator(INDICATOR_MARKER_BEACON_STATUS),
    indicator(INDICATOR_DME_NM), indicator(INDICATOR_DME_KT), indicator(INDICATOR_DME_MHZ),
    indicator(INDICATOR_DME_MIN), indicator(INDICATOR_ADF_BFO), indicator(INDICATOR_ADF_ADF),
    indicator(INDICATOR_ADF_ANT), indicator(INDICATOR_TRANSPONDER_IDENT),
    indicator(INDICATOR_AUTOPILOT_FD), indicator(INDICATOR_AUTOPILOT_ALT), indicator(INDICATOR_AUTOPILOT_HDG),
    indicator(INDICATOR_AUTOPILOT_GS), indicator(INDICATOR_AUTOPILOT_NAV), indicator(INDICATOR_AUTOPILOT_APR),
    indicator(INDICATOR_AUTOPILOT_BC), indicator(INDICATOR_AUTOPILOT_AP), indicator(INDICATOR_AUTOPILOT_TRIM),
    indicator(INDICATOR_AUTOPILOT_YD),
    indicator(INDICATOR_AUD_MKR_MUTE), indicator(INDICATOR_AUD_COM1), indicator(INDICATOR_AUD_COM2),
    indicator(INDICATOR_AUD_NAV1), indicator(INDICATOR_AUD_NAV2), indicator(INDICATOR_AUD_DME),
    indicator(INDICATOR_AUD_ADF), indicator(INDICATOR_AUD_TEST), indicator(INDICATOR_AUD_PILOT),
    indicator(INDICATOR_AUD_SENS), indicator(INDICATOR_AUD_COM1_MIC), indicator(INDICATOR_AUD_COM2_MIC),
    indicator(INDICATOR_AUD_COM1_COM2_SPLIT), indicator(INDICATOR_AUD_SPKR), indicator(INDICATOR_AUD_COPILOT),
    indicator(INDICATOR_AUD_TEST_ALL), indicator(INDICATOR_AUD_HI), indicator(INDICATOR_AUD_LO),
    blanks(0), blanks(1), blanks(2), blanks(3), blanks(4), blanks(5), blanks(6), blanks(7), blanks(8), blanks(9),
    tests(0),  tests(1),  tests(2),  tests(3),  tests(4),  tests(5),  tests(6),  tests(7),  tests(8),  tests(9),
};

// The stand-alone audio panel: its keys and their lamps, blanked and tested
// as the audio panel unit.
constexpr PanelItem kAudioPanel[] = {
    button(BUTTON_AUD_COM1_MIC), button(BUTTON_AUD_COM2_MIC), button(BUTTON_AUD_COM3_MIC),
    button(BUTTON_AUD_COM1_COM2_SPLIT), button(BUTTON_AUD_PA), button(BUTTON_AUD_MKR_MUTE),
    button(BUTTON_AUD_DME), button(BUTTON_AUD_ADF), button(BUTTON_AUD_AUX),
    button(BUTTON_AUD_MAN_SQ), button(BUTTON_AUD_PILOT), button(BUTTON_AUD_VOL_SQ_TOGGLE),
    button(BUTTON_AUD_COM1), button(BUTTON_AUD_COM2), button(BUTTON_AUD_COM3),
    button(BUTTON_AUD_TEL), button(BUTTON_AUD_SPKR), button(BUTTON_AUD_SENS),
    button(BUTTON_AUD_NAV1), button(BUTTON_AUD_NAV2), button(BUTTON_AUD_PLAY),
    button(BUTTON_AUD_COPILOT),
};

constexpr PanelOutput kAudioPanelOutputs[] = {
    indicator(INDICATOR_AUD_COM1_MIC), indicator(INDICATOR_AUD_COM2_MIC), indicator(INDICATOR_AUD_COM3_MIC),
    indicator(INDICATOR_AUD_COM1_COM2_SPLIT), indicator(INDICATOR_AUD_PA), indicator(INDICATOR_AUD_MKR_MUTE),
    indicator(INDICATOR_AUD_DME), indicator(INDICATOR_AUD_ADF), indicator(INDICATOR_AUD_AUX),
    indicator(INDICATOR_AUD_MAN_SQ), indicator(INDICATOR_AUD_PILOT), indicator(INDICATOR_AUD_VOLSQ_VOL),
    indicator(INDICATOR_AUD_COM1), indicator(INDICATOR_AUD_COM2), indicator(INDICATOR_AUD_COM3),
    indicator(INDICATOR_AUD_TEL), indicator(INDICATOR_AUD_SPKR), indicator(INDICATOR_AUD_HI),
    indicator(INDICATOR_AUD_NAV1), indicator(INDICATOR_AUD_NAV2), indicator(INDICATOR_AUD_PLAY),
    indicator(INDICATOR_AUD_COPILOT), indicator(INDICATOR_AUD_VOLSQ_SQ),
    blanks(9), tests(9),
};

// A 3 x 9 breaker panel, every breaker in; row by row as on the panel. The
// places of the breakers other panels carry stay empty: to the library two
// panels' breaker would be one.
constexpr PanelItem kBreakerPanel[] = {
    breaker(CB_AVIONICS_MASTER, 1, 1), breaker(CB_COM_1, 1, 2),       breaker(CB_GPS_NAV_1, 1, 3),
    breaker(CB_XPNDR, 1, 4),           breaker(CB_AUDIO_PANEL, 1, 7), breaker(CB_AUDIO_MARKER, 1, 9),
    breaker(CB_LDG_GEAR, 2, 3),        breaker(CB_LDG_GR_POS_LTS, 2, 4), breaker(CB_PITOT_HEAT, 2, 9),
    breaker(CB_NAV_LTS, 3, 1),         breaker(CB_TAXI_LTS, 3, 2),    breaker(CB_LDG_LTS, 3, 3),
    breaker(CB_STROBE_LTS, 3, 4),      breaker(CB_LDG_TAXI_LTS, 3, 6), breaker(CB_ALT_1, 3, 7),
    breaker(CB_ALT_2, 3, 8),           breaker(CB_BATT_1, 3, 9),
};

// The twin-turboprop panel set: the breakers of its pilot and copilot
// breaker pages, every one in (torque 1 is the Bell 407's).
constexpr PanelItem kTwinTurbopropPanel[] = {
    breaker(CB_FIREWALL_FUEL_CUTOFF_L, 1, 1), breaker(CB_FIREWALL_FUEL_CUTOFF_R, 1, 2),
    breaker(CB_FUEL_PUMP_L, 1, 3),            breaker(CB_FUEL_PUMP_R, 1, 4),
    breaker(CB_AUX_FUEL_PUMP_L, 1, 5),        breaker(CB_AUX_FUEL_PUMP_R, 1, 6),
    breaker(CB_ELEC_FLAP_MOTOR, 2, 1),        breaker(CB_ELEC_FLAP_CONTROL, 2, 2),
    breaker(CB_INST_ENG_TORQUE_R, 2, 4),
    breaker(CB_N1, 2, 5),                     breaker(CB_N1_R, 2, 6),
    breaker(CB_CLOCK, 3, 1),                  breaker(CB_STALL_WARN, 3, 2),
    breaker(CB_WARNS_LANDING_GEAR_IND, 3, 3), breaker(CB_TRIM_ELV, 3, 4),
    breaker(CB_LDG_GEAR_RELAY, 3, 5),
};

constexpr PanelOutput annunciator(std::uint16_t item) { return {CLASS_ANNUNCIATOR, item}; }

// Its annunciators, autopilot lamps, lollypop lamp and gear lock, and
// blanking and testing of both annunciator boards.
constexpr PanelOutput kTwinTurbopropOutputs[] = {
    annunciator(ANN_MAST_CAUT), annunciator(ANN_MAST_WARN), annunciator(ANN_ENGINE_FIRE_LEFT),
    annunciator(ANN_ENGINE_FIRE_RIGHT), annunciator(ANN_INVERTER_OFF), annunciator(ANN_CABIN_DOOR_OPEN),
    annunciator(ANN_CABIN_ALT_12500), annunciator(ANN_FUEL_PRESS_LO), annunciator(ANN_OIL_PRESS_LOW),
    annunciator(ANN_AP_TRIM_FAIL), annunciator(ANN_CHIP_DETECT), annunciator(ANN_BLEEDAIR_FAIL),
    annunciator(ANN_AP_DISCONNECT), annunciator(ANN_GENERATOR_OFF), annunciator(ANN_DUCT_OVERTEMP),
    annunciator(ANN_ICE_VANE_FAIL), annunciator(ANN_ICE_VANE_EXT), annunciator(ANN_BATTERY_CHARGE_HIGH),
    annunciator(ANN_EXT_POWER_ON), annunciator(ANN_AUTO_FEATHER_ARM), annunciator(ANN_ELEC_TRIM_OFF),
    annunciator(ANN_N1_LOW), annunciator(ANN_BRAKE_DEICE_ON), annunciator(ANN_LAND_TAXI_LIGHT),
    annunciator(ANN_PASSENGER_OXYGEN_ON), annunciator(ANN_AUTO_IGNITION_ON), annunciator(ANN_BLEEDAIR_OFF),
    annunciator(ANN_CROSSFEED_ON), annunciator(ANN_RVS_NOT_READY), annunciator(ANN_FUEL_NO_TRANSFER),
    annunciator(ANN_ENGINE_DEICE_FAIL), annunciator(ANN_ENGINE_DEICE), annunciator(ANN_PITOT_HEAT),
    annunciator(ANN_GENERATOR_TIE_OPEN), annunciator(ANN_BATTERY_TIE_OPEN), annunciator(ANN_AP_FAIL),
    annunciator(ANN_BAGGAGE_DOOR), annunciator(ANN_MAN_TIES_CLOSED), annunciator(ANN_HYDRAULIC_PRESSURE),
    indicator(INDICATOR_AUTOPILOT_HDG), indicator(INDICATOR_AUTOPILOT_NAV), indicator(INDICATOR_AUTOPILOT_APR),
    indicator(INDICATOR_AUTOPILOT_BC), indicator(INDICATOR_AUTOPILOT_ALT), indicator(INDICATOR_AUTOPILOT_AP),
    indicator(INDICATOR_AUTOPILOT_YD), indicator(INDICATOR_AUTOPILOT_SBY), indicator(INDICATOR_AUTOPILOT_IAS),
    indicator(INDICATOR_AUTOPILOT_VS), indicator(INDICATOR_AUTOPILOT_ALTSEL), indicator(INDICATOR_AUTOPILOT_VORAPR),
    indicator(INDICATOR_AUTOPILOT_PITCH_ASCEND), indicator(INDICATOR_AUTOPILOT_PITCH_DESCEND),
    indicator(INDICATOR_AUTOPILOT_SOFT_RIDE), indicator(INDICATOR_AUTOPILOT_BANK_LIMIT),
    indicator(INDICATOR_LOLLYPOP), actuator(ACTUATOR_GEAR_LOCK),
    blanks(12), blanks(13), tests(12), tests(13),
};

// An analog display and the raw values it shows at 0 and 1000 per mille.
constexpr PanelOutput gauge(std::uint16_t item, std::int32_t rawMin, std::int32_t rawMax) {
    return {CLASS_ANALOG_DISPLAY, item, 0, rawMin, rawMax};
}

// The flaps panel: its flap switch, its three flap lamps and the flaps
// gauge, whose scale reads 0 (up) to 100 (down) per cent of flap travel.
constexpr PanelItem kFlapsPanel[] = {digital(SWITCH_FLAPS, 0)};
constexpr PanelOutput kFlapsConsoleOutputs[] = {
    indicator(INDICATOR_FLAPS_STATUS),
    gauge(ANALOG_DISPLAY_FLAPS_GAUGE, 0, 100),
};

// The Bell 407's forward breaker panel, every breaker in: systems, engine
// controls and fuel, engine and transmission instruments.
constexpr PanelItem kHelicopterBreakers[] = {
    breaker(CB_HYD_SYSTEM, 1, 1),       breaker(CB_INSTR_DAT_V, 1, 2),       breaker(CB_INSTR_AMPS, 1, 3),
    breaker(CB_GEN_RESET, 1, 4),        breaker(CB_GEN_FIELD, 1, 5),         breaker(CB_PEDAL_STOP, 1, 6),
    breaker(CB_IBF, 2, 1),              breaker(CB_ANTI_ICE, 2, 2),          breaker(CB_START_ENG, 2, 3),
    breaker(CB_ENG_IGNITOR, 2, 4),      breaker(CB_FADEC, 2, 5),             breaker(CB_FUEL_VALVE, 2, 6),
    breaker(CB_FUEL_INSTR_QTY, 2, 7),   breaker(CB_FUEL_INSTR_PRESS, 2, 8),  breaker(CB_TOT_IND, 3, 1),
    breaker(CB_INST_ENG_TORQUE, 3, 2),  breaker(CB_INST_ENG_NG, 3, 3),       breaker(CB_INST_ENG_NP, 3, 4),
    breaker(CB_INST_ENG_NR, 3, 5),      breaker(CB_INST_ENG_OIL_TEMP, 3, 6), breaker(CB_INST_ENG_OIL_PRESS, 3, 7),
    breaker(CB_INST_XMSN_OIL_TEMP, 3, 8), breaker(CB_INST_XMSN_OIL_PRESS, 3, 9),
};

// The Kodiak's lower breaker row, every breaker in, in two rows of ten (the
// avionics master, elevator trim and engine start breakers are the 3 x 9
// panel's, the B200's and the Bell 407's, so their places stay empty).
constexpr PanelItem kKodiakLowerBreakers[] = {
    breaker(CB_PFD_2, 1, 1),          breaker(CB_MFD, 1, 2),          breaker(CB_GPS_NAV_2, 1, 3),
    breaker(CB_COM_2, 1, 4),          breaker(CB_AUDIO_2, 1, 5),      breaker(CB_ELT, 1, 6),
    breaker(CB_AUTO_PILOT, 1, 8),
    breaker(CB_TRIM_RDR, 1, 10),      breaker(CB_TRIM_AIL, 2, 1),     breaker(CB_FLAPS, 2, 2),
    breaker(CB_YAW_DAMP, 2, 3),       breaker(CB_LOW_FUEL_WARN, 2, 4), breaker(CB_OVERSPEED_GOV, 2, 5),
    breaker(CB_IGN_ENG, 2, 6),        breaker(CB_FLAPS_POS_IND, 2, 8),
    breaker(CB_STBY_HORIZ, 2, 9),     breaker(CB_AUX_FUEL_PUMP, 2, 10),
};

// The King Air overhead gauge panel (B200 layout): the flaps switch beside
// the generator load and volt meters and the battery ammeter, whose scales
// do not start at 0.
constexpr PanelItem kKingAirOverhead[] = {digital(SWITCH_FLAPS_3WAY_KINGAIR, 0)};
constexpr PanelOutput kKingAirOverheadOutputs[] = {
    gauge(ANALOG_DISPLAY_GEN_LOAD_GAUGE, 10, 110),
    gauge(ANALOG_DISPLAY_GEN_VOLT_GAUGE, 20, 32),
    gauge(ANALOG_DISPLAY_BATT_AMP_GAUGE, 10, 60),
};

// The 737 auto-brake panel: its selectors and keys, the disarm and
// anti-skid lamps.
constexpr PanelItem k737AutoBrake[] = {
    digital(SWITCH_AUTO_BRAKE, 0),   digital(SWITCH_FUEL_FLOW, 0),     button(BUTTON_AUTO_BRAKE_ENG),
    button(BUTTON_AUTO_BRAKE_SYS),   digital(SWITCH_N1_SET_SELECT, 0),
};
constexpr PanelOutput k737AutoBrakeOutputs[] = {
    indicator(INDICATOR_AUTO_BRAKE_DISARM),
    indicator(INDICATOR_ANTI_SKID_INOP),
};

// The GMC 710 autopilot controller: its keys and their backlight lamps,
// blanked and tested with the heads' displays.
constexpr PanelItem kGmc710[] = {
    button(BUTTON_GMC7XX_HDG), button(BUTTON_GMC7XX_APR), button(BUTTON_GMC7XX_NAV), button(BUTTON_GMC7XX_BC),
    button(BUTTON_GMC7XX_AP),  button(BUTTON_GMC7XX_ALT), button(BUTTON_GMC7XX_VS),  button(BUTTON_GMC7XX_VNV),
    button(BUTTON_GMC7XX_FLC), button(BUTTON_GMC7XX_YD),  button(BUTTON_GMC7XX_BANK), button(BUTTON_GMC7XX_XFR),
};
constexpr PanelOutput kGmc710Outputs[] = {
    indicator(INDICATOR_AUTOPILOT_HDG),   indicator(INDICATOR_AUTOPILOT_APR),   indicator(INDICATOR_AUTOPILOT_NAV),
    indicator(INDICATOR_AUTOPILOT_BC),    indicator(INDICATOR_AUTOPILOT_BANK_LIMIT),
    indicator(INDICATOR_AUTOPILOT_XFR_1), indicator(INDICATOR_AUTOPILOT_XFR_2), indicator(INDICATOR_AUTOPILOT_AP),
    indicator(INDICATOR_AUTOPILOT_ALT),   indicator(INDICATOR_AUTOPILOT_YD),    indicator(INDICATOR_AUTOPILOT_VS),
    indicator(INDICATOR_AUTOPILOT_VNV),   indicator(INDICATOR_AUTOPILOT_FLC),   blanks(14),
    tests(14),
};

// The yoke's Hobbs meter and clock switches, and the motor of its trim
// unit, which its own trim switch also runs.
constexpr PanelOutput kYokeOutputs[] = {actuator(ACTUATOR_HOBBS), actuator(ACTUATOR_CLOCK),
                                        actuator(ACTUATOR_PITCH_TRIM_CONTROL)};

// A row's joystick sweep, calibration answers and outputs where it has them.
constexpr DemoPanelRow kRows[] = {
    {0xC200, kAvionicsBoard, {2024, 3, 18, 2, 7}, false, nullptr, kAvionicsBoardOutputs},  // Main Avionics Board
    {0xD001, kSwitchPanel, {2024, 3, 18, 1, 12}, false, nullptr, kSwitchPanelOutputs},  // Turbo Master Panel
    {0xD014, kYoke, {2024, 3, 18, 3, 1}, true, nullptr, kYokeOutputs},  // Joystick with Actuator Switches
    {0xD02A, kFlapThrottleConsole, {2024, 5, 6, 1, 4}, false, flapThrottleCalibration, kFlapThrottleConsoleOutputs},  // Cessna Flap and Throttle
    {0xD02F, kAvionicsStack, {2024, 4, 22, 1, 9}, false, nullptr, kAvionicsStackOutputs},    // Avionics Stack
    {0xD00C, kBreakerPanel, {2023, 11, 6, 1, 2}, false, nullptr, {}},   // Circuit Breaker Panel 3 x 9
    {0xD00F, kAudioPanel, {2024, 2, 12, 2, 3}, false, nullptr, kAudioPanelOutputs},  // G1000 Audio Panel
    {0xB200, kTwinTurbopropPanel, {2024, 6, 3, 1, 1}, false, nullptr, kTwinTurbopropOutputs},  // King Air B200 Cockpit Panel Set
    {0xD004, kFlapsPanel, {2024, 6, 3, 1, 0}, false, nullptr, kFlapsConsoleOutputs},  // Flaps Panel
    {0xD04B, kHelicopterBreakers, {2024, 6, 3, 1, 1}, false, nullptr, {}},  // Bell 407 GX Forward Circuit Breaker Panel
    {0xD041, kKodiakLowerBreakers, {2024, 6, 10, 1, 0}, false, nullptr, {}},  // Kodiak Lower Circuit Breaker Panel
    {0xD057, kKingAirOverhead, {2024, 6, 3, 1, 1}, false, nullptr, kKingAirOverheadOutputs},  // King Air Overhead Gauge Panel
    {0xD017, k737AutoBrake, {2024, 6, 3, 1, 0}, false, nullptr, k737AutoBrakeOutputs},  // 737 Auto Brake
    {0xD046, kGmc710, {2024, 6, 3, 1, 2}, false, nullptr, kGmc710Outputs},  // GMC 710 Autopilot Controller
};

constexpr int kLeverStep = 31;
constexpr int kLeverTravel = 1023;

// A lever going back and forth over its travel, each at its own offset.
std::uint16_t leverPosition(int step, std::size_t lever) {
    const int at = (step * kLeverStep + static_cast<int>(lever) * 400) % (2 * kLeverTravel);
    return static_cast<std::uint16_t>(at <= kLeverTravel ? at : 2 * kLeverTravel - at);
}

constexpr int kAxes = 8;  // the family's joystick report: 8 axes of 16 bits
constexpr int kAxisSize = 2;
constexpr int kSweepStep = 0x0800;

// Axis i sweeps at its own pace; button 1 is held every other report.
std::array<std::uint8_t, 1 + kJoystickRecordSize> joystickReport(int step) {
    JoystickRecord record;
    for (int axis = 0; axis < kAxes; ++axis)
        setJoystickAxis(record, axis, kAxisSize, ((axis + 1) * step * kSweepStep) & 0xFFFF);
    setJoystickButton(record, kAxes, kAxisSize, 0, step % 2 == 1);
    std::array<std::uint8_t, 1 + kJoystickRecordSize> report{kJoystickReportId};
    std::copy(record.bytes.begin(), record.bytes.end(), report.begin() + 1);
    return report;
}

InputRecord supportedOutput(const PanelOutput& output) {
    if (output.itemClass == CLASS_METADATA)
        return supportedAction(0, static_cast<std::uint8_t>(output.item), output.parameter);
    if (output.itemClass == CLASS_ANALOG_DISPLAY) return supportedGauge(0, output.item, output.rawMin, output.rawMax);
    return supportedItem(output.itemClass, 0, output.item);
}

}  // namespace

std::span<const DemoPanelRow> demoPanelRows() { return kRows; }

PanelSpec panelSpecOf(const DemoPanelRow& row) {
    PanelSpec spec;
    spec.productId = row.productId;
    spec.selector = 0;
    spec.items.assign(row.items.begin(), row.items.end());
    announceItems(spec);
    // A panel with a trim axis acknowledges its trim settings as a yoke does.
    spec.answersTrim = std::ranges::any_of(row.items, [](const PanelItem& item) {
        return item.itemClass == CLASS_ANALOG_CONTROL &&
               (item.item == CONTROLS_ELEVATOR_TRIM || item.item == CONTROLS_AILERON_TRIM || item.item == CONTROLS_RUDDER_TRIM);
    });
    for (const PanelOutput& output : row.outputs) spec.firmwareRecords.push_back(supportedOutput(output));
    const bool carriesWheel = std::ranges::any_of(row.items, [](const PanelItem& item) {
        return item.itemClass == CLASS_ANALOG_CONTROL && item.item == CONTROLS_ELEVATOR_TRIM;
    });
    spec.runsTrimMotor = carriesWheel && std::ranges::any_of(row.outputs, [](const PanelOutput& output) {
        return output.itemClass == CLASS_ACTUATOR && output.item == ACTUATOR_PITCH_TRIM_CONTROL;
    });
    const FirmwareStamp& f = row.firmware;
    addFirmwareUnit(spec, row.productId, f.year, f.month, f.day, f.major, f.minor);
    return spec;
}

DemoCockpit::DemoCockpit(std::shared_ptr<hid::EmulatedBackend> backend, int allPagesGroup)
    : backend_(std::move(backend)) {
    for (const DemoPanelRow& row : demoPanelRows()) {
        panels_.push_back(std::make_unique<EmulatedPanel>(*backend_, panelSpecOf(row)));
        if (row.sweepsJoystick) sweeping_.push_back(panels_.back().get());
        // Every panel answers the calibration protocol, most with an empty list.
        if (row.calibrationItems) {
            calibrationAnswers_.push_back(std::make_unique<PanelCalibrationAnswers>(
                *panels_.back(), row.calibrationItems(), [this] { leverModeChanged(); }));
            levers_.push_back(calibrationAnswers_.back().get());
        } else {
            calibrationAnswers_.push_back(
                std::make_unique<PanelCalibrationAnswers>(*panels_.back(), std::vector<InputRecord>{}));
        }
    }
    ownPanels_ = panels_.size();
    plugAllPagesGroup(allPagesGroup);
    if (!sweeping_.empty()) sweepThread_ = std::jthread([this](std::stop_token stop) { sweepJoysticks(stop); });
    if (!levers_.empty()) leverThread_ = std::jthread([this](std::stop_token stop) { moveLevers(stop); });
    announceDemoCockpit(this);
}

std::size_t DemoCockpit::plugAllPagesGroup(int group) {
    calibrationAnswers_.resize(ownPanels_);  // before their panels
    panels_.resize(ownPanels_);
    const std::size_t room = kTestGuiDeviceSlots - std::min(kTestGuiDeviceSlots, ownPanels_);
    for (const AllPagesPanelRow& row : allPagesRowsOfGroup(group, room)) {
        panels_.push_back(std::make_unique<EmulatedPanel>(*backend_, allPagesPanelSpec(row)));
        calibrationAnswers_.push_back(
            std::make_unique<PanelCalibrationAnswers>(*panels_.back(), std::vector<InputRecord>{}));
    }
    return panels_.size() - ownPanels_;
}

std::size_t DemoCockpit::plugCopies(std::uint16_t productId, std::size_t count) {
    const auto rows = demoPanelRows();
    const auto row = std::ranges::find(rows, productId, &DemoPanelRow::productId);
    if (row == rows.end()) return 0;
    for (std::size_t i = 0; i < count; ++i)
        copies_.emplace_back(productId, std::make_unique<EmulatedPanel>(*backend_, panelSpecOf(*row)));
    return count;
}

EmulatedPanel* DemoCockpit::panelOf(std::uint16_t productId, std::size_t copy) {
    if (copy == 0) {
        for (std::size_t i = 0; i < ownPanels_; ++i)
            if (panels_[i]->productId() == productId) return panels_[i].get();
        return nullptr;
    }
    for (const auto& [id, panel] : copies_)
        if (id == productId && --copy == 0) return panel.get();
    return nullptr;
}

DemoCockpit::~DemoCockpit() {
    announceDemoCockpit(nullptr);
    for (std::jthread* thread : {&sweepThread_, &leverThread_}) {
        thread->request_stop();
        if (thread->joinable()) thread->join();
    }
    calibrationAnswers_.clear();  // before their panels
    copies_.clear();              // the panels before the backend they sit in
    panels_.clear();
}

void DemoCockpit::sweepJoysticks(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (int step = 0;; ++step) {
        // Wakes early only when stopped.
        stopped_.wait_for(lock, stop, kJoystickPeriod, [] { return false; });
        if (stop.stop_requested()) return;
        // While nobody holds a panel open its report is dropped.
        for (EmulatedPanel* panel : sweeping_) panel->device().injectInput(joystickReport(step));
    }
}

void DemoCockpit::moveLevers(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (int step = 0;; ++step) {
        if (!stopped_.wait(lock, stop, [this] { return anyLeverInCalibration(); })) return;
        stopped_.wait_for(lock, stop, kLeverPeriod, [] { return false; });
        if (stop.stop_requested()) return;
        for (PanelCalibrationAnswers* answers : levers_) {
            if (!answers->inCalibrationMode()) continue;
            EmulatedPanel& panel = answers->panel();
            const std::vector<PanelItem> items = panel.items();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].itemClass != CLASS_ANALOG_CONTROL) continue;
                PanelItem moved = items[i];
                moved.value = leverPosition(step, i);
                panel.operate(moved);
            }
        }
    }
}

bool DemoCockpit::anyLeverInCalibration() const {
    return std::ranges::any_of(levers_,
                               [](const PanelCalibrationAnswers* answers) { return answers->inCalibrationMode(); });
}

// Taken and let go before the notify, so that the lever thread is either
// before its look at the modes or already asleep: no switch is missed.
void DemoCockpit::leverModeChanged() {
    { std::lock_guard lock(mutex_); }
    stopped_.notify_all();
}

std::unique_ptr<DemoCockpit> plugInDemoCockpit() {
    auto emulated = std::dynamic_pointer_cast<hid::EmulatedBackend>(hid::sharedBackend());
    if (!emulated) return nullptr;
    return std::make_unique<DemoCockpit>(std::move(emulated), allPagesGroupOfEnvironment());
}

std::string demoSettingProblem() {
    const char* setting = std::getenv("AXO_DEMO");
    if (!setting || !std::dynamic_pointer_cast<hid::EmulatedBackend>(hid::sharedBackend())) return {};
    return allPagesGroup(setting) ? std::string() : refusedAllPagesSetting(setting);
}

}  // namespace axo::demo
