/*
 * Runs one pass of the flight loop as an ordered table of named blocks, each called in turn with
 * the same FlightPass. Blocks hand results on through that object, so a block's place in the table
 * decides what it finds there. A block that returns PassFlow::kEndPass stops the ones after it.
 */
#include "simplugin/loop/FlightPass.h"
#include "hidcore/model/VormelDevices.h"

#include "simplugin/loop/BreakerBlocks.h"
#include "simplugin/loop/ControlsBlocks.h"
#include "simplugin/loop/ElectricalPanelBlocks.h"
#include "simplugin/loop/FrameBlocks.h"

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
    {"power distribution", powerDistribution},
    {"circuit breakers", circuitBreakers},
    {"fire extinguishers", fireExtinguishers},
    {"breaker-gated switches", breakerGatedSwitches},
    {"fuel pumps and tanks", fuelPumpsAndTanks},
    {"flaps, cowl flaps and go-around", flapsAndCowlFlaps},
    {"flight controls and trim", flightControlsAndTrim},
    {"caravan switches", caravanSwitches},
    {"electrical commit", commitElectricalStates},
    {"refresh countdown", countDownRefresh},
};

}  // namespace

// Each group listed is replaced by a freshly constructed one, so its members return to their
// in-class defaults, such as both valve flags to 0.
void FlightPassState::resetToStartValues() {
    frame = FrameState{};
    outputs = OutputsState{};
    controls = ControlsState{};
    electricalPanel = ElectricalPanelState{};
    breakers = BreakerState{};
    handover = HandoverState{};
}

// A change counts on every pass. An unchanged item counts only while refreshing, and an absent one
// not even then.
bool FlightPass::acts(int getterResult) const {
    return getterResult == kChanged || (getterResult != kAbsent && refreshing());
}

// Numbers start at 1, so player(1) is slot 0. The range is checked before the cast, as 0 would
// otherwise wrap to a huge index.
SoundPlayer* FlightPass::player(int number) const {
    if (number < 1 || number > kSoundPlayers) return nullptr;
    return context.soundPlayers[static_cast<std::size_t>(number - 1)];
}

std::span<const PassBlock> flightPassBlocks() { return kFlightPassBlocks; }

void runFlightPass(FlightPass& pass, int wholeSeconds, std::span<const PassBlock> blocks) {
    pass.wholeSeconds = wholeSeconds;
    for (const PassBlock& block : blocks)
        if (block.run(pass) == PassFlow::kEndPass) break;
    // Reached after an early end too, so the hook sees every pass that returns from its blocks.
    if (pass.passEnded) pass.passEnded(pass);
}

void SkelvinFlightLoop(FlightPass& pass, int wholeSeconds) { runFlightPass(pass, wholeSeconds, flightPassBlocks()); }

}  // namespace axo
