/*
 * Carries panel readings for flaps, cowl flaps, engine levers, yoke, pedals and trim into
 * simulator datarefs and commands, and drives the flap gauge, flap lamp and trim unit from the
 * simulator's values. The two PassFlow functions each handle one pass, and pass.state.controls
 * keeps what must last between passes: last positions, pedal values and running trim directions.
 * Elevator trim works both ways, with wheel or simulator leading by autopilot mode. Its device
 * lists are taken first, then the trim switches are routed to simulator commands or motor, and
 * last the wheel is matched with the simulator.
 */
#include "simplugin/loop/systems/ControlsBlocks.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/levers/EngineLevers.h"
#include "simplugin/levers/LeverScaling.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/menus/PluginMenus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace axo {

namespace {

// A change sets the pass count to 0 and acts at once. The next 10 unchanged passes stay quiet
// unless one is a refresh; from the 11th on, the held switch sends its command on each pass.
constexpr int kFlapRepeatAfterPasses = 10;
// Added or taken off on each pass the switch is held, so full travel takes about 25 passes.
constexpr float kCowlFlapStep = 0.04f;

// Works in whole thousandths: a value of 2048 in a range of 0 to 4095 gives 500, hence 0.5. A
// range with equal ends uses a span of 1 to avoid dividing by zero. The result is not limited to 0
// to 1 here.
float leverRatio(const AnalogReading& r) {
    const std::int32_t span = r.maximum == r.minimum ? 1 : r.maximum - r.minimum;
    return static_cast<float>((static_cast<std::int32_t>(r.value) - r.minimum) * 1000 / span) / 1000.0f;
}

bool acted(FlightPass& pass, const AnalogReading& r) { return pass.acts(r.result); }

void flapSwitch(FlightPass& pass) {
    // Without power the function leaves before it reads the switch, so the pass count stands still
    // too.
    if (!nodePower(pass, CB_FLAPS).powered) return;
    const SwitchReading flaps = readSwitch(pass, 0, SWITCH_FLAPS);
    if (!flaps.present()) return;
    ControlsState& state = pass.state.controls;
    state.flapSwitchPasses = flaps.changed() ? 0 : state.flapSwitchPasses + 1;
    if (!flaps.changed() && !pass.refreshing() && state.flapSwitchPasses <= kFlapRepeatAfterPasses) return;
    PluginBindings& b = pass.bindings();
    // Position 0 raises and 1 lowers. At other positions the switch is still counted but no
    // command is sent.
    if (flaps.position == 0) boundCommand<"sim/flight_controls/flaps_up">(b).oneTimeCommand();
    if (flaps.position == 1) boundCommand<"sim/flight_controls/flaps_down">(b).oneTimeCommand();
}

void flapLever(FlightPass& pass) {
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_FLAPS);
    // A lever moved while the breaker is unpowered writes nothing, and no note of the move is kept
    // here.
    if (!acted(pass, lever) || !nodePower(pass, CB_FLAPS).powered) return;
    boundFloat<"sim/cockpit2/controls/flap_ratio">(pass.bindings()).setFloat(leverRatio(lever));
}

// Gives the next lamp state: 0 for up, 1 for moving, 2 for the first flap step, 3 for full flap.
// Movement must settle for two passes before the lamp leaves 1. With step 333, going from 200 to
// 333 stays at 1, and a second 333 gives 2. With one detent the step is 1000 and is tested before
// full flap, so full flap gives 2.
std::uint8_t nextFlapLamp(std::uint8_t lamp, std::int32_t p, std::int32_t last, std::int32_t step) {
    switch (lamp) {
    case 1:
        if (p == last && p == step) return 2;
        if (p == last && p == 1000) return 3;
        if (p == last && p == 0) return 0;
        return 1;
    case 2: return p == step ? 2 : 1;
    case 3: return p == 1000 ? 3 : 1;
    default: return p != 0 ? 1 : 0;
    }
}

void flapGaugeAndLamp(FlightPass& pass) {
    ControlsState& state = pass.state.controls;
    VormelDevices& devices = pass.devices();
    if (!nodePower(pass, CB_FLAPS_POS_IND).powered) {
        // Puts the lamp out once when power is lost; later unpowered passes find 0 and send
        // nothing.
        if (state.flapLamp != 0) {
            state.flapLamp = 0;
            devices.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0);
        }
        return;
    }
    const float ratio = boundFloat<"sim/cockpit2/controls/flap_handle_deploy_ratio">(pass.bindings()).getFloat();
    const std::int32_t p = saturatedInt(ratio * 1000.0, -2000, 2000);
    if (p != state.lastFlapPosition) devices.setAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, p);
    // Has to come before lastFlapPosition is overwritten, since the lamp settles by comparing this
    // pass's position with the previous one.
    const std::uint8_t lamp = nextFlapLamp(state.flapLamp, p, state.lastFlapPosition, state.flapStep);
    state.lastFlapPosition = p;
    if (lamp == state.flapLamp) return;
    state.flapLamp = lamp;
    devices.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, lamp);
}

// Reports true for as long as the switch is held at 0 or 1, even at the end of travel, so the
// caller writes the ratios on each of those passes. Other positions leave the ratio alone.
bool cowlFlapSwitch(FlightPass& pass, std::uint8_t selector, float& ratio) {
    const SwitchReading s = readSwitch(pass, selector, SWITCH_COWL_FLAPS);
    if (!s.present()) return false;
    if (s.position == 0) ratio = std::min(ratio + kCowlFlapStep, 1.0f);
    if (s.position == 1) ratio = std::max(ratio - kCowlFlapStep, 0.0f);
    return s.position <= 1;
}

bool cowlFlapLever(FlightPass& pass, std::uint8_t selector, float& ratio) {
    const AnalogReading lever = readAnalog(pass, selector, CONTROLS_COWL_FLAPS);
    // Only a real change reads the lever. A refresh needs no new reading, because cowlFlaps then
    // writes the ratio kept in the state.
    if (lever.result != kChanged) return false;
    const float span = lever.maximum == lever.minimum ? 1.0f : static_cast<float>(lever.maximum - lever.minimum);
    ratio = static_cast<float>(lever.value - lever.minimum) / span;
    return true;
}

void cowlFlaps(FlightPass& pass) {
    auto& ratios = pass.state.controls.cowlFlaps;
    bool moved = false;
    bool rightPresent = true;
    // The kind of the left control decides for both sides: with a left switch present, a right
    // lever is not looked at.
    if (pass.devices().isItemSupported(CLASS_DIGITAL_CONTROL, 0, SWITCH_COWL_FLAPS)) {
        moved = cowlFlapSwitch(pass, 0, ratios[0]);
        rightPresent = pass.devices().isItemSupported(CLASS_DIGITAL_CONTROL, 1, SWITCH_COWL_FLAPS);
        // The right side is called first in the expression. Written the other way round, a left
        // switch that moved would short-circuit it and the right one would not be stepped on that
        // pass.
        moved = cowlFlapSwitch(pass, 1, ratios[1]) || moved;
    } else {
        moved = cowlFlapLever(pass, 0, ratios[0]);
        rightPresent = pass.devices().isItemSupported(CLASS_ANALOG_CONTROL, 1, CONTROLS_COWL_FLAPS);
        moved = cowlFlapLever(pass, 1, ratios[1]) || moved;
    }
    if (!moved && !pass.refreshing()) return;
    SimDataFloatArray& cowl = boundFloatArray<"sim/flightmodel/engine/ENGN_cowl">(pass.bindings());
    float* values = cowl.getFloatArray();
    // Even elements follow the left control and odd ones the right. With no right control the left
    // ratio goes to all eight.
    for (int i = 0; i < 8; i += 2) {
        values[i] = ratios[0];
        values[i + 1] = rightPresent ? ratios[1] : ratios[0];
    }
    cowl.setFloatArray(values, 8);
}

}  // namespace

PassFlow flapsAndCowlFlaps(FlightPass& pass) {
    flapSwitch(pass);
    flapLever(pass);
    // The detent count is read on refresh passes only and kept as a step in thousandths: 3 detents
    // give 333, and 0 counts as one detent, giving 1000. It is set before the lamp is worked out,
    // which compares against it.
    if (pass.refreshing()) {
        const std::int32_t detents = boundInt<"sim/aircraft/controls/acf_flap_detents">(pass.bindings()).getInt();
        pass.state.controls.flapStep = 1000 / (detents == 0 ? 1 : detents);
    }
    flapGaugeAndLamp(pass);
    cowlFlaps(pass);
    if (pressed(pass, 0, BUTTON_GO_AROUND) && nodePower(pass, CB_AUTO_PILOT).powered)
        boundCommand<"sim/autopilot/take_off_go_around">(pass.bindings()).oneTimeCommand();
    return PassFlow::kContinue;
}

// --- axes ------------------------------------------------------------------

namespace {

void yokeAxis(FlightPass& pass, std::uint16_t item, SimDataFloat& sensitivity, SimDataFloat& ratio) {
    const AnalogReading axis = readAnalog(pass, 0, item);
    if (!acted(pass, axis)) return;
    // The reading is first scaled about its centre values and then bent by the simulator's own
    // sensitivity for that axis, read afresh each time the axis acts.
    const float centred = scaleCenteredAxis(axis.value, axis.minimum, axis.maximum, axis.centre1, axis.centre2);
    ratio.setFloat(sensitivityCurve(centred, sensitivity.getFloat()));
}

void readSimTrimRange(FlightPass& pass, SimTrimRange& limits, SimDataFloat& minimum, SimDataFloat& maximum,
                    bool fixedRange) {
    readTrimRange(limits, minimum, maximum, fixedRange, pass.refreshing());
}

void wheelTrim(FlightPass& pass, std::uint16_t item, SimTrimRange& limits, float (VormelDevices::*curve)(int),
               SimDataFloat& trim) {
    const AnalogReading wheel = readAnalog(pass, 0, item);
    if (!acted(pass, wheel)) return;
    // The format decides the path. A wheel with the trim-curve flag gets its ratio from the
    // device's curve for this axis; others are scaled to 0 to 10000 and divided down.
    const float ratio = (wheel.format & kFormatTrimCurve)
                            ? (pass.devices().*curve)(wheel.value)
                            : static_cast<float>(scaleLeverInput(wheel.format, wheel.value, wheel.minimum,
                                                                 wheel.maximum, wheel.centre1, wheel.centre2)) /
                                  10000.0f;
    // The minimum is kept as a positive size, so a ratio of 0 writes its negative: -1 with the
    // fixed range. elevatorTrim uses the inverse of this to turn trim into a ratio.
    trim.setFloat(ratio * limits.span() - limits.minimum);
}

// Handles throttle, propeller and mixture pairs alike: the first lever must be present, and a
// change of either lever writes both values, because the array is written as a pair.
void twoLeverQuadrant(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    const AnalogReading throttle[2] = {readAnalog(pass, 0, CONTROLS_THROTTLES), readAnalog(pass, 1, CONTROLS_THROTTLES)};
    if (throttle[0].present() && (pass.refreshing() || throttle[0].result == kChanged || throttle[1].result == kChanged)) {
        const float values[2] = {leverRatio(throttle[0]), leverRatio(throttle[1])};
        boundFloatArray<"sim/cockpit2/engine/actuators/throttle_ratio">(b).setFloatArray(values, 2);
    }
    const AnalogReading prop[2] = {readAnalog(pass, 0, CONTROLS_PROP_PITCH), readAnalog(pass, 1, CONTROLS_PROP_PITCH)};
    if (prop[0].present() && (pass.refreshing() || prop[0].result == kChanged || prop[1].result == kChanged)) {
        const float redline = boundFloat<"sim/aircraft/controls/acf_RSC_redline_prp">(b).getFloat();
        const float governor = boundFloat<"sim/aircraft/controls/acf_RSC_mingov_prp">(b).getFloat();
        // Spreads the lever over the governor's range. With a minimum of 100 and a redline of 250,
        // a lever at 0.5 asks for 175 rad/s, and at 0 it still asks for 100.
        const float values[2] = {leverRatio(prop[0]) * (redline - governor) + governor,
                                 leverRatio(prop[1]) * (redline - governor) + governor};
        boundFloatArray<"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec">(b).setFloatArray(values, 2);
    }
    const AnalogReading mixture[2] = {readAnalog(pass, 0, CONTROLS_MIX), readAnalog(pass, 1, CONTROLS_MIX)};
    if (mixture[0].present() && (pass.refreshing() || mixture[0].result == kChanged || mixture[1].result == kChanged)) {
        const float values[2] = {leverRatio(mixture[0]), leverRatio(mixture[1])};
        boundFloatArray<"sim/cockpit2/engine/actuators/mixture_ratio">(b).setFloatArray(values, 2);
    }
}

void toeBrakes(FlightPass& pass) {
    // Each pedal's last value is kept, since a pass may bring news of just one of them. With pedal
    // 0 at 3000 and pedal 2 at 8000 the left brake gets 0.8; when pedal 2 goes back to 0 the kept
    // 3000 gives 0.3.
    auto& pedals = pass.state.controls.toeBrakes;
    bool left = false, right = false;
    for (std::uint8_t selector = 0; selector < 4; ++selector) {
        const AnalogReading pedal = readAnalog(pass, selector, CONTROLS_TOE_BRAKES);
        if (!acted(pass, pedal)) continue;
        pedals[selector] = scaleLeverInput(pedal.format, pedal.value, pedal.minimum, pedal.maximum, pedal.centre1,
                                           pedal.centre2);
        ((selector % 2 == 0) ? left : right) = true;
    }
    PluginBindings& b = pass.bindings();
    if (left || right) boundInt<"sim/joystick/eq_ped_wibrk">(b).setInt(1);
    if (left)
        boundFloat<"sim/cockpit2/controls/left_brake_ratio">(b).setFloat(static_cast<float>(std::max(pedals[0], pedals[2])) / 10000.0f);
    if (right)
        boundFloat<"sim/cockpit2/controls/right_brake_ratio">(b).setFloat(static_cast<float>(std::max(pedals[1], pedals[3])) / 10000.0f);
}

}  // namespace

// --- elevator trim ---------------------------------------------------------

bool heldOnTrimWheelDevice(VormelDevices& devices, std::uint8_t selector, std::uint16_t item,
                           const std::vector<int>& trimWheel) {
    // A negative slot means that no device holds the item, and gives false.
    const int holder = devices.getDigitalControlSlot(selector, item);
    return holder >= 0 && std::find(trimWheel.begin(), trimWheel.end(), holder) != trimWheel.end();
}

bool controlDeviceListsChanged(VormelDevices& devices, std::uint64_t& seen) {
    const std::uint64_t now = devices.controlDeviceListChanges();
    // Stores the new count while comparing it with the old, so a change is reported once for each
    // counter passed in.
    return std::exchange(seen, now) != now;
}

// True when the new list holds a slot the old one lacked, or a slot whose device was removed in
// between. Going from {2} to {2} with slot 2 marked removed is therefore a gain, while going from
// {1, 2} to {2} without a mark is not.
bool gainsDevice(const std::vector<int>& before, const std::vector<int>& after, const DeviceSlots& removed) {
    return std::any_of(after.begin(), after.end(), [&](int slot) {
        const bool replaced = slot >= 0 && static_cast<std::size_t>(slot) < removed.size() &&
                              removed.test(static_cast<std::size_t>(slot));
        return replaced || std::find(before.begin(), before.end(), slot) == before.end();
    });
}

std::uint16_t trimHandTurnsOf(int choice) {
    constexpr std::uint16_t kTurns[] = {200, 250, 300, 400, 500, 750, 1000, 1500, 2000};
    // A choice outside the table gives 250 turns; choice 3, for example, gives 400.
    return choice >= 0 && choice < static_cast<int>(std::size(kTurns)) ? kTurns[choice] : 250;
}

// Returns -1 when there is nothing to send: no menus, or the same choice as last time. The choice
// is noted as soon as it is reported, so a caller that drops the result will not get it again.
std::int32_t getChangedTrimHandTurns(const PluginMenus* menus, std::int32_t& lastChoice) {
    if (!menus) return -1;
    const int choice = menus->value(SingleMenu::TrimHandTurns);
    if (choice == lastChoice) return -1;
    lastChoice = choice;
    return trimHandTurnsOf(choice);
}

std::int32_t getChangedTrimHandTurns(FlightPass& pass) {
    return getChangedTrimHandTurns(pass.context.menus, pass.state.controls.lastTrimTurnsChoice);
}

void readTrimRange(SimTrimRange& limits, SimDataFloat& minimum, SimDataFloat& maximum, bool fixedRange, bool refreshing) {
    if (fixedRange) {
        // Sets both sizes to 1 without reading the datarefs, and does so on each call.
        limits = {1, 1};
        return;
    }
    // Between refreshes the stored range is used again; a range not yet known is read at once.
    if (!refreshing && limits.known()) return;
    limits = {minimum.getFloat(), maximum.getFloat()};
}

std::optional<std::uint16_t> trimTravelTime(float speedRatio) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // ratios.
    if (!(speedRatio > 0)) return std::nullopt;
    // The limit is applied before the cast, because converting a float beyond 65535 to this type
    // is undefined. A ratio of 0.5 gives 4000, and 0.01 would give 200000 and is held at 65535.
    return static_cast<std::uint16_t>(std::min(2000.0f / speedRatio + 0.5f, 65535.0f));
}

namespace {

std::uint16_t toUnit(double value) { return static_cast<std::uint16_t>(saturatedInt(value, 0, 65535)); }

void sendTrimSettings(FlightPass& pass, const SimTrimRange& limits) {
    ControlsState& state = pass.state.controls;
    VormelDevices& devices = pass.devices();
    // The trim unit's acknowledgements of earlier settings are taken here,
    // never waited for: the simulator's thread goes on at once.
    devices.serviceTrimRequests();
    PluginBindings& b = pass.bindings();
    // A trim unit plugged in flight gets what one present at the start got.
    const bool unitArrived = std::exchange(state.pitchTrim.trimUnitArrived, std::uint8_t{0}) != 0;
    // Forgets the last menu choice, so the next call reports the current one as changed and the
    // new unit receives it. This has to precede that call.
    if (unitArrived) state.lastTrimTurnsChoice = -1;
    const std::int32_t turns = getChangedTrimHandTurns(pass);
    if (turns >= 0) {
        debugMessage("Set hand turns.");
        devices.requestElevatorTrimHandTurns(static_cast<std::uint16_t>(turns));
    }
    // A refresh, an arrived unit or a new menu choice each lead to the travel time and take-off
    // range being sent; on other passes only the acknowledgements are served.
    if (!pass.refreshing() && !unitArrived && turns < 0) return;
    debugMessage("Set travel time");
    const float speedRatio = boundFloat<"sim/aircraft/controls/acf_elev_trim_speedrat">(b).getFloat();
    if (const auto travel = trimTravelTime(speedRatio)) {
        devices.requestElevatorTrimTravelTime(*travel);
    } else if (!state.trimSpeedLogged) {
        // Logs an unusable speed ratio once rather than on each refresh.
        state.trimSpeedLogged = 1;
        debugMessage("Elevator trim speed ratio %f: the trim unit keeps its travel time.\n",
                     static_cast<double>(speedRatio));
    }
    const float takeoff = boundFloat<"sim/aircraft/controls/acf_takeoff_trim">(b).getFloat();
    // Take-off trim as thousandths of the whole range, sent as a band of 45 either side. With a
    // minimum of 1 and a span of 2, a take-off trim of 0 gives 500 and a band of 455 to 545. The
    // wide limits leave room to add 45 without overflow.
    const int t = saturatedInt((takeoff + limits.minimum) / limits.span() * 1000.0, -1.0e6, 1.0e6);
    devices.requestElevatorTrimTakeoffRange(t - 45, t + 45);
}

void elevatorTrim(FlightPass& pass) {
    ControlsState& state = pass.state.controls;
    PluginBindings& b = pass.bindings();
    const std::int32_t version = pass.context.simulatorVersion;
    // The elevator uses the fixed range only for simulator versions 10000 to 10209, while aileron
    // and rudder use it from 10000 upwards.
    readSimTrimRange(pass, state.elevatorTrim, boundFloat<"sim/aircraft/controls/acf_min_trim_elev">(b),
                   boundFloat<"sim/aircraft/controls/acf_max_trim_elev">(b), version >= 10000 && version <= 10209);
    const SimTrimRange& limits = state.elevatorTrim;
    SimDataFloat& trim = boundFloat<"sim/flightmodel2/controls/elevator_trim">(b);
    const float trimRatio = (trim.getFloat() + limits.minimum) / limits.span();
    sendTrimSettings(pass, limits);

    const AnalogReading wheel = readAnalog(pass, 0, CONTROLS_ELEVATOR_TRIM);
    // Stands for the wheel's range when no wheel is present, so the target is then in thousandths.
    std::int32_t rawMin = 0, rawSpan = 1000;
    if (wheel.present()) {
        state.elevatorTrimRawMin = wheel.minimum;
        state.elevatorTrimRawMax = wheel.maximum;
        rawMin = wheel.minimum;
        rawSpan = wheel.maximum == wheel.minimum ? 1 : wheel.maximum - wheel.minimum;
    }
    // The simulator's trim expressed as a raw wheel value, rounded to the nearest unit. With a
    // range of 100 to 1100 and a ratio of 0.25 this is 100 + 250 = 350.
    const std::uint16_t target = toUnit(rawMin + std::trunc(rawSpan * static_cast<double>(trimRatio) + 0.5));
    state.trimTarget = target;
    const std::int32_t position = wheel.present() ? wheel.value : target;
    // In autopilot mode 2, or without a wheel, the simulator leads and the servo follows. The
    // error is the wheel's distance from the target, or, where the two agree or there is no wheel,
    // the distance from the last position sent. Errors under a hundredth of the span are left
    // alone, such as 9 in 1000.
    if (state.autopilotMode == 2 || !wheel.present()) {
        const std::int32_t error = position != target ? position - target : state.trimPositionSent - target;
        if (std::abs(error) >= rawSpan / 100) {
            pass.devices().setActuator(0, 0, ACTUATOR_PITCH_TRIM_SERVO, target);
            state.trimPositionSent = target;
        }
    } else if (wheel.result == kChanged || pass.refreshing() || state.autopilotMode != state.lastAutopilotMode) {
        const float wheelRatio = static_cast<float>((position - rawMin) * 1000 / rawSpan) / 1000.0f;
        trim.setFloat(wheelRatio * limits.span() - limits.minimum);
        // Noted as if sent, so that the servo's error is measured from the wheel's place if the
        // simulator takes the lead.
        state.trimPositionSent = static_cast<std::uint16_t>(position);
    }
    // Stored last, since the test for a mode change above needs the previous pass's value.
    state.lastAutopilotMode = state.autopilotMode;
}

// --- pitch-trim routing ----------------------------------------------------

struct TrimSource {
    bool active = false;
    // 0 is no trim, 1 is down and 2 is up, in the simulator and motor paths alike.
    std::uint8_t direction = 0;
    bool onTrimUnit = false;  // the device that holds it is a trim wheel's
    std::uint8_t selector = 0;
    std::uint16_t items[2] = {};  // the switch, or the button pair
};

void takeTrimDeviceLists(FlightPass& pass) {
    PitchTrimRouting& r = pass.state.controls.pitchTrim;
    VormelDevices& devices = pass.devices();
    ItemDeviceList wheel = devices.itemDeviceList(CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATOR_TRIM);
    // Compared before the old list is replaced. The mark stays set until sendTrimSettings takes
    // it, later in the same pass.
    if (gainsDevice(r.trimWheel, wheel, pass.state.frame.removedSlots)) r.trimUnitArrived = 1;
    r.trimWheel = std::move(wheel);
    r.priority = devices.itemDeviceList(CLASS_DIGITAL_CONTROL, 0, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED);
}

// On a pass that took new device lists a held source acts again, so that
// it goes on by the path the lists give now (a trim unit that arrived).
bool heldOnNewLists(const PitchTrimRouting& r, std::uint8_t direction) { return r.listsTakenThisPass && direction != 0; }

bool heldOnTrimUnit(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    return heldOnTrimWheelDevice(pass.devices(), selector, item, pass.state.controls.pitchTrim.trimWheel);
}

TrimSource switchSource(FlightPass& pass, std::uint8_t selector, std::uint16_t item) {
    const SwitchReading s = readSwitch(pass, selector, item);
    const PitchTrimRouting& r = pass.state.controls.pitchTrim;
    const bool active = pass.acts(s.result) || heldOnNewLists(r, s.position);
    return {active, s.position, heldOnTrimUnit(pass, selector, item), selector, {item, item}};
}

TrimSource yokeSource(FlightPass& pass, std::uint8_t selector) {
    const PitchTrimRouting& r = pass.state.controls.pitchTrim;
    // A trim switch on this selector takes precedence, and its up and down buttons are then not
    // read.
    if (pass.devices().isItemSupported(CLASS_DIGITAL_CONTROL, selector, SWITCH_PITCH_TRIM))
        return switchSource(pass, selector, SWITCH_PITCH_TRIM);
    const SwitchReading up = readSwitch(pass, selector, BUTTON_PITCH_TRIM_UP);
    const SwitchReading down = readSwitch(pass, selector, BUTTON_PITCH_TRIM_DN);
    // Both buttons are needed; with one missing the source is inactive.
    if (!up.present() || !down.present()) return {};
    // Neither button, or both at once, gives 0; up alone gives 2 and down alone gives 1.
    const std::uint8_t direction = (up.position != 0) == (down.position != 0) ? 0 : (up.position ? 2 : 1);
    const bool active = pass.refreshing() || up.changed() || down.changed() || heldOnNewLists(r, direction);
    const bool onUnit = heldOnTrimUnit(pass, selector, direction == 1 ? BUTTON_PITCH_TRIM_DN : BUTTON_PITCH_TRIM_UP);
    return {active, direction, onUnit, selector, {BUTTON_PITCH_TRIM_UP, BUTTON_PITCH_TRIM_DN}};
}

void driveSimulatorTrim(FlightPass& pass, std::uint8_t direction) {
    PluginBindings& b = pass.bindings();
    SimCommand& up = boundCommand<"sim/flight_controls/pitch_trim_up">(b);
    SimCommand& down = boundCommand<"sim/flight_controls/pitch_trim_down">(b);
    std::uint8_t& running = pass.state.controls.pitchTrim.simulatorDirection;
    // Leaves a direction that is already running alone, so a held command is not begun twice. On a
    // turn from 2 to 1 the up command ends before the down command begins, which keeps begins and
    // ends paired.
    if (running == direction) return;
    if (running == 2) up.endCommand();
    if (running == 1) down.endCommand();
    if (direction == 2) up.beginCommand();
    if (direction == 1) down.beginCommand();
    running = direction;
}

void driveTrimMotor(FlightPass& pass, std::uint8_t direction) {
    // Sent even when the direction is unchanged, so that a trim unit that has just arrived
    // receives a direction held since before.
    pass.devices().setActuator(0, 0, ACTUATOR_PITCH_TRIM_CONTROL, direction);
    pass.state.controls.pitchTrim.motorDirection = direction;
}

// A trim begun on one path stops when that path closes (breaker pulled,
// trim unit plugged in or removed, published commands taking over), so
// that a release seen while it was closed cannot leave the trim running.
void stopClosedPaths(FlightPass& pass, bool simulatorPath, bool motorPath) {
    const PitchTrimRouting& r = pass.state.controls.pitchTrim;
    if (!simulatorPath && r.simulatorDirection != 0) driveSimulatorTrim(pass, 0);
    if (!motorPath && r.motorDirection != 0) driveTrimMotor(pass, 0);
}

// The trim a switch moves remembers the switch's devices: once one is
// removed the trim stops, as the release it cannot report would stop it.
void noteTrimSource(FlightPass& pass, const TrimSource* active, std::uint8_t direction) {
    HeldCommandSource& source = pass.state.controls.pitchTrim.source;
    source.clear();
    if (!active || direction == 0) return;
    for (std::uint16_t item : active->items) source.add(pass.devices(), active->selector, item);
}

void stopTrimOfRemovedSource(FlightPass& pass) {
    PitchTrimRouting& r = pass.state.controls.pitchTrim;
    if (!r.source.lostIn(pass.devices(), pass.state.frame.goneSlots)) return;
    // Passing both paths as closed ends whichever trim is running.
    stopClosedPaths(pass, false, false);
    r.lastDirection = 0;
    r.source.clear();
}

void pitchTrimRouting(FlightPass& pass) {
    stopTrimOfRemovedSource(pass);
    PluginBindings& b = pass.bindings();
    std::int32_t begins = 0, ends = 0;
    // Reading also clears the counts, so the difference covers only what came since the previous
    // pass. A begin and an end in between cancel out and count as no activity.
    boundCommand<"AXO/cmd/sim/flight_controls/pitch_trim_up">(b).getAndClearCounts(begins, ends);
    const std::int32_t upDifference = begins - ends;
    boundCommand<"AXO/cmd/sim/flight_controls/pitch_trim_down">(b).getAndClearCounts(begins, ends);
    const std::int32_t downDifference = begins - ends;
    const bool commandActivity = upDifference != 0 || downDifference != 0;
    // A lone end gives -1, which is activity with direction 0 and so stops the trim. If both
    // commands were begun, up wins.
    const std::uint8_t commandDirection = upDifference >= 1 ? 2 : (downDifference > 0 ? 1 : 0);

    PitchTrimRouting& r = pass.state.controls.pitchTrim;
    const TrimSource priority = r.priority.empty() ? TrimSource{} : switchSource(pass, 0, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED);
    const TrimSource yoke[2] = {yokeSource(pass, 0), yokeSource(pass, 1)};

    const NodePower breaker = nodePower(pass, CB_TRIM_ELV);
    if (breaker.changed) pass.devices().setIlluminator(0, 0, MODE_ENABLE_PITCH_TRIM_MOTOR, breaker.powered);
    const bool wheelOpen = !r.trimWheel.empty();
    const bool useSimulator = breaker.powered && !wheelOpen && !commandActivity;
    // The first active source wins: the priority switch, then yoke selector 0, then selector 1.
    const TrimSource* active = priority.active ? &priority : yoke[0].active ? &yoke[0] : yoke[1].active ? &yoke[1] : nullptr;
    // A trim this plug-in runs on the motor is also turned or ended by it,
    // whichever panel now holds the switch.
    const bool motorRunsFromHere = r.motorDirection != 0;
    const bool useMotor =
        breaker.powered && wheelOpen && (commandActivity || (active && (!active->onTrimUnit || motorRunsFromHere)));
    // The motor path is given as open whenever power and wheel are there, not just when useMotor
    // is set. Otherwise a held trim would stop on the first pass without news.
    stopClosedPaths(pass, useSimulator, breaker.powered && wheelOpen);
    // An active switch outranks the published commands.
    const std::uint8_t direction = active ? active->direction : commandActivity ? commandDirection : r.lastDirection;
    r.actedThisPass = active || commandActivity ? 1 : 0;
    if (!active && !commandActivity) return;
    if (useSimulator) {
        driveSimulatorTrim(pass, direction);
    } else if (useMotor) {
        driveTrimMotor(pass, direction);
    }
    // Recorded even when neither path was open, so it tells what was last asked for, not what is
    // running.
    r.lastDirection = direction;
    noteTrimSource(pass, active, direction);
}

}  // namespace

PassFlow flightControlsAndTrim(FlightPass& pass) {
    // The engine levers are optional and may be null.
    if (pass.context.engineLevers) pass.context.engineLevers->updateEngineLevers(pass.state.frame.refreshCounter);
    twoLeverQuadrant(pass);
    PluginBindings& b = pass.bindings();
    ControlsState& state = pass.state.controls;
    const bool newTrimRanges = pass.context.simulatorVersion >= 10000;
    yokeAxis(pass, CONTROLS_AILERONS, boundFloat<"sim/joystick/joystick_roll_sensitivity">(b),
             boundFloat<"sim/cockpit2/controls/yoke_roll_ratio">(b));
    readSimTrimRange(pass, state.aileronTrim, boundFloat<"sim/aircraft/controls/acf_min_trim_ailn">(b),
                   boundFloat<"sim/aircraft/controls/acf_max_trim_ailn">(b), newTrimRanges);
    wheelTrim(pass, CONTROLS_AILERON_TRIM, state.aileronTrim, &VormelDevices::aileronTrimCurveValue,
              boundFloat<"sim/flightmodel2/controls/aileron_trim">(b));
    yokeAxis(pass, CONTROLS_RUDDER, boundFloat<"sim/joystick/joystick_heading_sensitivity">(b),
             boundFloat<"sim/cockpit2/controls/yoke_heading_ratio">(b));
    toeBrakes(pass);
    readSimTrimRange(pass, state.rudderTrim, boundFloat<"sim/aircraft/controls/acf_min_trim_rudd">(b),
                   boundFloat<"sim/aircraft/controls/acf_max_trim_rudd">(b), newTrimRanges);
    wheelTrim(pass, CONTROLS_RUDDER_TRIM, state.rudderTrim, &VormelDevices::rudderTrimCurveValue,
              boundFloat<"sim/flightmodel2/controls/rudder_trim">(b));
    // Read before elevatorTrim, which decides by it whether wheel or simulator leads.
    state.autopilotMode = boundInt<"sim/cockpit/autopilot/autopilot_mode">(b).getInt();
    yokeAxis(pass, CONTROLS_ELEVATORS, boundFloat<"sim/joystick/joystick_pitch_sensitivity">(b),
             boundFloat<"sim/cockpit2/controls/yoke_pitch_ratio">(b));
    // Called on its own line so that the counter is brought up to date on refresh passes too.
    // Inside the condition below a refresh would skip it, and the next pass would report the same
    // change again.
    const bool listsChanged = controlDeviceListsChanged(pass.devices(), state.pitchTrim.deviceListChangesSeen);
    state.pitchTrim.listsTakenThisPass = pass.refreshing() || listsChanged ? 1 : 0;
    // The lists come before the routing, which chooses between simulator and motor by them, and
    // before elevatorTrim, which sends a unit that has arrived its settings.
    if (state.pitchTrim.listsTakenThisPass) takeTrimDeviceLists(pass);
    pitchTrimRouting(pass);
    elevatorTrim(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
