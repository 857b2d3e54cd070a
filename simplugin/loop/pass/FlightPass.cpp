/*
 * Runs one pass as a walk over a constant table of blocks. Each block gets the same FlightPass, so
 * what one leaves in its state is seen by the blocks below it, and the order of the table is part
 * of the behaviour. The commit and the refresh countdown stand last, so a block that ends the pass
 * early keeps both from running. The runner takes the table as a span, which lets a caller pass an
 * altered copy.
 */
#include "simplugin/loop/pass/FlightPass.h"
#include "hidcore/model/VormelDevices.h"

#include "simplugin/loop/avionics/AudioPanelBlocks.h"
#include "simplugin/loop/avionics/AltitudePreselector.h"
#include "simplugin/loop/avionics/AutopilotBlocks.h"
#include "simplugin/loop/systems/BreakerBlocks.h"
#include "simplugin/loop/systems/CockpitSwitches.h"
#include "simplugin/loop/systems/ControlsBlocks.h"
#include "simplugin/loop/systems/ElectricalPanelBlocks.h"
#include "simplugin/loop/systems/EngineBlocks.h"
#include "simplugin/loop/pass/FrameBlocks.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/loop/avionics/GaugeKnobs.h"
#include "simplugin/loop/avionics/GpsBezels.h"
#include "simplugin/loop/systems/LampBlocks.h"
#include "simplugin/loop/avionics/RadioBlocks.h"

namespace axo {

namespace {

// The pass in order; the families' blocks stand where the pass runs them.
constexpr PassBlock kFlightPassBlocks[] = {
    {"autopilot owner", readAutopilotOwner},
    {"hot-plug", followHotPlug},
    {"presence check", checkFlightControlsWhenDue},
    {"add-on datarefs", bindAddOnDatarefs},
    {"caravan mode and bus volts", readCaravanModeAndBusVolts},
    {"first-pass initialisation", initialiseFirstPass},
    {"transponder failure", bindTransponderFailure},
    {"avionics power", avionicsPower},
    {"simulator power", simulatorPower},
    {"refresh housekeeping", refreshHousekeeping},
    {"pass count", countPass},
    {"backlight, rudder pedals, Hobbs meter and ELT", backlightPedalsHobbsAndElt},
    {"simulator buttons and flight director", simulatorButtons},
    {"power distribution", powerDistribution},
    {"master warning and caution flashing", masterLampsFlashing},
    {"ignition and starters", engineStart},
    {"bus lamps", busLamps},
    {"circuit breakers", circuitBreakers},
    {"autopilot power", readAutopilotPower},
    {"fire extinguishers", fireExtinguishers},
    {"breaker-gated switches", breakerGatedSwitches},
    {"parking brake and alternate air", parkingBrakeAndAlternateAir},
    {"master warning and caution buttons, engine fire", masterButtonsAndEngineFire},
    {"fuel pumps and tanks", fuelPumpsAndTanks},
    // Before the gear lights, which read the same handle.
    {"landing gear", landingGear},
    {"landing-gear lights", landingGearLights},
    {"flaps, cowl flaps and go-around", flapsAndCowlFlaps},
    {"flight controls and trim", flightControlsAndTrim},
    {"cabin pressurisation and push-to-talk", cabinAndPushToTalk},
    {"yoke autopilot buttons", yokeAutopilotButtons},
    {"instrument switches and gauge knobs", instrumentKnobs},
    {"annunciator and audio-panel tests", lampTests},
    {"radios", radios},
    {"autopilot panel", autopilotPanel},
    {"trim rocker and altitude preselector", trimRockerAndPreselector},
    {"audio panel", audioPanel},
    {"marker beacons", markerBeacons},
    {"GPS bezels and receiver failures", gpsBezels},
    {"caravan switches", caravanSwitches},
    {"electrical commit", commitElectricalStates},
    {"refresh countdown", countDownRefresh},
};

}  // namespace

// Each family is assigned a fresh struct; `addOns` is not among them and keeps its values. A
// family added to FlightPassState needs its own line here, or it survives the reset.
void FlightPassState::resetToStartValues() {
    frame = FrameState{};
    outputs = OutputsState{};
    controls = ControlsState{};
    electricalPanel = ElectricalPanelState{};
    breakers = BreakerState{};
    handover = HandoverState{};
    const RadioSpacing spacing = radios.spacing;  // the last probe's spacing stays
    radios = RadioState{};
    radios.spacing = spacing;
    audio = AudioState{};
    engines = EngineState{};
    lamps = LampState{};
    cockpitSwitches = CockpitSwitchState{};
    gaugeKnobs = GaugeKnobState{};
    autopilot = AutopilotState{};
}

// With refreshCounter at 1, kUnchanged gives true and kAbsent false; with it at 0, kChanged alone
// gives true.
bool FlightPass::acts(int getterResult) const {
    return getterResult == kChanged || (getterResult != kAbsent && refreshing());
}

// Numbers start at 1 and the array at 0: 5 gives entry 4, while 0 and 6 give null. The entry can
// be null too, so callers check the result.
SoundPlayer* FlightPass::player(int number) const {
    if (number < 1 || number > kSoundPlayers) return nullptr;
    return context.soundPlayers[static_cast<std::size_t>(number - 1)];
}

std::span<const PassBlock> flightPassBlocks() { return kFlightPassBlocks; }

void runFlightPass(FlightPass& pass, int wholeSeconds, std::span<const PassBlock> blocks) {
    // The pass's log lines are written, and each device's writer woken for
    // the pass's commands, once, at its end.
    const PassLogLines logLines;
    // Locals are destroyed in reverse order, also on the early return: the hold goes first, then
    // the batch, then the log lines.
    const CommandBatch commands(pass.context.devices);
    // Held for the pass, so that no read or send of it waits for a device
    // thread; a pass that finds a device thread at the model leaves the
    // cockpit as the last pass left it.
    const PassHold hold(pass.context.devices);
    // A null `devices` passes this check, so the blocks still start and one of them has to end the
    // pass.
    if (pass.context.devices && !hold.held()) return;
    pass.wholeSeconds = wholeSeconds;
    // kEndPass leaves the loop and not the function, so passEnded is still called.
    for (const PassBlock& block : blocks)
        if (block.run(pass) == PassFlow::kEndPass) break;
    if (pass.passEnded) pass.passEnded(pass);
}

void SkelvinFlightLoop(FlightPass& pass, int wholeSeconds) { runFlightPass(pass, wholeSeconds, flightPassBlocks()); }

}  // namespace axo
