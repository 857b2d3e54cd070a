/*
 * Brings the plug-in from nothing to running panels: it opens the devices, builds the electrical
 * network on them, sets the first outputs, tries the optional remote station, binds the
 * simulator's data and restores the audio panel. SkelvinStart runs these steps in a fixed order,
 * and they pass their results on through PlovaneState, above all the device list, the role slots
 * and the binding flags. Missing devices or a failed mandatory binding end the start with the
 * devices released, while a failed network or station does not stop it.
 */
#include "aircraftprofile/start/PlovaneStart.h"

#include "aircraftprofile/electrical/BaronNodes.h"
#include "aircraftprofile/start/StartSettings.h"
#include "aircraftprofile/start/StationAddress.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/AvionicsGroupsBlank.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/plugin/PluginLog.h"
#include "simplugin/remote/RemoteSim.h"
#include "simplugin/sound/SoundFiles.h"

#include <new>
#include <string>
#include <vector>

namespace axo::plovane {
namespace {

constexpr int kMaxDevices = 50;
constexpr int kSecondBoardPid = 0xC201;

enum class Role { kMainBoard, kSecondBoard, kPiston, kTurbo, kJetMasterPanel };

// Both ends of the range are inclusive; a single product id has the same value twice.
struct RoleRow {
    int firstPid;
    int lastPid;
    Role role;
};

// 0xC201 lies inside the main board's span but is the second board, so the span is split around
// it: 0xC203 matches the second row, 0xC201 only the third. Widening a main board row over it
// would hide the later row, since the first match wins.
constexpr RoleRow kRoles[] = {
    {0xC200, 0xC200, Role::kMainBoard}, {0xC202, 0xC207, Role::kMainBoard}, {0xC201, 0xC201, Role::kSecondBoard},
    {0xD000, 0xD000, Role::kPiston},    {0xD011, 0xD011, Role::kPiston},    {0xD001, 0xD001, Role::kTurbo},
    {0xD00E, 0xD00E, Role::kJetMasterPanel},
};

// Stores the slot under the first row whose range holds the product id. An id outside the table
// changes nothing, and when two devices share a role the one with the higher slot wins, because
// openDevices goes through the slots upwards.
void assignRole(RoleDevices& roles, int slot, int pid) {
    for (const RoleRow& row : kRoles) {
        if (pid < row.firstPid || pid > row.lastPid) continue;
        switch (row.role) {
        case Role::kMainBoard:
            roles.mainBoard = slot;
            debugMessage("vesk_main_device_index: %ld with PID 0x%04lx", static_cast<long>(slot),
                         static_cast<unsigned long>(pid));
            break;
        case Role::kSecondBoard: roles.secondBoard = slot; break;
        case Role::kPiston:
            roles.piston = slot;
            debugMessage("piston_device_index: %ld", static_cast<long>(slot));
            break;
        case Role::kTurbo:
            roles.turbo = slot;
            debugMessage("turbo_device_index: %ld", static_cast<long>(slot));
            break;
        case Role::kJetMasterPanel:
            roles.jetMasterPanel = slot;
            debugMessage("jet_master_panel_device_index: %ld", static_cast<long>(slot));
            break;
        }
        return;
    }
}

// The electrical items are detached before the devices are destroyed, so that they never hold a
// pointer to a deleted object. The roles are cleared too, as their slots mean nothing without the
// device list.
void releaseDevices(PlovaneState& state) {
    state.elecItems.attach(nullptr);
    state.devices.reset();
    state.roles = RoleDevices{};
}

bool openDevices(PlovaneState& state) {
    state.devices.reset(new (std::nothrow) VormelDevices(kPluginConfiguration));
    if (!state.devices) return false;
    VormelDevices& devices = *state.devices;
    devices.open(kMaxDevices);
    const int count = devices.addAllVormelDevices(1);
    // Devices that arrive from now on are opened off the simulator's thread.
    devices.openArrivingDevices();
    if (count <= 0) {
        debugMessage("FAILED to find ANY AXO devices.\n");
        releaseDevices(state);
        return false;
    }
    debugMessage("Device count: %ld", static_cast<long>(count));
    debugMessage("Call Create()");
    if (devices.Create(0) != 0) {  // the plug-in reads the getters, not the change queue
        debugMessage("theAXODevices FAILED Create()\n");
        releaseDevices(state);
        return false;
    }
    // Asked of every panel at once, so that the start waits for the slowest
    // answer rather than for each in turn.
    const std::vector<int> reports = devices.getFullReports(count);
    // Slots index both the report results and the device list. A device whose report failed is
    // logged but still gets its role, so one silent panel does not stop the start.
    for (int slot = 0; slot < count; ++slot) {
        debugMessage("Get full report for index %d", slot);
        const int pid = devices.getPid(slot);
        if (reports[static_cast<std::size_t>(slot)] != 0)
            debugMessage("FAILED to get full report for the device with PID %04lX.\n", static_cast<unsigned long>(pid));
        assignRole(state.roles, slot, pid);
    }
    debugMessage("SkelvinStart: Successful creation of theAXODevices, and call to getFullReport().\n");
    return true;
}

// Needs the devices from openDevices, because the electrical items are pointed at them before the
// network is created over those items. A creation error is logged only, and the start goes on.
void createNetwork(ConfigurationFile* config, PlovaneObjects& objects, PlovaneState& state) {
    state.elecItems.attach(state.devices.get());
    const int result = objects.network.Create(&state.elecItems, config, kBaronNodeCount);
    if (result != 0) debugMessage("Electrical system creation failed with error %d\n", result);
    attachFailureDatarefs(objects.network, objects.bindings);
}

void startOutputs(PlovaneState& state) {
    VormelDevices& devices = *state.devices;
    avionicsBlank(state);
    // avionicsBlank sets this flag when it blanks the groups. Clearing it again lets a later call
    // blank them once more instead of returning early.
    state.avionicsBlanked = false;
    debugMessage("STARTUP: Turn ON PFD +++\n");
    devices.setActuator(0, 0, ACTUATOR_PFD, 1);
    debugMessage("STARTUP: Turn ON MFD +++\n");
    devices.setActuator(0, 0, ACTUATOR_MFD, 1);
    state.displaysOn = true;
    devices.setLandingGearIndicators(0, 0, 0, 0);
    devices.setMarkerBeaconIndicators(0, 0);
    devices.setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0);
    devices.setAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, 0);
    for (std::uint8_t selector : {0, 1}) {
        devices.turnOffIndicator(0, selector, INDICATOR_ENGINE_STARTING);
        devices.turnOffIndicator(0, selector, INDICATOR_IGNITION_CONTINUOUS);
    }
}

// The station's address is held as text and refused unless the link can
// take it; a silent station gives up after the link's handshake bound.
void connectStation(ConfigurationFile& config, PlovaneState& state) {
    std::string address;
    int portOut = 0, portIn = 0;
    // Each value is read and logged before the check for missing ones, so the log shows whichever
    // were found even when one is absent.
    const bool hasAddress = config.getStringById(9001, 1, address);
    if (hasAddress) debugMessage("IOS_IP_ADDRESS value: %s\n", address.c_str());
    const bool hasOut = config.getIntById(9002, 1, portOut);
    if (hasOut) debugMessage("UDP_PORT_FROM_MASTER_TO_IOS value: %d\n", portOut);
    const bool hasIn = config.getIntById(9003, 1, portIn);
    if (hasIn) debugMessage("UDP_PORT_FROM_IOS_TO_MASTER value: %d\n", portIn);
    if (!hasAddress || !hasOut || !hasIn) return;
    if (!acceptableStationAddress(address)) {
        debugMessage("IOS_IP_ADDRESS refused: not an IPv4 address of at most 27 characters\n");
        return;
    }
    // A port that does not fit 16 bits would name another port once cut.
    for (const int port : {portOut, portIn}) {
        // Checked before the casts to 16 bits below: 65537 would otherwise become port 1.
        if (!stationPortFits(port)) {
            debugMessage("UDP port %d is outside 1-65535: no remote station.\n", port);
            return;
        }
    }
    RemoteSimDataInt station;
    if (station.Connect(address.c_str(), static_cast<std::uint16_t>(portOut), static_cast<std::uint16_t>(portIn)) != 0)
        return;
    debugMessage("RemoteSim::Connect returns REMOTE_SIM_DATA_SUCCESS");
    // Reached only after a successful connection; every earlier return leaves both fields as they
    // were. The flags must be set before bindAll, which hands them to the binding.
    state.remoteConnected = true;
    state.bindingFlags = 3;
}

// Only a failed mandatory entry makes this false.
bool bindAll(PlovaneObjects& objects, PlovaneState& state) {
    const CatalogueOutcome outcome = objects.bindings.bind(state.simulatorVersion, state.bindingFlags,
                                                           [](const std::string& line) { debugMessage("%s", line.c_str()); });
    return !outcome.mandatoryFailed;
}

// The panel is recognised by its NAV1 button: one device listing it under selector 0 or 1 is
// enough.
bool hasAudioPanel(VormelDevices& devices) {
    for (std::uint8_t selector : {0, 1})
        if (!devices.itemDeviceList(CLASS_DIGITAL_CONTROL, selector, BUTTON_AUD_NAV1).empty()) return true;
    return false;
}

// Settles the audio status from the saved configuration when a panel exists, then publishes it
// through the bindings, so bindAll has to run first. A null config counts as nothing saved.
void startAudioPanel(ConfigurationFile* config, PlovaneObjects& objects, PlovaneState& state) {
    VormelDevices& devices = *state.devices;
    if (!hasAudioPanel(devices)) {
        debugMessage("NO BUTTON_AUD_NAV1, SO THE PLUGIN THINKS THERE'S NO AUDIO PANEL!!!");
        // Every one of the low 24 bits is set, so bit 0 is on and the marker is not muted below.
        state.audioStatus = 0xFFFFFF;
        state.audioPanelPresent = false;
    } else {
        debugMessage("Audio Panel is present.  the status value is: %08x", state.audioStatus);
        state.audioPanelPresent = true;
        const auto saved = config ? readSavedAudioStatus(*config) : std::nullopt;
        if (saved) {
            debugMessage("The audio status was set.  Process it.");
            // Bit 0x100 is tested first, so a saved value with both bits, such as 0x300, lights
            // only HI.
            if (*saved & 0x100) {
                devices.turnOnIndicator(0, 0, INDICATOR_AUD_HI);
            } else if (*saved & 0x200) {
                devices.turnOnIndicator(0, 0, INDICATOR_AUD_LO);
            }
        } else {
            debugMessage("Audio panel present, but there is no saved configuration.  Set to COM1 and COM1 MIC.");
        }
        // startAudioStatus also takes the empty case, so the status is set with or without a saved
        // value, and the memory is derived from the result rather than from the raw saved value.
        state.audioStatus = startAudioStatus(saved);
        state.audioMemory = audioMemoryFor(state.audioStatus);
    }
    objects.bindings.intAt(baronRow("AXO/avionics/audio_panel/audio_panel_status"))
        .setInt(static_cast<int>(state.audioStatus));
    // Bit 0 set means the marker is heard: a status of 0x101 leaves it unmuted, 0x100 mutes it.
    state.markerMuted = (state.audioStatus & 0x1) == 0;
}

void finishOutputs(PlovaneObjects& objects, PlovaneState& state) {
    VormelDevices& devices = *state.devices;
    devices.setActuator(0, 0, ACTUATOR_HOBBS, 1);
    for (std::uint8_t selector : {0, 1}) devices.setActuator(0, selector, ACTUATOR_CLOCK, 1);
    state.panelBacklight = 255;
    // Starts at 0, so the backlight stays dark unless powerChanged reports the panel lights'
    // breaker as powered.
    std::uint8_t powered = 0;
    objects.network.powerChanged(CB_PANEL_LTS, powered);
    for (std::uint8_t selector = 0; selector <= 8; ++selector)
        devices.setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT,
                               powered ? backlightByte(state.panelBacklight) : 0);
    for (std::uint16_t item : {ILLUMINATOR_SIMULATOR_POWER, ILLUMINATOR_POWER, ILLUMINATOR_AVI_MASTER})
        for (std::uint8_t selector : {0, 1}) devices.setIlluminator(0, selector, item, 1);
    // Records that the three illuminators were just switched on, in place of the cleared values
    // SkelvinStart set before.
    state.illuminatorsSent = {1, 1, 1};
    objects.network.commitStates();
    const std::string resources = sounds::resourcesFolder();
    for (SoundPlayer& player : objects.players) player.addSearchPath(resources.c_str());
}

}  // namespace

// Does nothing when the groups are already blank, when there are no devices or when no second
// board was found, so it may be called repeatedly and after releaseDevices.
void avionicsBlank(PlovaneState& state) {
    if (state.avionicsBlanked || !state.devices || state.roles.secondBoard < 0) return;
    blankAvionicsGroups(*state.devices);
    state.avionicsBlanked = true;
}

// Returns true when the plug-in is ready to run with its hardware. The config may be null: the
// station and the saved settings are then skipped and the audio panel starts without a saved
// status.
bool SkelvinStart(ConfigurationFile* config, PlovaneObjects& objects, PlovaneState& state) {
    if (!pluginLogOpen()) openPluginLog(kPlovaneLogFile);
    if (!openDevices(state)) {
        logRefusedStart(RefusedStart::NoDevices, kPlovaneRunsWithoutHardware);
        return false;
    }
    createNetwork(config, objects, state);
    startOutputs(state);
    // Comes before bindAll because a connected station changes the binding flags.
    if (config) connectStation(*config, state);
    const bool bound = bindAll(objects, state);
    state.illuminatorsSent = {};
    if (!bound) {
        releaseDevices(state);  // the device threads' last lines come before the reason
        logRefusedStart(RefusedStart::MissingObjects, kPlovaneRunsWithoutHardware);
        return false;
    }
    // Settings are read only once the binding has succeeded, so a refused start leaves
    // state.settings untouched.
    if (config) readStartSettings(*config, state.settings);
    startAudioPanel(config, objects, state);
    finishOutputs(objects, state);
    debugMessage("Successful return from SkelvinStart()");
    return true;
}

}  // namespace axo::plovane
