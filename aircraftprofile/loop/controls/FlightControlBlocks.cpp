/*
 * Carries the analogue flight controls from the hardware into the simulator once per pass, then
 * runs the electric elevator trim, the cabin pressurisation and the yoke buttons. Axes, pedals and
 * trim wheels share one pattern: read the item, stop if the reading does not act on this pass,
 * scale it, write the dataref. Toe-brake readings and trim limits stay in the controls state
 * between passes. The order matters at the end, because the yoke buttons take the result of the
 * elevator trim.
 */
#include "aircraftprofile/loop/controls/FlightControlBlocks.h"

#include "aircraftprofile/loop/controls/CabinAndYoke.h"
#include "aircraftprofile/loop/controls/ElevatorTrim.h"
#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/levers/LeverScaling.h"
#include "simplugin/loop/systems/ControlsBlocks.h"

#include <algorithm>

namespace axo::plovane {

namespace {

constexpr std::uint16_t kFormatTrimCurve = 0x20;

// A reading that does not act leaves the ratio untouched, so the simulator's own value stands. The
// sensitivity is read afresh at each write, so a changed setting counts from the next movement.
void centredAxis(PlovanePass& pass, std::uint16_t item, SimDataFloat& sensitivity, SimDataFloat& ratio) {
    const AnalogReading axis = readAnalog(pass, 0, item);
    if (!pass.acts(axis.result)) return;
    const float value = scaleCenteredAxis(axis.value, axis.minimum, axis.maximum, axis.centre1, axis.centre2);
    ratio.setFloat(sensitivityCurve(value, sensitivity.getFloat()));
}

// Selectors 0 and 2 press the left brake, 1 and 3 the right, and the harder press wins. The stored
// readings keep a still pedal in the comparison: with selector 0 held at 4000, selector 2 moving
// to 1000 still gives 0.4.
void toeBrakes(PlovanePass& pass) {
    std::array<std::int32_t, 4>& brakes = pass.state.controls.toeBrakes;
    bool leftRead = false, rightRead = false;
    for (std::uint8_t selector : {0, 2, 1, 3}) {
        const AnalogReading pedal = readAnalog(pass, selector, CONTROLS_TOE_BRAKES);
        if (!pass.acts(pedal.result)) continue;
        brakes[selector] =
            scaleLeverInput(pedal.format, pedal.value, pedal.minimum, pedal.maximum, pedal.centre1, pedal.centre2);
        (selector % 2 == 0 ? leftRead : rightRead) = true;
    }
    if (leftRead) {
        baronInt<"sim/joystick/eq_ped_wibrk">(pass).setInt(1);
        baronFloat<"sim/cockpit2/controls/left_brake_ratio">(pass).setFloat(std::max(brakes[0], brakes[2]) / 10000.0f);
    }
    if (rightRead)
        baronFloat<"sim/cockpit2/controls/right_brake_ratio">(pass).setFloat(std::max(brakes[1], brakes[3]) / 10000.0f);
}

// The minimum limit is a magnitude that is subtracted. With limits 0.25 and 0.25 the span is 0.5,
// so a scaled 5000 gives 0.5 * 0.5 - 0.25 = 0 and a scaled 0 gives -0.25.
void surfaceTrim(PlovanePass& pass, std::uint16_t item, SimTrimRange& limits, SimDataFloat& minimum,
                 SimDataFloat& maximum, float (VormelDevices::*curve)(int), SimDataFloat& trim) {
    const AnalogReading wheel = readAnalog(pass, 0, item);
    if (!pass.acts(wheel.result)) return;
    readTrimRange(limits, minimum, maximum, pass.shared().simulatorVersion >= 10000, pass.refreshing());
    float position = 0;
    // The format bit selects the device's curve, whose result is used as a fraction of the span
    // without dividing by 10000.
    if (wheel.format & kFormatTrimCurve) {
        position = (pass.devices().*curve)(wheel.value) * limits.span() - limits.minimum;
    } else {
        const std::int32_t scaled =
            scaleLeverInput(wheel.format, wheel.value, wheel.minimum, wheel.maximum, wheel.centre1, wheel.centre2);
        position = scaled / 10000.0f * limits.span() - limits.minimum;
    }
    trim.setFloat(position);
}

void primaryControlsAndTrims(PlovanePass& pass) {
    centredAxis(pass, CONTROLS_AILERONS, baronFloat<"sim/joystick/joystick_roll_sensitivity">(pass),
                baronFloat<"sim/cockpit2/controls/yoke_roll_ratio">(pass));
    centredAxis(pass, CONTROLS_RUDDER, baronFloat<"sim/joystick/joystick_heading_sensitivity">(pass),
                baronFloat<"sim/cockpit2/controls/yoke_heading_ratio">(pass));
    toeBrakes(pass);
    ControlsState& controls = pass.state.controls;
    surfaceTrim(pass, CONTROLS_AILERON_TRIM, controls.aileronTrimLimits,
                baronFloat<"sim/aircraft/controls/acf_min_trim_ailn">(pass),
                baronFloat<"sim/aircraft/controls/acf_max_trim_ailn">(pass), &VormelDevices::aileronTrimCurveValue,
                baronFloat<"sim/flightmodel2/controls/aileron_trim">(pass));
    surfaceTrim(pass, CONTROLS_RUDDER_TRIM, controls.rudderTrimLimits,
                baronFloat<"sim/aircraft/controls/acf_min_trim_rudd">(pass),
                baronFloat<"sim/aircraft/controls/acf_max_trim_rudd">(pass), &VormelDevices::rudderTrimCurveValue,
                baronFloat<"sim/flightmodel2/controls/rudder_trim">(pass));
    centredAxis(pass, CONTROLS_ELEVATORS, baronFloat<"sim/joystick/joystick_pitch_sensitivity">(pass),
                baronFloat<"sim/cockpit2/controls/yoke_pitch_ratio">(pass));
}

}  // namespace

PassFlow flightControls(PlovanePass& pass) {
    // Read before the trims: in mode 2 the elevator wheel follows the simulator instead of setting
    // its trim.
    pass.state.autopilot.autopilotMode = baronInt<"sim/cockpit/autopilot/autopilot_mode">(pass).getInt();
    primaryControlsAndTrims(pass);
    const ElevatorTrimPass trim = electricElevatorTrim(pass);
    cabinPressurisation(pass);
    yokeButtons(pass, trim);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
