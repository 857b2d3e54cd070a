/*
 * Takes the cockpit hardware down at the end and adapts the running plug-in when the simulator
 * loads an aircraft or airport. SkelvinStop closes the station link, stores settings, and then
 * darkens and closes the devices, in that order, because darkening still needs them open.
 * SkelvinReceiveMessage sends a loaded aircraft through planeLoaded, which moves the sound
 * folders, picks the electrical network and resets what depended on the previous aircraft. Both
 * work on the shared SkelvinGlobals and allow for there being no devices.
 */
#include "simplugin/plugin/SkelvinStop.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/device/HidIOMgr.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AircraftSystemsReader.h"
#include "simplugin/loop/avionics/CockpitDark.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/plugin/ChannelSpacing.h"
#include "simplugin/plugin/SkelvinGlobals.h"
#include "simplugin/remote/RemoteSim.h"
#include "xplm/Plugins.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace axo {

namespace {

constexpr uint8_t kPanelSelectors = 9;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Logs only what the configuration accepted; a refused value leaves no line here.
void writeSetting(ConfigurationFile& configuration, int id, int occurrence, int value, const char* line) {
    if (configuration.setIntById(id, occurrence, value)) debugMessage(line, static_cast<long>(value));
}

// Only a value the plug-in changed replaces the file's text.
void writeChangedSetting(ConfigurationFile& configuration, int id, int occurrence, int value, const SettingAsRead& read,
                         const char* line) {
    if (read.differs(value)) writeSetting(configuration, id, occurrence, value, line);
}

void storeHardwareSettings(const SkelvinGlobals& g, ConfigurationFile& configuration) {
    // Without a panel the status in memory is only the start's placeholder 0xFFFFFF, and writing
    // it would destroy the saved one.
    if (g.audioPanel.audioPanelPresent) {
        writeSetting(configuration, 3000, 1, static_cast<int>(g.audioPanel.audioPanelStatus),
                     "AUDIO_PANEL_STATUS value set to %08lx.\n");
    }
    const HardwareSettings& s = g.settings;
    writeChangedSetting(configuration, 5000, 1, s.cabinAltitudeMinimum, s.cabinMinimumRead,
                        "ACF_ALT_MIN_MAX value 1 set to %ld.\n");
    writeChangedSetting(configuration, 5000, 2, s.cabinAltitudeMaximum, s.cabinMaximumRead,
                        "ACF_ALT_MIN_MAX value 2 set to %ld.\n");
    writeChangedSetting(configuration, 6000, 1, s.backlightScaleFactor, s.backlightScaleRead,
                        "BACKLIGHT_SCALE_FACTOR value set to %ld.\n");
}

void setOnTwoSelectors(VormelDevices& d, uint16_t illuminator, uint8_t value) {
    d.setIlluminator(0, 0, illuminator, value);
    d.setIlluminator(0, 1, illuminator, value);
}

// Spaced out so that the writer threads send every command.
void shutdownSequence(SkelvinGlobals& g) {
    // Blocks the calling thread for at least 122 ms: nine pauses of 2 ms, one of 4 and a last one
    // of 100. Needs the devices still open.
    VormelDevices& d = *g.devices();
    pause(2);
    for (uint8_t selector = 0; selector < kPanelSelectors; ++selector) d.setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, 0);
    pause(2);
    setOnTwoSelectors(d, ILLUMINATOR_SIMULATOR_POWER, 0);
    pause(2);
    setOnTwoSelectors(d, ILLUMINATOR_POWER, 0);
    pause(2);
    setOnTwoSelectors(d, ILLUMINATOR_AVI_MASTER, 0);
    pause(2);
    g.loop().powerLampsSet(false);
    d.setActuator(0, 0, ACTUATOR_HOBBS, 0);
    pause(2);
    d.setLandingGearIndicators(0, 0, 0, 0);
    pause(2);
    d.setMarkerBeaconIndicators(0, 0);
    pause(2);
    d.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0);
    pause(2);
    debugMessage("SHUTDOWN: Turn OFF MFD ---\n");
    d.setActuator(0, 0, ACTUATOR_MFD, 0);
    pause(4);
    debugMessage("SHUTDOWN: Turn OFF PFD ---\n");
    d.setActuator(0, 0, ACTUATOR_PFD, 0);
    pause(100);
}

void clearBreakers(VormelDevices& d, int pauseMs) {
    // Covers items 0 to 182. At stop the 2 ms pause makes this last at least 366 ms; the airport
    // message passes 0 and relies on its command batch instead.
    for (int item = 0; item < kClearedBreakers; ++item) {
        d.clearCircuitBreaker(0, 0, static_cast<uint16_t>(item));
        if (pauseMs > 0) pause(pauseMs);
    }
}

void darkenPanels(SkelvinGlobals& g) {
    VormelDevices& d = *g.devices();
    debugMessage("CALL Avionics Blank() #2");
    g.loop().avionicsBlank();
    g.loop().clearAnnunciatorState();  // turns off the fire lamps it lit
    // The whole sequence is sent twice, so every output in it gets its off command a second time.
    // Together with the breaker clears, stopping takes at least 610 ms.
    shutdownSequence(g);
    shutdownSequence(g);
    darkenCockpit(d);
    clearBreakers(d, 2);
}

// The sound players search the new aircraft's folder first.
void pointSoundsAt(SkelvinGlobals& g, const char* path) {
    AircraftFiles& files = g.aircraft;
    // Saved before the next line overwrites it, because the old folder is needed below to take it
    // out of the players' search paths.
    files.previousAircraftFolder = files.aircraftFolder;
    files.aircraftFolder = aircraftFolder(path);
    g.loop().clearAnnunciatorState();
    for (SoundPlayer& player : g.soundPlayers) player.removeSearchPath(files.previousAircraftFolder.c_str());
    for (SoundPlayer& player : g.soundPlayers) player.addSearchPath(files.aircraftFolder.c_str());
}

// The aircraft's own network, or the built-in one when it has no readable file.
void loadSystemsFile(SkelvinGlobals& g, const char* path) {
    AircraftFiles& files = g.aircraft;
    const std::optional<std::string> systems = systemsFilePath(path);
    if (!systems) {
        debugMessage("No systems file path can be formed from the aircraft path.\n");
        files.systemsFilePath.clear();
    } else {
        files.systemsFilePath = *systems;
        debugMessage("Potential systems file path: \"%s\"", systems->c_str());
        // The network already comes from this file, so it is neither read nor built again. Loading
        // the same aircraft twice in a row ends here.
        if (!files.lastSystemsFileRead.empty() && files.lastSystemsFileRead == *systems) return;
        AircraftSystemsReader reader;
        if (reader.readFile(systems->c_str(), g.electrical) == kSystemsFileOk) {
            files.lastSystemsFileRead = *systems;
            return;
        }
    }
    // Without a file of its own the aircraft gets the built-in network,
    // not the one the previous aircraft's file built.
    g.electrical.buildNetwork();
    // Forgetting the last file makes a return to it count as new. After aircraft A with a file,
    // then B without one, loading A again reads its file instead of keeping the built-in network.
    files.lastSystemsFileRead.clear();
}

void checkHsi(SkelvinGlobals& g) {
    SimDataInt& hasHsi = boundInt<"sim/aircraft/overflow/has_hsi">(g.bindings);
    if (hasHsi.getInt() == 0) {
        g.aircraft.hsiFlag = false;
        return;
    }
    // hsiFlag limits the drift reset to the first check that finds an HSI. It is cleared when an
    // aircraft has none, so the next one that has an HSI is reset again.
    if (g.aircraft.hsiFlag) return;
    g.loop().clearGyroDrift();
    boundFloat<"sim/cockpit/gyros/dg_drift_vac_deg">(g.bindings).setFloat(0.0f);
    boundFloat<"sim/cockpit/gyros/dg_drift_vac2_deg">(g.bindings).setFloat(0.0f);
    g.aircraft.hsiFlag = true;
}

// A null path skips the sounds and the systems file, but the resets below still run.
void planeLoaded(SkelvinGlobals& g, const char* path) {
    if (path) {
        // An overlong path leaves the sound players on their present folders; the systems file is
        // still looked for.
        if (std::strlen(path) <= kMaxAircraftFolderPath) pointSoundsAt(g, path);
        loadSystemsFile(g, path);
    }
    probeChannelSpacing(g.bindings, g.spacing);
    g.loop().clearAutopilotLampLatch();
    g.loop().clearAutopilotNavApproach();
    checkHsi(g);
}

}  // namespace

void SkelvinStop(SkelvinGlobals& g, ConfigurationFile* configuration) {
    debugMessage("Enter SkelvinStop()\n");
    if (g.remote.remoteConnected) {
        RemoteSimDataInt station;
        station.Disconnect();
    }
    if (configuration) storeHardwareSettings(g, *configuration);
    // The devices are absent after a refused start, and darkenPanels dereferences them.
    if (g.devices()) {
        darkenPanels(g);
        g.setDevices(nullptr);
    }
    debugMessage("Exit SkelvinStop()");
}

void SkelvinReceiveMessage(SkelvinGlobals& g, int message, const char* aircraftPath) {
    // What the handlers send wakes each device's writer once, at the end, as
    // the pass's commands do: the airport's breaker clears are a few hundred.
    const CommandBatch commands(g.devices());
    debugMessage("SkelvinReceiveMessage: %d\n", message);
    // Asked for on every message, including those with no handler below.
    g.loop().requestRefresh();
    if (message == XPLM_MSG_AIRPORT_LOADED) {
        g.loop().clearAutopilotNavApproach();
        if (g.devices()) clearBreakers(*g.devices(), 0);
        return;
    }
    // Other messages, such as scenery loaded, end with the refresh request alone.
    if (message == XPLM_MSG_PLANE_LOADED) planeLoaded(g, aircraftPath);
}

}  // namespace axo
