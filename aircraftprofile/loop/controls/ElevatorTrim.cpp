#include "aircraftprofile/loop/controls/ElevatorTrim.h"

#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/systems/ControlsBlocks.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace axo::plovane {

namespace {

constexpr std::uint16_t kTrimIlluminator = 6;

struct TrimSource {
    bool active = false;
    std::uint8_t direction = kTrimStop;
    bool motorDrives = false;  // the source is not on the wheel's own device
    std::uint8_t selector = 0;
    std::uint16_t items[2] = {};  // the switch, or the button pair; none for the published commands
};

void noteTrimDevices(PlovanePass& pass) {
    ControlsState& controls = pass.state.controls;
    std::vector<int> wheel = pass.devices().itemDeviceList(CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATOR_TRIM);
    if (gainsDevice(controls.trimWheelDevices, wheel, pass.state.frame.removedSlots)) controls.trimUnitArrived = 1;
    controls.trimWheelDevices = std::move(wheel);
}

// The motor drives a switch that a panel other than the wheel's holds: a
// trim switch on the wheel's own device runs that device's motor itself.
bool needsTheMotor(PlovanePass& pass, std::uint8_t selector, std::uint16_t item) {
    return !heldOnTrimWheelDevice(pass.devices(), selector, item, pass.state.controls.trimWheelDevices);
}

// On a pass that took new device lists a held source acts again, so that
// it goes on by the path the lists give now (a trim unit that arrived).
bool heldOnNewLists(const PlovanePass& pass, std::uint8_t direction) {
    return pass.state.controls.trimListsTakenThisPass && direction != kTrimStop;
}

TrimSource obeyedSwitch(PlovanePass& pass) {
    const SwitchReading s = readSwitch(pass, 0, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED);
    return {pass.acts(s.result) || heldOnNewLists(pass, s.position), s.position,
            needsTheMotor(pass, 0, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED), 0,
            {SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED, SWITCH_PITCH_TRIM_WHO_MUST_BE_OBEYED}};
}

TrimSource yokeSwitch(PlovanePass& pass, std::uint8_t selector) {
    const SwitchReading trim = readSwitch(pass, selector, SWITCH_PITCH_TRIM);
    if (trim.present())
        return {pass.acts(trim.result) || heldOnNewLists(pass, trim.position), trim.position,
                needsTheMotor(pass, selector, SWITCH_PITCH_TRIM), selector, {SWITCH_PITCH_TRIM, SWITCH_PITCH_TRIM}};
    const SwitchReading up = readSwitch(pass, selector, BUTTON_PITCH_TRIM_UP);
    const SwitchReading down = readSwitch(pass, selector, BUTTON_PITCH_TRIM_DN);
    // Both or neither pressed: stop.
    const std::uint8_t direction = (up.position != 0) == (down.position != 0) ? kTrimStop : up.position ? kTrimUp : kTrimDown;
    const bool active = up.changed() || down.changed() || (pass.refreshing() && (up.present() || down.present())) ||
                        heldOnNewLists(pass, direction);
    const std::uint16_t pressed = direction == kTrimDown ? BUTTON_PITCH_TRIM_DN : BUTTON_PITCH_TRIM_UP;
    return {active, direction, needsTheMotor(pass, selector, pressed), selector, {BUTTON_PITCH_TRIM_UP, BUTTON_PITCH_TRIM_DN}};
}

TrimSource publishedCommands(PlovanePass& pass) {
    std::int32_t upBegins = 0, upEnds = 0, downBegins = 0, downEnds = 0;
    baronCommand<"AXO/cmd/sim/flight_controls/pitch_trim_up">(pass).getAndClearCounts(upBegins, upEnds);
    baronCommand<"AXO/cmd/sim/flight_controls/pitch_trim_down">(pass).getAndClearCounts(downBegins, downEnds);
    TrimSource source;
    source.active = upBegins != upEnds || downBegins != downEnds;
    source.direction = upBegins > upEnds ? kTrimUp : downBegins > downEnds ? kTrimDown : kTrimStop;
    source.motorDrives = true;
    return source;
}

void driveSimulatorTrim(PlovanePass& pass, std::uint8_t direction) {
    ControlsState& controls = pass.state.controls;
    SimCommand& up = baronCommand<"sim/flight_controls/pitch_trim_up">(pass);
    SimCommand& down = baronCommand<"sim/flight_controls/pitch_trim_down">(pass);
    const auto end = [](SimCommand& command, std::uint8_t& running) {
        if (!running) return;
        command.endCommand();
        running = 0;
    };
    const auto begin = [](SimCommand& command, std::uint8_t& running) {
        if (running) return;
        command.beginCommand();
        running = 1;
    };
    if (direction == kTrimDown) {
        end(up, controls.trimUpRunning);
        begin(down, controls.trimDownRunning);
    } else if (direction == kTrimUp) {
        end(down, controls.trimDownRunning);
        begin(up, controls.trimUpRunning);
    } else {
        end(up, controls.trimUpRunning);
        end(down, controls.trimDownRunning);
    }
}

// The trim motor of the wheel's device, as last commanded from here.
void driveTrimMotor(PlovanePass& pass, std::uint8_t direction) {
    pass.devices().setPitchTrimControl(0, direction);
    pass.state.controls.trimMotorDirection = direction;
}

// A trim begun here is ended when its source lets go, when CB_TRIM_ELV
// opens while it runs, or when the trim's path changes (a wheel appears, the
// published commands take over): else the trim runs to its stop.
void endTrimOffItsPath(PlovanePass& pass, bool simulatorPath, bool powered) {
    ControlsState& controls = pass.state.controls;
    const bool running = controls.trimUpRunning || controls.trimDownRunning;
    if (!simulatorPath && running) {
        driveSimulatorTrim(pass, kTrimStop);
        controls.trimDirection = kTrimStop;
    }
    if (!powered && controls.trimMotorDirection != kTrimStop) {
        driveTrimMotor(pass, kTrimStop);
        controls.trimDirection = kTrimStop;
    }
}

// A trim moved from a switch ends when a device of the switch is removed,
// as the release it cannot report would end it.
void endTrimOfRemovedSource(PlovanePass& pass) {
    ControlsState& controls = pass.state.controls;
    if (!controls.trimSource.lostIn(pass.devices(), pass.state.frame.goneSlots)) return;
    endTrimOffItsPath(pass, false, false);
    controls.trimSource.clear();
}

void noteTrimSource(PlovanePass& pass, const TrimSource& first) {
    HeldCommandSource& source = pass.state.controls.trimSource;
    source.clear();
    if (first.direction == kTrimStop || first.items[0] == 0) return;
    for (std::uint16_t item : first.items) source.add(pass.devices(), first.selector, item);
}

// The sources and what they drive; true when an active source moves the trim.
bool routeTrimSources(PlovanePass& pass) {
    endTrimOfRemovedSource(pass);
    ControlsState& controls = pass.state.controls;
    const bool listsChanged = controlDeviceListsChanged(pass.devices(), controls.deviceListChangesSeen);
    controls.trimListsTakenThisPass = pass.refreshing() || listsChanged ? 1 : 0;
    if (controls.trimListsTakenThisPass) noteTrimDevices(pass);
    const TrimSource published = publishedCommands(pass);
    const TrimSource sources[] = {obeyedSwitch(pass), yokeSwitch(pass, 0), yokeSwitch(pass, 1), published};
    const NodePower trimPower = nodePower(pass, CB_TRIM_ELV);
    if (trimPower.changed) pass.devices().setIlluminator(0, 0, kTrimIlluminator, trimPower.powered ? 1 : 0);
    const TrimSource* first = nullptr;
    // A trim this plug-in runs on the motor is also turned or ended by it,
    // whichever panel now holds the switch.
    bool motorDrives = controls.trimMotorDirection != kTrimStop;
    for (const TrimSource& source : sources) {
        if (!source.active) continue;
        if (!first) first = &source;
        motorDrives = motorDrives || source.motorDrives;
    }
    const bool wheel = !pass.state.controls.trimWheelDevices.empty();
    const bool simulatorPath = trimPower.powered && !wheel && !published.active;
    endTrimOffItsPath(pass, simulatorPath, trimPower.powered);
    if (!first) return false;
    if (simulatorPath) driveSimulatorTrim(pass, first->direction);
    // A trim switch on the wheel's own device runs that device's motor itself.
    if (trimPower.powered && wheel && motorDrives) driveTrimMotor(pass, first->direction);
    // Without power nothing moves the trim.
    if (trimPower.powered) pass.state.controls.trimDirection = first->direction;
    noteTrimSource(pass, *first);
    return first->direction != kTrimStop;
}

void sendTrimUnitSettings(PlovanePass& pass, const SimTrimRange& limits) {
    ControlsState& controls = pass.state.controls;
    VormelDevices& devices = pass.devices();
    // The trim unit's acknowledgements of earlier settings are taken here,
    // never waited for: the simulator's thread goes on at once.
    devices.serviceTrimRequests();
    // A trim unit plugged in flight gets what one present at the start got.
    const bool unitArrived = std::exchange(controls.trimUnitArrived, std::uint8_t{0}) != 0;
    if (unitArrived) controls.lastTrimTurnsChoice = -1;
    const std::int32_t turns = getChangedTrimHandTurns(pass.context.menus, controls.lastTrimTurnsChoice);
    if (turns >= 0) {
        debugMessage("Set hand turns.");
        devices.requestElevatorTrimHandTurns(static_cast<std::uint16_t>(turns));
    }
    if (!pass.refreshing() && !unitArrived && turns < 0) return;
    debugMessage("Set travel time");
    const float speedRatio = baronFloat<"sim/aircraft/controls/acf_elev_trim_speedrat">(pass).getFloat();
    // A ratio of 0 or less has no travel time: the unit keeps its own.
    if (const auto travel = trimTravelTime(speedRatio)) {
        devices.requestElevatorTrimTravelTime(*travel);
    } else if (!controls.trimSpeedLogged) {
        controls.trimSpeedLogged = 1;
        debugMessage("Elevator trim speed ratio %f: the trim unit keeps its travel time.\n", static_cast<double>(speedRatio));
    }
    const float takeoff = baronFloat<"sim/aircraft/controls/acf_takeoff_trim">(pass).getFloat();
    const std::int32_t centre = saturatedInt((limits.minimum + takeoff) / limits.span() * 1000.0, -1.0e6, 1.0e6);
    devices.requestElevatorTrimTakeoffRange(centre - 45, centre + 45);
}

std::uint16_t servoValue(std::int32_t value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 65535)); }

// The wheel follows the simulator (servos or no wheel), or the simulator the wheel.
std::int32_t followTrimWheel(PlovanePass& pass, const SimTrimRange& limits) {
    ControlsState& controls = pass.state.controls;
    const AnalogReading wheel = readAnalog(pass, 0, CONTROLS_ELEVATOR_TRIM);
    std::int32_t minimum = 0, span = 1000;
    if (wheel.present()) {
        minimum = wheel.minimum;
        span = wheel.maximum == wheel.minimum ? 1 : wheel.maximum - wheel.minimum;
    }
    SimDataFloat& trim = baronFloat<"sim/flightmodel2/controls/elevator_trim">(pass);
    const double ratio = (static_cast<double>(trim.getFloat()) + limits.minimum) / limits.span();
    const std::int32_t target = minimum + saturatedInt(std::round(span * ratio), -1.0e6, 1.0e6);
    if (pass.state.autopilot.autopilotMode == 2 || !wheel.present()) {
        const bool compareLast = !wheel.present() || wheel.value == target;
        const std::int32_t difference = std::abs((compareLast ? controls.lastTrimWheelValue : wheel.value) - target);
        if (difference >= span / 100) {
            debugMessage("### X-Plane controlled TRIM CHANGE, diff: %d, value: %d\n", difference, target);
            pass.devices().setElevatorTrim(0, servoValue(target));
            controls.lastTrimWheelValue = target;
        }
    } else if (pass.acts(wheel.result)) {
        const std::int32_t perMille = (static_cast<std::int32_t>(wheel.value) - minimum) * 1000 / span;
        trim.setFloat(static_cast<float>(perMille) / 1000.0f * limits.span() - limits.minimum);
        controls.lastTrimWheelValue = wheel.value;
    }
    return target;
}

}  // namespace

ElevatorTrimPass electricElevatorTrim(PlovanePass& pass) {
    ElevatorTrimPass result;
    result.sourceMoving = routeTrimSources(pass);
    const std::int32_t version = pass.shared().simulatorVersion;
    SimTrimRange& limits = pass.state.controls.elevatorTrimLimits;
    readTrimRange(limits, baronFloat<"sim/aircraft/controls/acf_min_trim_elev">(pass),
                  baronFloat<"sim/aircraft/controls/acf_max_trim_elev">(pass), version >= 10000 && version <= 10209,
                  pass.refreshing());
    sendTrimUnitSettings(pass, limits);
    result.wheelTarget = followTrimWheel(pass, limits);
    return result;
}

}  // namespace axo::plovane
