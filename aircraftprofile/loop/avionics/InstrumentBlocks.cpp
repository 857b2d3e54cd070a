/*
 * Applies the cockpit's navigation selectors and instrument knobs to the simulator, for the pilot
 * on selector 0 and the copilot on selector 1. Constant tables pair each control with one dataref
 * row per side, and most handlers read the current value, step it and write it back, so the
 * simulator holds the setting between passes. The RMI needles are the exception: their ADF choice
 * lives in the pass's radio state. Where two controls serve one value, the handlers fix which of
 * them wins or let both act in turn.
 */
#include "aircraftprofile/loop/avionics/InstrumentBlocks.h"

#include "aircraftprofile/loop/avionics/AvionicsReads.h"
#include "aircraftprofile/loop/avionics/KnobArithmetic.h"
#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimCommand.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/loop/avionics/DisplayOutputs.h"

namespace axo::plovane {

namespace {

struct SidePair {
    std::size_t pilot, copilot;
    // Side 0 is the pilot, and any other number is taken as the copilot.
    std::size_t of(std::uint8_t side) const { return side == 0 ? pilot : copilot; }
};

constexpr SidePair kHsiSource{baronRow("sim/cockpit2/radios/actuators/HSI_source_select_pilot"),
                              baronRow("sim/cockpit2/radios/actuators/HSI_source_select_copilot")};

struct RmiNeedle {
    std::uint16_t switchItem, buttonItem;
    // Both pairs describe the same choice in different encodings and are written together.
    SidePair useAdf, efis;
};
constexpr RmiNeedle kRmiNeedles[2] = {
    {SWITCH_RMI_1, BUTTON_RMI_1,
     {baronRow("sim/cockpit2/radios/actuators/RMI_left_use_adf_pilot"),
      baronRow("sim/cockpit2/radios/actuators/RMI_left_use_adf_copilot")},
     {baronRow("sim/cockpit2/EFIS/EFIS_1_selection_pilot"), baronRow("sim/cockpit2/EFIS/EFIS_1_selection_copilot")}},
    {SWITCH_RMI_2, BUTTON_RMI_2,
     {baronRow("sim/cockpit2/radios/actuators/RMI_right_use_adf_pilot"),
      baronRow("sim/cockpit2/radios/actuators/RMI_right_use_adf_copilot")},
     {baronRow("sim/cockpit2/EFIS/EFIS_2_selection_pilot"), baronRow("sim/cockpit2/EFIS/EFIS_2_selection_copilot")}},
};

// The knobs that turn an angle, one value per side.
struct AngleKnob {
    std::uint16_t item;
    SidePair value;
};
constexpr SidePair kAdfCard{baronRow("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_pilot"),
                            baronRow("sim/cockpit2/radios/actuators/adf1_card_heading_deg_mag_copilot")};
constexpr SidePair kHsiCourse{baronRow("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_pilot"),
                              baronRow("sim/cockpit2/radios/actuators/hsi_obs_deg_mag_copilot")};
constexpr SidePair kGyroDrift{baronRow("sim/cockpit/gyros/dg_drift_vac_deg"),
                              baronRow("sim/cockpit/gyros/dg_drift_vac2_deg")};
constexpr SidePair kRadioAltitudeBug{baronRow("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_pilot"),
                                     baronRow("sim/cockpit2/gauges/actuators/radio_altimeter_bug_ft_copilot")};
constexpr SidePair kBarometer{baronRow("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"),
                              baronRow("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_copilot")};
constexpr SidePair kAttitude{baronRow("sim/cockpit/misc/ah_adjust"), baronRow("sim/cockpit/misc/ah_adjust2")};
constexpr AngleKnob kAngleKnobs[] = {
    {ENCODER_ADF, kAdfCard},
    {ENCODER_CRS, kHsiCourse},
    {ENCODER_DG, kGyroDrift},
    {ENCODER_OBS_1,
     {baronRow("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot"),
      baronRow("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_copilot")}},
    {ENCODER_OBS_2,
     {baronRow("sim/cockpit2/radios/actuators/nav2_obs_deg_mag_pilot"),
      baronRow("sim/cockpit2/radios/actuators/nav2_obs_deg_mag_copilot")}},
};

// The same number serves as the device selector to read and as the side whose dataref is written.
constexpr std::uint8_t kPilotAndCopilot[] = {0, 1};
constexpr std::size_t kHeading = baronRow("sim/cockpit/autopilot/heading_mag");
constexpr std::size_t kHeading2 = baronRow("sim/cockpit/autopilot/heading_mag2");

void turnAngle(PlovanePass& pass, std::size_t row, std::int32_t steps) {
    SimData& value = dataAt(pass, row);
    value.setFloat(static_cast<float>(stepAngle(value.getFloat(), steps)));
}

// One count1 moves the bug by 10 and one count2 by 50, so 3 of count1 take it from 200 to 230.
// This is why the whole Knob is passed and not its steps.
void turnRadioAltitudeBug(PlovanePass& pass, std::uint8_t side, const Knob& knob) {
    SimData& bug = dataAt(pass, kRadioAltitudeBug.of(side));
    // The products are formed in 64 bits and clamped before they are narrowed to 32. The clamp of
    // 200000 is twice the bug's range of 0 to 100000, so it cannot cut short a move that stays in
    // range.
    const std::int64_t steps = 10LL * knob.count1 + 50LL * knob.count2;
    bug.setFloat(static_cast<float>(stepWithin(bug.getFloat(), static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                                     steps, -200000, 200000)),
                                               0, 100000)));
}

void hsiSelectors(PlovanePass& pass) {
    if (pressed(pass, 0, BUTTON_HSI_SELECT_ROSE_ARC)) {
        SimData& arc = dataAt(pass, baronRow("sim/cockpit2/switches/HSI_is_arc"));
        // Any nonzero value counts as arc and turns to 0, and 0 turns to 1. The result is worked
        // out once, so both datarefs receive the same value.
        const std::int32_t newArc = arc.getInt() ? 0 : 1;
        arc.setInt(newArc);
        dataAt(pass, baronRow("sim/cockpit2/EFIS/map_mode_is_HSI")).setInt(newArc);
    }
    for (std::uint8_t side : kPilotAndCopilot) {
        const SwitchReading source = readSwitch(pass, side, SWITCH_CRS_NAV_SOURCE_SELECTOR);
        SimData& select = dataAt(pass, kHsiSource.of(side));
        // The selector is applied before the button, so a press in the same pass cycles on from
        // the position just set.
        if (pass.acts(source.result)) select.setInt(source.position);
        if (pressed(pass, side, BUTTON_CRS_NAV_SOURCE_CYCLE)) {
            const std::int32_t current = select.getInt();
            // Cycles 0, 1, 2 and back to 0. A value outside that range also goes to 0, so an
            // unexpected setting recovers with one press.
            select.setInt(current == 0 || current == 1 ? current + 1 : 0);
        }
    }
}

// Each needle and side has its own remembered choice, which the lever sets and the button flips.
// The flip starts from this memory and not from the dataref.
void rmiNeedles(PlovanePass& pass) {
    RadioState& state = pass.state.radios;
    for (std::size_t needle = 0; needle < 2; ++needle) {
        const RmiNeedle& rmi = kRmiNeedles[needle];
        for (std::uint8_t side : kPilotAndCopilot) {
            std::uint8_t& usesAdf = state.rmiUsesAdf[needle][side];
            const SwitchReading lever = readSwitch(pass, side, rmi.switchItem);
            bool moved = false;
            if (pass.acts(lever.result)) {
                usesAdf = lever.position != 0 ? 1 : 0;
                moved = true;
            }
            if (pressed(pass, side, rmi.buttonItem)) {
                // The flip relies on the memory holding just 0 or 1, which is why the lever's
                // position is reduced to those two above. A lever moved to ADF and a button press
                // in the same pass end with ADF off.
                usesAdf ^= 1;
                moved = true;
            }
            // Nothing is written unless a control moved, so a choice made inside the simulator is
            // left standing.
            if (!moved) continue;
            dataAt(pass, rmi.useAdf.of(side)).setInt(usesAdf);
            // The EFIS selection has its own coding: 0 stands for ADF and 2 for the other source,
            // so choosing ADF writes 1 to the first dataref and 0 to this one.
            dataAt(pass, rmi.efis.of(side)).setInt(usesAdf ? 0 : 2);
        }
    }
}

void attitudeReference(PlovanePass& pass) {
    if (!attitudeKnobActive(pass)) return;
    for (std::uint8_t side : kPilotAndCopilot) {
        const Knob knob = knobOn(pass, side, ENCODER_ATTITUDE_REFERENCE);
        if (!pass.acts(knob.result)) continue;
        SimData& adjust = dataAt(pass, kAttitude.of(side));
        const float before = adjust.getFloat();
        const float after = static_cast<float>(stepWithin(before, knob.steps, -5, 5));
        // At a limit of -5 or 5 a further turn changes nothing, and the write is skipped.
        if (after != before) adjust.setFloat(after);
    }
}

void airspeedKnob(PlovanePass& pass) {
    // In calibration mode the knobs of both sides go to the calibration array and the autopilot's
    // speed dial is left untouched.
    if (airspeedKnobCalibrates(pass)) {
        applyEncoderBankToArray(pass.devices(), ENCODER_AIRSPEED,
                                boundIntArray<"AXO/cockpit/gauges/airspeed_indicator/calibration_knob">(pass.bindings()),
                                2, 360, 1);
        return;
    }
    Knob knob = knobOn(pass, 1, ENCODER_AIRSPEED);
    const Knob pilot = knobOn(pass, 0, ENCODER_AIRSPEED);
    // One dial serves both sides. The pilot's knob wins when it changed, even if the copilot's did
    // too, and it also stands in when the copilot's is absent; otherwise the copilot's reading is
    // used.
    if (pilot.changed() || (pilot.present() && !knob.present())) knob = pilot;
    if (!pass.acts(knob.result)) return;
    SimData& mach = dataAt(pass, baronRow("sim/cockpit2/autopilot/airspeed_is_mach"));
    const bool isMach = mach.getInt() != 0;
    // The dial holds knots or a Mach number depending on this flag. Stepping it in Mach would turn
    // 0.5 into 1.5, so the flag is cleared for the step, which then moves the dial by whole knots,
    // and is set again afterwards.
    if (isMach) mach.setInt(0);
    SimData& dial = dataAt(pass, baronRow("sim/cockpit2/autopilot/airspeed_dial_kts_mach"));
    dial.setFloat(static_cast<float>(stepWithin(dial.getFloat(), knob.steps, -1000000, 1000000)));
    if (isMach) mach.setInt(1);
}

// Different knobs may serve the same value: ENCODER_ADF and ENCODER_ADF_RA both turn the ADF card.
// Each turn starts from the value the dataref holds at that moment, so they are applied one after
// another.
void sideKnobs(PlovanePass& pass, std::uint8_t side) {
    for (const AngleKnob& knob : kAngleKnobs) {
        const Knob turn = knobOn(pass, side, knob.item);
        if (pass.acts(turn.result)) turnAngle(pass, knob.value.of(side), turn.steps);
    }
    const Knob radioAltitude = knobOn(pass, side, ENCODER_RA);
    if (pass.acts(radioAltitude.result)) turnRadioAltitudeBug(pass, side, radioAltitude);
    const Knob both = knobOn(pass, side, ENCODER_ADF_RA);
    // One knob drives two instruments: the card moves by the combined steps, the bug by the
    // separate counts with their own weights.
    if (pass.acts(both.result)) {
        turnAngle(pass, kAdfCard.of(side), both.steps);
        turnRadioAltitudeBug(pass, side, both);
    }
    const Knob courseOrGyro = knobOn(pass, side, ENCODER_CRS_DG);
    if (pass.acts(courseOrGyro.result)) {
        const bool hsi = dataAt(pass, baronRow("sim/aircraft/overflow/has_hsi")).getInt() != 0;
        // The aircraft decides what the shared knob does: with an HSI it sets the course, without
        // one it corrects the gyro's drift.
        turnAngle(pass, hsi ? kHsiCourse.of(side) : kGyroDrift.of(side), courseOrGyro.steps);
    }
}

void headingKnob(PlovanePass& pass) {
    if (pressed(pass, 0, BUTTON_HDG_SYNC) || pressed(pass, 1, BUTTON_HDG_SYNC)) {
        const float heading = dataAt(pass, baronRow("sim/flightmodel/position/magpsi")).getFloat();
        dataAt(pass, kHeading).setFloat(heading);
        dataAt(pass, kHeading2).setFloat(heading);
        // Synchronising ends the handler before the knobs are read, so a turn in the same pass is
        // not added to the new heading.
        return;
    }
    Knob knob = knobOn(pass, 0, ENCODER_HDG);
    if (!knob.changed()) {
        const Knob copilot = knobOn(pass, 1, ENCODER_HDG);
        // The pilot's knob has priority when it changed. The copilot's takes over if it moved
        // alone or if the pilot's is absent.
        if (copilot.changed() || !knob.present()) knob = copilot;
    }
    if (!pass.acts(knob.result)) return;
    turnAngle(pass, kHeading, knob.steps);
    // The second heading is copied from the first instead of being stepped itself, so two headings
    // that had drifted apart agree again after any turn.
    dataAt(pass, kHeading2).setFloat(dataAt(pass, kHeading).getFloat());
}

void barometerKnobs(PlovanePass& pass) {
    for (std::uint8_t side : kPilotAndCopilot) {
        SimData& setting = dataAt(pass, kBarometer.of(side));
        const bool standardDay = pressed(pass, side, BUTTON_STANDARD_DAY);
        const Knob knob = knobOn(pass, side, ENCODER_ALT);
        // Standard pressure, 29.92 inches of mercury, wins over a turn made in the same pass. The
        // two sides are handled separately, so one altimeter can be set to standard while the
        // other keeps its setting.
        if (standardDay) {
            setting.setFloat(29.92f);
        } else if (pass.acts(knob.result)) {
            setting.setFloat(static_cast<float>(stepBarometer(setting.getFloat(), knob.steps)));
        }
    }
}

}  // namespace

PassFlow navigationSelectors(PlovanePass& pass) {
    hsiSelectors(pass);
    rmiNeedles(pass);
    return PassFlow::kContinue;
}

PassFlow instrumentKnobs(PlovanePass& pass) {
    attitudeReference(pass);
    airspeedKnob(pass);
    // Side 0 is finished before side 1. The heading and airspeed knobs stay outside this loop
    // because both sides share one value there.
    for (std::uint8_t side : kPilotAndCopilot) sideKnobs(pass, side);
    headingKnob(pass);
    barometerKnobs(pass);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
