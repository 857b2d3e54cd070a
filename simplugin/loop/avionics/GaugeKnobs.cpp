/*
 * Turns the readings of instrument switches, buttons and gauge knobs into dataref writes, one
 * round per pass. Constant tables tie each encoder or needle to its binding rows, with one row per
 * side, and a rule per knob decides how a step changes the value. instrumentKnobs walks the tables
 * in a fixed order; a knob goes through handledApart first and reaches applyKnobRule only if that
 * left it alone. Readings count only when the pass accepts them, and most values are read back
 * from the simulator before being stepped; the RMI needles instead rely on state kept between
 * passes.
 */
#include "simplugin/loop/avionics/GaugeKnobs.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"
#include "simplugin/loop/avionics/RadioBlocks.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/PassSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace axo {

namespace {

// These serve both as the hardware selector number and as the index into every two-entry table
// below, so the values and the order of the table entries belong together.
constexpr std::uint8_t kPilot = 0, kCopilot = 1;
using SidePair = std::array<std::size_t, 2>;

// Takes the row at run time, which lets the tables pick a dataref by side; boundInt and boundFloat
// need the name at compile time.
SimData& data(FlightPass& pass, std::size_t row) { return *pass.bindings().data(row); }

// x + 0.5, truncated.
std::int64_t nearestWhole(float value) { return saturatedInt(static_cast<double>(value) + 0.5); }

// The selector switch writes one of these two, depending on the side's course selector setting;
// the cycle button always works on source.
struct CourseSource {
    std::size_t gauge, source;
};
constexpr CourseSource kCourseSources[2] = {
    {bindingRow("AXO/avionics/gauges/crs_selector_pilot"),
     bindingRow("sim/cockpit2/radios/actuators/HSI_source_select_pilot")},
    {bindingRow("AXO/avionics/gauges/crs_selector_copilot"),
     bindingRow("sim/cockpit2/radios/actuators/HSI_source_select_copilot")},
};

// Both sides share the switch and button ids of a needle and differ only in selector. One needle
// state feeds two datarefs with different codes: rmi takes 1 or 0, efis takes kEfisAdf or
// kEfisVor.
struct RmiRow {
    std::uint16_t selectorSwitch, button;
    std::uint8_t selector;
    std::size_t rmi, efis;
};
// Must stay in the order of RmiNeedle, because the same index picks the row here and the
// remembered state in rmiAdf.
constexpr RmiRow kRmiRows[kRmiNeedles] = {
    {SWITCH_RMI_1, BUTTON_RMI_1, kPilot, bindingRow("sim/cockpit2/radios/actuators/RMI_left_use_adf_pilot"),
     bindingRow("sim/cockpit2/EFIS/EFIS_1_selection_pilot")},
    {SWITCH_RMI_1, BUTTON_RMI_1, kCopilot, bindingRow("sim/cockpit2/radios/actuators/RMI_left_use_adf_copilot"),
     bindingRow("sim/cockpit2/EFIS/EFIS_1_selection_copilot")},
    {SWITCH_RMI_2, BUTTON_RMI_2, kPilot, bindingRow("sim/cockpit2/radios/actuators/RMI_right_use_adf_pilot"),
     bindingRow("sim/cockpit2/EFIS/EFIS_2_selection_pilot")},
    {SWITCH_RMI_2, BUTTON_RMI_2, kCopilot, bindingRow("sim/cockpit2/radios/actuators/RMI_right_use_adf_copilot"),
     bindingRow("sim/cockpit2/EFIS/EFIS_2_selection_copilot")},
};
constexpr std::int32_t kEfisAdf = 0, kEfisVor = 2;

// Adding a rule means adding a case to applyKnobRule, and one to handledApart if both sides are
// treated together or the knob can be locked.
enum class KnobRule : std::uint8_t {
    kAttitudeReference,     // -5..5, written only when it moves
    kAirspeed,              // the calibration knob or the selected airspeed
    kDegrees,               // nearest + step, wrapped
    kDecisionHeight,        // nearest + 10 x step, 0..100000
    kDecisionHeightAndAdf,  // the decision height, then the ADF card
    kCourse,                // degrees, or the course array with a course selector
    kCourseOrGyro,          // the HSI course with an HSI, else the gyro
};

// The pairs are indexed by side. An empty pair holds zeros, which are not a marker but would be
// read as row 0, so a rule may use second only if its table entry fills it.
struct GaugeKnob {
    std::uint16_t encoder;
    KnobRule rule;
    SidePair first;
    SidePair second{};
};

constexpr SidePair kAdfCards = {bindingRow("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_pilot"),
                                bindingRow("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_copilot")};
constexpr SidePair kDecisionHeights = {bindingRow("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot"),
                                       bindingRow("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_copilot")};
constexpr SidePair kHsiCourses = {bindingRow("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot"),
                                  bindingRow("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_copilot")};
constexpr SidePair kGyros = {bindingRow("sim/cockpit/gyros/dg_drift_vac_deg"),
                             bindingRow("sim/cockpit/gyros/dg_drift_vac2_deg")};

// In pass order.
constexpr GaugeKnob kGaugeKnobs[] = {
    {ENCODER_ATTITUDE_REFERENCE, KnobRule::kAttitudeReference,
     {bindingRow("sim/cockpit/misc/ah_adjust"), bindingRow("sim/cockpit/misc/ah_adjust2")}},
    {ENCODER_AIRSPEED, KnobRule::kAirspeed, {}},
    {ENCODER_ADF, KnobRule::kDegrees, kAdfCards},
    {ENCODER_RA, KnobRule::kDecisionHeight, kDecisionHeights},
    {ENCODER_ADF_RA, KnobRule::kDecisionHeightAndAdf, kDecisionHeights, kAdfCards},
    {ENCODER_CRS, KnobRule::kCourse, kHsiCourses},
    {ENCODER_DG, KnobRule::kDegrees, kGyros},
    {ENCODER_CRS_DG, KnobRule::kCourseOrGyro, kHsiCourses, kGyros},
};
// Kept apart from the gauge knobs because they are turned last, after the heading and the
// barometers.
constexpr GaugeKnob kObsKnobs[] = {
    {ENCODER_OBS_1, KnobRule::kDegrees,
     {bindingRow("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot"),
      bindingRow("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_copilot")}},
    {ENCODER_OBS_2, KnobRule::kDegrees,
     {bindingRow("sim/cockpit2/radios/actuators/nav2_obs_deg_mag_pilot"),
      bindingRow("sim/cockpit2/radios/actuators/nav2_obs_deg_mag_copilot")}},
};

constexpr SidePair kBarometers = {bindingRow("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"),
                                  bindingRow("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_copilot")};
// The standard sea-level pressure in inches of mercury.
constexpr float kStandardDay = 29.92f;

// Any value but 0 counts as set. It redirects the side's source switch, and one set side is enough
// to send both course knobs to the array.
bool courseSelectorSet(const FlightPass& pass, std::uint8_t side) {
    const HardwareSettings& settings = hardwareSettings(pass);
    return (side == kPilot ? settings.pilotCrsSelector : settings.copilotCrsSelector) != 0;
}

void hsiRoseOrArc(FlightPass& pass) {
    if (!pressed(pass, 0, BUTTON_HSI_SELECT_ROSE_ARC)) return;
    PluginBindings& b = pass.bindings();
    // Only the arc flag is read and both datarefs get its inverse, so they agree after a press
    // even if they differed before.
    const std::int32_t arc = boundInt<"sim/cockpit2/switches/HSI_is_arc">(b).getInt() ? 0 : 1;
    boundInt<"sim/cockpit2/switches/HSI_is_arc">(b).setInt(arc);
    boundInt<"sim/cockpit2/EFIS/map_mode_is_HSI">(b).setInt(arc);
}

// The cycle runs 0, 1, 2, 0, ...; anything out of it restarts at 0.
void courseSource(FlightPass& pass, std::uint8_t side) {
    const CourseSource& rows = kCourseSources[side];
    const SwitchReading selector = readSwitch(pass, side, SWITCH_CRS_NAV_SOURCE_SELECTOR);
    // The position is stored as it is, without the range check that the cycle below makes.
    if (pass.acts(selector.result))
        data(pass, courseSelectorSet(pass, side) ? rows.gauge : rows.source).setInt(selector.position);
    if (!pressed(pass, side, BUTTON_CRS_NAV_SOURCE_CYCLE)) return;
    SimData& source = data(pass, rows.source);
    const std::int32_t current = source.getInt();
    source.setInt(current >= 2 || current < 0 ? 0 : current + 1);
}

// The switch sets the needle, a press on the same pass then inverts it.
void rmiNeedle(FlightPass& pass, const RmiRow& row, std::uint8_t& adf) {
    const SwitchReading selector = readSwitch(pass, row.selector, row.selectorSwitch);
    bool acted = false;
    if (pass.acts(selector.result)) {
        adf = selector.position ? 1 : 0;
        acted = true;
    }
    // Checked even after the switch acted: a switch moved to 1 together with a press gives 1, then
    // 0, so the needle ends on the VOR with efis 2.
    if (pressed(pass, row.selector, row.button)) {
        adf ^= 1;
        acted = true;
    }
    // Without input nothing is written, which leaves needle settings made elsewhere in the
    // simulator alone.
    if (!acted) return;
    data(pass, row.rmi).setInt(adf);
    data(pass, row.efis).setInt(adf ? kEfisAdf : kEfisVor);
}

// Drops any fraction before stepping: 359.6 becomes 360, and a step of 3 gives 363, which wraps to
// 3.
void stepDegrees(SimData& gauge, std::int32_t step) {
    gauge.setFloat(static_cast<float>(wrapDegrees(nearestWhole(gauge.getFloat()) + step)));
}

void stepDecisionHeight(SimData& bug, std::int32_t step) {
    // The step is widened before the multiplication so that a large count cannot overflow 32 bits.
    // From 200.4 a step of -25 gives 200 - 250 = -50, which the clamp raises to 0.
    const std::int64_t feet = nearestWhole(bug.getFloat()) + 10 * std::int64_t{step};
    bug.setFloat(static_cast<float>(std::clamp<std::int64_t>(feet, 0, 100000)));
}

// Halves away from zero; nothing is written at a stop.
void stepAttitudeReference(SimData& reference, std::int32_t step) {
    // The reference runs to both sides of zero, hence std::round, which treats signs alike: 2.5
    // becomes 3 and -2.5 becomes -3.
    const std::int64_t centre = saturatedInt(std::round(static_cast<double>(reference.getFloat())));
    const std::int64_t moved = std::clamp<std::int64_t>(centre + step, -5, 5);
    // Compared with the rounded value: at 4.6 the centre is 5, a step up is clamped back to 5, and
    // the dataref keeps 4.6.
    if (moved != centre) reference.setFloat(static_cast<float>(moved));
}

// The selected airspeed moves in whole knots even while Mach is shown.
void stepSelectedAirspeed(FlightPass& pass, std::int32_t step) {
    PluginBindings& b = pass.bindings();
    SimDataInt& mach = boundInt<"sim/cockpit2/autopilot/airspeed_is_mach">(b);
    SimDataFloat& dial = boundFloat<"sim/cockpit2/autopilot/airspeed_dial_kts_mach">(b);
    const bool wasMach = mach.getInt() != 0;
    // The dial holds knots or Mach according to this flag, so it is cleared before the dial is
    // read. Otherwise Mach 0.78 would round to 1 and be stepped as if it were knots.
    if (wasMach) mach.setInt(0);
    dial.setFloat(static_cast<float>(nearestWhole(dial.getFloat()) + step));
    if (wasMach) mach.setInt(1);
}

// Selector 1 is read first; selector 0's step wins when both acted.
void airspeedKnob(FlightPass& pass) {
    // With this menu choice the knob sets the calibration values, both selectors in one array, and
    // the selected airspeed is left alone.
    if (menuChoice(pass, SingleMenu::AirspeedKnob) == 1) {
        applyEncoderBankToArray(pass, ENCODER_AIRSPEED,
                                boundIntArray<"AXO/cockpit/gauges/airspeed_indicator/calibration_knob">(pass.bindings()),
                                2, 360, 1);
        return;
    }
    std::optional<std::int32_t> step;
    // The copilot comes first so that the pilot's step overwrites it: copilot 2 and pilot -1 move
    // the dial by -1, not by 1. Neither reading ends the loop, so both knobs are read on every
    // pass.
    for (const std::uint8_t side : {kCopilot, kPilot}) {
        const Knob knob = readKnob(pass, ENCODER_AIRSPEED, side);
        if (pass.acts(knob.result)) step = knob.step;
    }
    if (step) stepSelectedAirspeed(pass, *step);
}

// Applies one accepted step to the datarefs of one side. Course and airspeed knobs served as a
// bank never get here, as handledApart has dealt with them.
void applyKnobRule(FlightPass& pass, const GaugeKnob& knob, std::uint8_t side, std::int32_t step) {
    switch (knob.rule) {
    case KnobRule::kAttitudeReference: stepAttitudeReference(data(pass, knob.first[side]), step); break;
    case KnobRule::kDegrees:
    case KnobRule::kCourse: stepDegrees(data(pass, knob.first[side]), step); break;
    case KnobRule::kDecisionHeight: stepDecisionHeight(data(pass, knob.first[side]), step); break;
    // One turn moves both instruments: a step of 3 adds 30 feet to the bug and 3 degrees to the
    // card.
    case KnobRule::kDecisionHeightAndAdf:
        stepDecisionHeight(data(pass, knob.first[side]), step);
        stepDegrees(data(pass, knob.second[side]), step);
        break;
    case KnobRule::kCourseOrGyro: {
        // Asked at each turn, so the choice follows the aircraft now loaded.
        const bool hsi = boundInt<"sim/aircraft/overflow/has_hsi">(pass.bindings()).getInt() != 0;
        stepDegrees(data(pass, hsi ? knob.first[side] : knob.second[side]), step);
        break;
    }
    // Present only to complete the switch; handledApart returns true for this rule.
    case KnobRule::kAirspeed: break;
    }
}

// A knob that is locked, or handled for both selectors at once; the others
// are read selector by selector.
bool handledApart(FlightPass& pass, const GaugeKnob& knob) {
    switch (knob.rule) {
    case KnobRule::kAttitudeReference:
        // The knob is free only while the menu asks for it or there is no flight director.
        return menuChoice(pass, SingleMenu::AiReference) != 1 && pass.state.outputs.autopilot.flightDirectorPresent != 0;
    case KnobRule::kAirspeed: airspeedKnob(pass); return true;
    case KnobRule::kCourse:
        // The bank call covers both selectors, so a single side with a course selector moves the
        // other side's knob to the array too.
        if (!courseSelectorSet(pass, kPilot) && !courseSelectorSet(pass, kCopilot)) return false;
        applyEncoderBankToArray(pass, ENCODER_CRS, boundIntArray<"AXO/avionics/gauges/crs_knob_value">(pass.bindings()), 2,
                                360, 1);
        return true;
    default: return false;
    }
}

void turnGaugeKnob(FlightPass& pass, const GaugeKnob& knob) {
    if (handledApart(pass, knob)) return;
    // Each side steps its own dataref, so turns by both in one pass both count, unlike the
    // selected airspeed and heading.
    for (const std::uint8_t side : {kPilot, kCopilot}) {
        const Knob turn = readKnob(pass, knob.encoder, side);
        if (pass.acts(turn.result)) applyKnobRule(pass, knob, side, turn.step);
    }
}

// A sync press on either side takes the magnetic heading; both presses are
// taken so neither acts again on the next pass.
void selectedHeading(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    SimDataFloat& heading = boundFloat<"sim/cockpit/autopilot/heading_mag">(b);
    SimDataFloat& heading2 = boundFloat<"sim/cockpit/autopilot/heading_mag2">(b);
    // Two separate calls, since pressed inside the || would be skipped for the copilot once the
    // pilot's press was found.
    const bool pilotSync = pressed(pass, kPilot, BUTTON_HDG_SYNC);
    const bool copilotSync = pressed(pass, kCopilot, BUTTON_HDG_SYNC);
    if (pilotSync || copilotSync) {
        // Copied with its fraction; only a knob turn rounds the heading. The knobs are not read on
        // a pass that syncs.
        const float magnetic = boundFloat<"sim/flightmodel/position/magpsi">(b).getFloat();
        heading.setFloat(magnetic);
        heading2.setFloat(magnetic);
        return;
    }
    Knob turn = readKnob(pass, ENCODER_HDG, kPilot);
    // The copilot's knob is read only when the pilot's has not changed, so the pilot's turn takes
    // precedence.
    if (!turn.changed()) turn = readKnob(pass, ENCODER_HDG, kCopilot);
    if (!pass.acts(turn.result)) return;
    // Both datarefs get a value computed from the first, which brings them together if they had
    // drifted apart: 358 and a step of 5 give 3 in each.
    const float selected = static_cast<float>(wrapDegrees(nearestWhole(heading.getFloat()) + turn.step));
    heading.setFloat(selected);
    heading2.setFloat(selected);
}

// Steps of 0.01 inHg over 20.00..40.00; the knob is not read while the
// standard-day button is pressed.
void barometer(FlightPass& pass, std::uint8_t side) {
    SimData& setting = data(pass, kBarometers[side]);
    if (pressed(pass, side, BUTTON_STANDARD_DAY)) {
        setting.setFloat(kStandardDay);
        return;
    }
    const Knob turn = readKnob(pass, ENCODER_ALT, side);
    if (!pass.acts(turn.result)) return;
    const std::int64_t hundredths =
        std::clamp<std::int64_t>(saturatedInt(setting.getFloat() * 100.0 + 0.5) + std::int64_t{turn.step}, 2000, 4000);
    setting.setFloat(static_cast<float>(hundredths) / 100.0f);
}

}  // namespace

// Keeps 0 and 360 as they are, so both can appear. Above 360 the result lies in 1..360: 361 gives
// 1 and 720 gives 360. Below 0 it lies in 0..359: -1 gives 359 and -360 gives 0.
std::int32_t wrapDegrees(std::int64_t degrees) {
    if (degrees > 360) return static_cast<std::int32_t>((degrees - 1) % 360 + 1);
    // The remainder of a negative number is zero or negative in C++, so 360 is added and a second
    // remainder turns a resulting 360 into 0.
    if (degrees < 0) return static_cast<std::int32_t>((degrees % 360 + 360) % 360);
    return static_cast<std::int32_t>(degrees);
}

// Runs every block on each pass and always lets the pass continue. The switches and buttons for
// course source and needles come before the knobs.
PassFlow instrumentKnobs(FlightPass& pass) {
    hsiRoseOrArc(pass);
    courseSource(pass, kPilot);
    courseSource(pass, kCopilot);
    for (std::size_t needle = 0; needle < kRmiNeedles; ++needle)
        rmiNeedle(pass, kRmiRows[needle], pass.state.gaugeKnobs.rmiAdf[needle]);
    for (const GaugeKnob& knob : kGaugeKnobs) turnGaugeKnob(pass, knob);
    selectedHeading(pass);
    barometer(pass, kPilot);
    barometer(pass, kCopilot);
    for (const GaugeKnob& knob : kObsKnobs) turnGaugeKnob(pass, knob);
    return PassFlow::kContinue;
}

}  // namespace axo
