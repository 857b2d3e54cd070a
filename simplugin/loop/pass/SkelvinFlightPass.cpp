/*
 * Binds one flight pass to the plug-in's global objects and turns outside requests into changes of
 * that pass's state. refreshContext points the pass's context at the globals and copies a few
 * plain values; runPass and avionicsBlank call it before handing the pass on, so both work with
 * the devices present at that moment. Several of the small methods just set or clear a memory in
 * the pass state and run nothing themselves. engineFireLamps reads the warning state back, and
 * clearAnnunciatorState also sends lamp commands before it drops that state.
 */
#include "simplugin/loop/pass/SkelvinFlightPass.h"

#include "simplugin/loop/pass/FrameBlocks.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"

#include <algorithm>
#include <cstdlib>

namespace axo {

SkelvinFlightPass::SkelvinFlightPass(SkelvinGlobals& globals) : globals_(globals) { refreshContext(); }

void SkelvinFlightPass::refreshContext() {
    FlightPassContext& context = pass_.context;
    context.devices = globals_.devices();
    context.bindings = &globals_.bindings;
    context.electrical = &globals_.electrical;
    context.roles = &globals_.roles;
    for (std::size_t i = 0; i < kSoundPlayerCount; ++i) context.soundPlayers[i] = &globals_.soundPlayers[i];
    context.menus = &globals_.menus;
    context.settings = &globals_.settings;
    context.levers = &globals_.levers;
    context.failureBindingsUsed = &failureBindingsUsed_;
    context.audioPanelStatus = &globals_.audioPanel.audioPanelStatus;
    // Set only while empty, so a generator put into the context beforehand survives each refresh.
    // The mask keeps 15 bits, which gives 0 to 32767 whatever the library's RAND_MAX is.
    if (!context.random) context.random = [] { return std::rand() & 0x7FFF; };
    context.simulatorVersion = globals_.versions.simulator;
    context.g1000Type = globals_.settings.g1000Type;
    // The steppers follow the spacing the last aircraft load probed.
    pass_.state.radios.spacing = {static_cast<std::uint8_t>(globals_.spacing.comIs50kHz),
                                  static_cast<std::uint8_t>(globals_.spacing.navIs50kHz)};
}

void SkelvinFlightPass::runPass(int wholeSeconds) {
    refreshContext();
    SkelvinFlightLoop(pass_, wholeSeconds);
}

void SkelvinFlightPass::resetToStartValues() { pass_.state.resetToStartValues(); }

void SkelvinFlightPass::avionicsBlank() {
    refreshContext();
    // The qualified name picks the free function; inside the class the plain name would find this
    // method instead.
    axo::avionicsBlank(pass_);
}

void SkelvinFlightPass::readyAfterBlank() {
    pass_.state.frame.avionicsBlanked = 0;
    pass_.state.handover.autopilotTestState = 1;
}

void SkelvinFlightPass::displaysSwitchedOn() {
    // With the seen flag set, the breaker block trusts these two memories: a display that is
    // already on gets no second command, and one whose breakers are unpowered is still switched
    // off.
    BreakerState& breakers = pass_.state.breakers;
    breakers.pfdPowered = breakers.mfdPowered = breakers.pfdMfdSeen = 1;
}

void SkelvinFlightPass::ignitionLampsOff() { pass_.state.handover.ignitionLamps = 0; }
// The bus lamps' memories start from what the start sent, so that the first
// pass on a dark aircraft turns off what the start lit.
void SkelvinFlightPass::powerLampsSet(bool lit) {
    LampState& lamps = pass_.state.lamps;
    lamps.powerLampLit = lamps.avionicsLampLit = lit ? 1 : 0;
}
void SkelvinFlightPass::hourMeterStarted() { pass_.state.handover.hourMeterRunning = 1; }

void SkelvinFlightPass::setBacklightLevel(int level) {
    // Clamping comes before the narrowing: 300 becomes 255 here, whereas the cast alone would wrap
    // it to 44.
    pass_.state.frame.backlightLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 255));
}

void SkelvinFlightPass::setCheckedControls(uint32_t bits) {
    // Only the low seven bits are kept, so 0xFF is stored as 0x7F.
    pass_.state.frame.checkedControls = static_cast<std::uint8_t>(bits & 0x7F);
}

void SkelvinFlightPass::disableGpsFailureGroup() { pass_.state.handover.gpsFailureGroupOn = 0; }
void SkelvinFlightPass::setAudioPanelMirror(uint32_t mirrorWord) { pass_.state.handover.audioMirrorWord = mirrorWord; }
void SkelvinFlightPass::setMarkerAudio(bool on) { pass_.state.handover.markerAudio = on ? 1 : 0; }
// The fire lamps are lit by the warning word's fire bits.
uint32_t SkelvinFlightPass::engineFireLamps() const { return pass_.state.lamps.masterWarning.state & kEngineFireStateBits; }
// The fire lamps act on the fire bits' edges only: once the memory is gone
// no edge would turn off a lamp lit now, so it is turned off here.
void SkelvinFlightPass::clearAnnunciatorState() {
    LampState& lamps = pass_.state.lamps;
    // Without devices no lamp command can be sent, but the memories below are cleared all the
    // same.
    if (VormelDevices* devices = globals_.devices()) {
        const std::uint32_t lit = lamps.masterWarning.state & kEngineFireStateBits;
        if (lit & kEngineFireLeftState) devices->turnOffAnnunciator(0, 0, ANN_ENGINE_FIRE_LEFT);
        if (lit & kEngineFireRightState) devices->turnOffAnnunciator(0, 0, ANN_ENGINE_FIRE_RIGHT);
    }
    lamps.masterWarning.state &= ~kEngineFireStateBits;
    lamps.masterWarning.acknowledged &= ~kEngineFireStateBits;
    lamps.engineFireBits = 0;
}

void SkelvinFlightPass::requestRefresh() {
    FrameState& frame = pass_.state.frame;
    frame.refreshCounter = 1;
    // The bus voltage is held only when the simulator has power; otherwise the hold flag keeps its
    // value.
    if (frame.simPowerAvailable) frame.heldBusVolts.hold = 1;
}

void SkelvinFlightPass::clearAutopilotNavApproach() { pass_.state.handover.autopilotArmedModes = 0; }
void SkelvinFlightPass::clearAutopilotLampLatch() { pass_.state.handover.apLampHeld = 0; }
// Unlike its two neighbours this raises a flag instead of zeroing one.
void SkelvinFlightPass::clearGyroDrift() { pass_.state.handover.gyroDriftCleared = 1; }

}  // namespace axo
