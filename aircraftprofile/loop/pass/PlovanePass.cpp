#include "aircraftprofile/loop/pass/PlovanePass.h"

#include "aircraftprofile/loop/avionics/AutopilotBlocks.h"
#include "aircraftprofile/loop/avionics/NavigationBlocks.h"
#include "aircraftprofile/loop/controls/FlightControlBlocks.h"
#include "aircraftprofile/loop/pass/FrameBlocks.h"
#include "aircraftprofile/loop/systems/CockpitBlocks.h"
#include "aircraftprofile/loop/systems/PowerBlocks.h"
#include "hidcore/model/VormelDevices.h"
#include "simplugin/plugin/PluginLog.h"

namespace axo::plovane {

namespace {

// The pass in order; each family's blocks stand where the pass runs them.
constexpr PassBlock kPlovanePassBlocks[] = {
    {"autopilot owner", readAutopilotOwner},
    {"device events", followDeviceEvents},
    {"presence check", checkFlightControlsWhenDue},
    {"bus voltages and first-pass initialisation", readBusVoltsAndInitialise},
    {"avionics master", avionicsMaster},
    {"simulator power", simulatorPower},
    {"refresh housekeeping", refreshHousekeeping},
    {"engine count", followEngineCount},
    {"backlight, rudder pedals, simulator buttons and ELT", panelAndSimulatorControls},
    {"battery, alternators and crossfeed", powerMasters},
    {"inverter, auto-feather, warnings, engine start, magnetos, carb heat and governor test", engineControls},
    {"power lamps, display power and breakers", powerLampsAndBreakers},
    {"fire, warnings, lights, anti-ice, fuel, gear, flaps, cowl flaps and engine levers", cockpitSystems},
    {"flight controls, trims, pressurisation and yoke buttons", flightControls},
    // Navigation selectors, instrument knobs, annunciator test, radios and
    // transponder (the annunciator test may end the pass here).
    {"navigation, knobs, radios and transponder", navigationAndRadios},
    // Autopilot, altitude preselector and alerter, audio panel and marker
    // beacons (the end of the autopilot self-test may end the pass here).
    {"autopilot, preselector, audio panel and markers", autopilotAndAudio},
    {"GPS bezels", gpsBezels},
    {"network commit", commitNetwork},
    {"refresh countdown", countDownRefresh},
};

}  // namespace

void resetPassState(PlovanePassState& state) { state = PlovanePassState{}; }

bool PlovanePass::acts(int getterResult) const {
    return getterResult == kChanged || (getterResult != kAbsent && refreshing());
}

SoundPlayer* PlovanePass::player(int index) const {
    if (index < 0 || index >= kSoundPlayerCount) return nullptr;
    return context.players[static_cast<std::size_t>(index)];
}

std::span<const PassBlock> plovanePassBlocks() { return kPlovanePassBlocks; }

void runPlovanePass(PlovanePass& pass, int wholeSeconds, std::span<const PassBlock> blocks) {
    // The pass's log lines are written, and each device's writer woken for
    // the pass's commands, once, at its end.
    const PassLogLines logLines;
    const CommandBatch commands(pass.context.devices);
    // Held for the pass, so that no read or send of it waits for a device
    // thread; a pass that finds a device thread at the model leaves the
    // cockpit as the last pass left it.
    const PassHold hold(pass.context.devices);
    if (pass.context.devices && !hold.held()) return;
    pass.wholeSeconds = wholeSeconds;
    for (const PassBlock& block : blocks) {
        const PassFlow flow = block.run(pass);
        if (flow == PassFlow::kContinue) continue;
        if (flow == PassFlow::kEndPassCountingRefresh) countDownRefresh(pass);
        break;
    }
    if (pass.passEnded) pass.passEnded(pass);
}

void SkelvinFlightLoop(PlovanePass& pass, int wholeSeconds) { runPlovanePass(pass, wholeSeconds, plovanePassBlocks()); }

}  // namespace axo::plovane
