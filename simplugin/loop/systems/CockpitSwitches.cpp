/*
 * Turns cockpit buttons, switches, knobs and levers into simulator commands and dataref writes.
 * The four public functions are blocks of the flight pass: each reads its items through the pass,
 * acts on them and lets the pass continue. What must outlast a pass lies in CockpitSwitchState:
 * whether the pressurisation test is running, and which device holds the push-to-talk command.
 * Commands that are begun here must also be ended here, so push-to-talk checks for lost devices
 * before it reads its buttons.
 */
#include "simplugin/loop/systems/CockpitSwitches.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/levers/LeverScaling.h"
#include "simplugin/loop/avionics/RadioBlocks.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/PassSettings.h"

#include <algorithm>
#include <array>

namespace axo {

namespace {

SimCommand& command(FlightPass& pass, std::size_t row) { return *pass.bindings().command(row); }

struct SimulatorButton {
    std::uint16_t button;
    std::size_t command;
};
constexpr SimulatorButton kSimulatorButtons[] = {
    {BUTTON_SIM_PAUSE, bindingRow("sim/operation/pause_toggle")},
    {BUTTON_SIM_FREEZE, bindingRow("sim/operation/freeze_toggle")},
    {BUTTON_SIM_RESET, bindingRow("sim/operation/reset_to_runway")},
};

// On and off are separate commands, numbered 1 to 8. A switch movement sends the whole row of one
// table, however many engines the aircraft has.
constexpr std::array<std::size_t, 8> kAlternateAirOn = {
    bindingRow("sim/altair/alternate_air_on_1"), bindingRow("sim/altair/alternate_air_on_2"),
    bindingRow("sim/altair/alternate_air_on_3"), bindingRow("sim/altair/alternate_air_on_4"),
    bindingRow("sim/altair/alternate_air_on_5"), bindingRow("sim/altair/alternate_air_on_6"),
    bindingRow("sim/altair/alternate_air_on_7"), bindingRow("sim/altair/alternate_air_on_8"),
};
constexpr std::array<std::size_t, 8> kAlternateAirOff = {
    bindingRow("sim/altair/alternate_air_off_1"), bindingRow("sim/altair/alternate_air_off_2"),
    bindingRow("sim/altair/alternate_air_off_3"), bindingRow("sim/altair/alternate_air_off_4"),
    bindingRow("sim/altair/alternate_air_off_5"), bindingRow("sim/altair/alternate_air_off_6"),
    bindingRow("sim/altair/alternate_air_off_7"), bindingRow("sim/altair/alternate_air_off_8"),
};

constexpr int kGearDeployElements = 10;
constexpr float kClimbRateMinimum = 200.0f, kClimbRateMaximum = 2000.0f;

void flightDirector(FlightPass& pass) {
    // The answer is refreshed only on refresh passes; between them the autopilot state keeps the
    // last one.
    if (!pass.refreshing()) return;
    PluginBindings& b = pass.bindings();
    const bool present = boundInt<"sim/aircraft/view/acf_has_SC_fd">(b).getInt() != 0 ||
                         boundInt<"sim/aircraft/overflow/acf_has_DC_fd">(b).getInt() != 0;
    pass.state.outputs.autopilot.flightDirectorPresent = present ? 1 : 0;
    // An aircraft with a flight director gets its horizon adjustment set back to zero.
    if (present) boundFloat<"sim/cockpit/misc/ah_adjust">(b).setFloat(0.0f);
}

// The simulator cannot release the brake while the lever is set.
void parkingBrake(FlightPass& pass) {
    const SwitchReading lever = readSwitch(pass, 0, SWITCH_PARKING_BRAKE);
    if (!lever.present()) return;
    PluginBindings& b = pass.bindings();
    SimDataFloat& ratio = boundFloat<"sim/cockpit2/controls/parking_brake_ratio">(b);
    const bool set = lever.position == 1;
    if (pass.acts(lever.result)) {
        boundInt<"AXO/annunciators/parking_brakes_on">(b).setInt(set ? 1 : 0);
        // A switch event writes either position.
        ratio.setFloat(set ? 1.0f : 0.0f);
    } else if (set && ratio.getFloat() < 1.0f) {
        ratio.setFloat(1.0f);
    }
}

void alternateAir(FlightPass& pass) {
    const SwitchReading sw = readSwitch(pass, 0, SWITCH_ALT_AIR);
    if (!pass.acts(sw.result)) return;
    const bool on = sw.position == 1;
    // A menu choice other than 0 moves the switch from the engines' alternate air to the static
    // air ratio.
    if (menuChoice(pass, SingleMenu::AlternateAir) != 0) {
        boundFloat<"sim/cockpit2/switches/alternate_static_air_ratio">(pass.bindings()).setFloat(on ? 1.0f : 0.0f);
        return;
    }
    for (const std::size_t row : on ? kAlternateAirOn : kAlternateAirOff) command(pass, row).oneTimeCommand();
}

// The emergency switch holds the gear on every pass it is present.
void emergencyExtension(FlightPass& pass, const SwitchReading& emergency, const SwitchReading& gear) {
    PluginBindings& b = pass.bindings();
    if (emergency.position != 0) {
        boundCommand<"sim/flight_controls/landing_gear_emer_on">(b).oneTimeCommand();
        std::array<float, kGearDeployElements> down;
        // Writing 1.0 to the ten deploy elements puts the gear fully down without using the
        // handle, which is not written while the emergency switch is on.
        down.fill(1.0f);
        boundFloatArray<"sim/aircraft/parts/acf_gear_deploy">(b).setFloatArray(down.data(), kGearDeployElements);
        return;
    }
    boundCommand<"sim/flight_controls/landing_gear_emer_off">(b).oneTimeCommand();
    // With the emergency switch off, the handle follows its lever on each pass, without a look at
    // the gear breaker.
    if (gear.present()) boundInt<"sim/cockpit2/controls/gear_handle_down">(b).setInt(gear.position);
}

std::int64_t scaledLever(const AnalogReading& lever) {
    return scaleLeverInput(lever.format, lever.value, lever.minimum, lever.maximum, lever.centre1, lever.centre2);
}

void cabinAltitude(FlightPass& pass) {
    SimDataFloat& limit = boundFloat<"sim/cockpit2/pressurization/actuators/max_allowable_altitude_ft">(pass.bindings());
    const Knob knob = readKnob(pass, ENCODER_CABIN_ALT);
    if (knob.present()) {
        // Each step is worth 100 feet: a limit of 8000 with a step of -2 becomes 7800. A panel
        // that has the knob never reaches the lever code below.
        if (knob.changed()) limit.setFloat(static_cast<float>(limit.getFloat() + 100.0 * knob.step));
        return;
    }
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_CABIN_ALT);
    if (!pass.acts(lever.result)) return;
    const HardwareSettings& settings = hardwareSettings(pass);
    // Widened to 64 bits before subtracting, so extreme settings cannot overflow. The 1 counts
    // both end values of the range.
    const std::int64_t span = std::int64_t{settings.cabinAltitudeMaximum} - settings.cabinAltitudeMinimum + 1;
    // Multiplying before dividing keeps the precision in integers. With limits of 0 and 10000 the
    // span is 10001, and a scaled lever of 5000 gives 5000 * 10001 / 10000 = 5000 feet.
    limit.setFloat(static_cast<float>(scaledLever(lever) * span / 10000 + settings.cabinAltitudeMinimum));
}

void cabinClimbRate(FlightPass& pass) {
    SimDataFloat& rate = boundFloat<"sim/cockpit2/pressurization/actuators/cabin_vvi_fpm">(pass.bindings());
    const Knob knob = readKnob(pass, ENCODER_CABIN_CLIMB_RATE);
    if (knob.present()) {
        if (!pass.acts(knob.result)) return;
        const double stepped = rate.getFloat() + 100.0 * knob.step;
        // The knob adds to the current rate, so it needs the limits: 1950 plus one step would be
        // 2050 and is held at 2000.
        rate.setFloat(std::clamp(static_cast<float>(stepped), kClimbRateMinimum, kClimbRateMaximum));
        return;
    }
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_CABIN_CLIMB_RATE);
    // The same scaling with fixed limits: 0 gives 200, and 5000 gives 5000 * 1801 / 10000 = 900,
    // plus 200, so 1100.
    if (pass.acts(lever.result)) rate.setFloat(static_cast<float>(scaledLever(lever) * 1801 / 10000 + 200));
}

// Position 2 toggles the pressurisation test each time the switch acts.
void cabinDump(FlightPass& pass) {
    const SwitchReading dump = readSwitch(pass, 0, SWITCH_CABIN_PRESSURE_DUMP);
    if (!pass.acts(dump.result)) return;
    PluginBindings& b = pass.bindings();
    // Position 1 opens the dump and the other positions except 2 close it. Leaving position 2 does
    // not end a running test; the next event at position 2 does.
    if (dump.position != 2) {
        boundInt<"sim/cockpit2/pressurization/actuators/dump_all_on">(b).setInt(dump.position == 1 ? 1 : 0);
        return;
    }
    std::uint8_t& running = pass.state.cockpitSwitches.pressureTestRunning;
    SimCommand& test = boundCommand<"sim/pressurization/test">(b);
    if (running)
        test.endCommand();
    else
        test.beginCommand();
    running ^= 1;
}

// Asks for a movement in this pass, so a button that is merely held neither begins nor ends
// anything again.
bool changedTo(const SwitchReading& reading, bool down) { return reading.changed() && (reading.position != 0) == down; }

// Ends the command and forgets its source together. The disconnect button's own flag is left to
// the callers, since the talk may have come from the other button.
void stopTalking(FlightPass& pass) {
    boundCommand<"sim/operation/contact_atc">(pass.bindings()).endCommand();
    pass.state.cockpitSwitches.talkSource.clear();
    debugMessage("--- STOP TALKING ---\n");
}

enum class Talk { kNone, kBegun, kEnded };

// A button on both selectors as one push-to-talk key.
Talk pushToTalk(FlightPass& pass, std::uint16_t button) {
    const SwitchReading pilot = readSwitch(pass, 0, button), copilot = readSwitch(pass, 1, button);
    // A press is tested before a release, so if one selector goes down while the other comes up in
    // the same pass, talk begins.
    if (changedTo(pilot, true) || changedTo(copilot, true)) {
        boundCommand<"sim/operation/contact_atc">(pass.bindings()).beginCommand();
        // The device and selector are noted so that unplugging the device can end the talk. If
        // both selectors go down together, selector 0 is recorded.
        pass.state.cockpitSwitches.talkSource.add(pass.devices(), changedTo(pilot, true) ? 0 : 1, button);
        debugMessage("+++ START TALKING +++\n");
        return Talk::kBegun;
    }
    if (changedTo(pilot, false) || changedTo(copilot, false)) {
        stopTalking(pass);
        return Talk::kEnded;
    }
    return Talk::kNone;
}

// The menu gave the disconnect button to the autopilot while it was held
// as push-to-talk: the talk it began ends, as its release would end it.
void disconnectButtonToAutopilot(FlightPass& pass) {
    std::uint8_t& talking = pass.state.cockpitSwitches.disconnectButtonTalking;
    // Only a talk begun with this button is ended; one begun with the dedicated button goes on.
    if (!talking) return;
    stopTalking(pass);
    talking = 0;
}

}  // namespace

PassFlow simulatorButtons(FlightPass& pass) {
    for (const SimulatorButton& button : kSimulatorButtons)
        if (pressed(pass, 0, button.button)) command(pass, button.command).oneTimeCommand();
    flightDirector(pass);
    return PassFlow::kContinue;
}

PassFlow parkingBrakeAndAlternateAir(FlightPass& pass) {
    parkingBrake(pass);
    alternateAir(pass);
    return PassFlow::kContinue;
}

// Fixed gear skips the handle. Without the emergency switch the handle
// moves only while the gear breaker is powered, so the gear stays put.
PassFlow landingGear(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    // With fixed gear the horn cutout and the emergency switch are skipped too, not just the
    // handle.
    if (boundInt<"sim/aircraft/gear/acf_gear_retract">(b).getInt() == 0) return PassFlow::kContinue;
    const SwitchReading gear = readSwitch(pass, 0, SWITCH_LANDING_GEAR);
    // Handled before the emergency branch returns, so the horn can be silenced on panels with
    // either arrangement.
    if (pressed(pass, 0, BUTTON_LANDING_GEAR_HORN_CUTOUT))
        boundCommand<"sim/annunciator/gear_warning_mute">(b).oneTimeCommand();
    const SwitchReading emergency = readSwitch(pass, 0, SWITCH_EMERGENCY_GEAR_EXTEND);
    if (emergency.present()) {
        emergencyExtension(pass, emergency, gear);
        return PassFlow::kContinue;
    }
    const NodePower power = nodePower(pass, CB_LDG_GEAR);
    // A handle moved while the breaker is out writes nothing. When the breaker goes back in, the
    // power change writes the position where the handle now stands.
    if (gear.present() && (power.changed || pass.refreshing() || gear.changed()) && power.powered)
        boundInt<"sim/cockpit2/controls/gear_handle_down">(b).setInt(gear.position);
    return PassFlow::kContinue;
}

// The autopilot-disconnect button talks unless the yoke-button menu gives
// it to the autopilot.
PassFlow cabinAndPushToTalk(FlightPass& pass) {
    cabinAltitude(pass);
    cabinClimbRate(pass);
    cabinDump(pass);
    CockpitSwitchState& switches = pass.state.cockpitSwitches;
    // A device that is gone can no longer report the release, so the command would stay begun.
    // This runs before the buttons are read, so a new press in the same pass begins a fresh talk
    // afterwards.
    if (switches.talkSource.lostIn(pass.devices(), pass.state.frame.goneSlots)) {
        stopTalking(pass);
        switches.disconnectButtonTalking = 0;
    }
    pushToTalk(pass, BUTTON_PUSH_TO_TALK);
    if (menuChoice(pass, SingleMenu::YokeButton) == 1) {
        // In this mode the button is not read here, so no release would be noticed and an open
        // talk must be closed explicitly.
        disconnectButtonToAutopilot(pass);
    } else if (const Talk talk = pushToTalk(pass, BUTTON_AP_DISCONNECT); talk != Talk::kNone) {
        // Kept only on a press or release; a pass without movement leaves the flag as it was,
        // which is how a held button is remembered.
        pass.state.cockpitSwitches.disconnectButtonTalking = talk == Talk::kBegun ? 1 : 0;
    }
    return PassFlow::kContinue;
}

}  // namespace axo
