/*
 * Takes Plovane's hardware side down in stages: the station link goes first, then the settings are
 * written, then the cockpit is put to rest and the devices are destroyed. Each stage has its own
 * guard, so it is skipped when the link, the configuration or the devices are absent. The rest
 * commands need live devices, so they come before the release.
 */
#include "aircraftprofile/start/PlovaneStop.h"

#include "aircraftprofile/start/PlovaneStart.h"
#include "aircraftprofile/start/StartSettings.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/CockpitDark.h"
#include "simplugin/remote/RemoteSim.h"
#include "simplugin/remote/UDPBiDir.h"

#include <chrono>
#include <thread>

namespace axo::plovane {
namespace {

constexpr std::uint8_t kStopBlankGroups[] = {4, 2, 3};
constexpr std::uint16_t kLastClearedBreaker = 105;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void outputsToRest(VormelDevices& devices) {
    for (std::uint8_t selector = 0; selector <= 8; ++selector) devices.setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, 0);
    for (std::uint8_t group : kStopBlankGroups) devices.blankDevice(0, group);
    devices.setActuator(0, 0, ACTUATOR_HOBBS, 0);
    devices.setLandingGearIndicators(0, 0, 0, 0);
    devices.setMarkerBeaconIndicators(0, 0);
    devices.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0);
    devices.setActuator(0, 0, ACTUATOR_MFD, 0);
    devices.setActuator(0, 0, ACTUATOR_PFD, 0);
}

void cockpitToRest(PlovaneState& state) {
    VormelDevices& devices = *state.devices;
    avionicsBlank(state);
    // Bits 0x100 and 0x200 stand for the left and right fire lamps, so 0x300 turns both off. The
    // word must be read before it is cleared below.
    if (state.masterWarning & 0x100) devices.turnOffAnnunciator(0, 0, ANN_ENGINE_FIRE_LEFT);
    if (state.masterWarning & 0x200) devices.turnOffAnnunciator(0, 0, ANN_ENGINE_FIRE_RIGHT);
    state.masterWarning = 0;
    state.annunciatorWords = {};
    for (int round = 0; round < 2; ++round) {
        outputsToRest(devices);
        pause(2);
    }
    darkenCockpit(devices);
    pause(100);
    // 106 breakers at 2 ms each block the calling thread for at least 212 ms, on top of the pauses
    // above.
    for (std::uint16_t breaker = 0; breaker <= kLastClearedBreaker; ++breaker) {
        devices.clearCircuitBreaker(0, 0, breaker);
        pause(2);
    }
}

}  // namespace

void SkelvinStop(ConfigurationFile* config, PlovaneState& state) {
    debugMessage("Enter SkelvinStop()\n");
    if (state.remoteConnected) {
        RemoteSim::sharedLink().Disconnect();
        state.remoteConnected = false;
        state.bindingFlags = 1;
    }
    if (config) writeStopSettings(*config, state);
    if (state.devices) {
        cockpitToRest(state);
        // Detached before the reset, so the network's view never points at destroyed devices.
        state.elecItems.attach(nullptr);
        state.devices.reset();
    }
    debugMessage("Exit SkelvinStop()");
}

}  // namespace axo::plovane
