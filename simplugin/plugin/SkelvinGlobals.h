#pragma once
// Every object of the universal plug-in that outlives an entry point: the
// bindings, the sound players, the electrical model, the device model, the
// remote-station state, the hardware settings, the menus and the flight
// loop's hook. All start unbound and idle; members are destroyed in reverse
// order of declaration, the bindings last (their destructors unregister the
// published datarefs and created commands).
//
// Main thread only, like every entry point.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/plugin/SettingAsRead.h"
#include "simplugin/catalogue/PluginBindings.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/menus/PluginMenus.h"
#include "simplugin/plugin/DeviceItemAdapters.h"
#include "simplugin/plugin/FlightLoopPort.h"
#include "simplugin/sound/SoundPlayer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace axo {

class ConfigurationFile;

// The five sound players, in the order their files are listed (SoundFiles.h).
enum class SoundRole { AltitudeAlert, AutopilotDisconnect, AutopilotTest, EmergencyLocator, MarkerBeacon };
inline constexpr size_t kSoundPlayerCount = 5;

// The node count the plug-in's electrical model is created with.
inline constexpr long kElectricalNodeCount = 245;

// The device index of each role, -1 while no device plays it.
struct DeviceRoles {
    int32_t vesk_main_device_index = -1;
    int32_t second_board_device_index = -1;
    int32_t turbo_device_index = -1;
    int32_t jet_master_panel_device_index = -1;
    int32_t skelvin_caravan_master_device_index = -1;
    int32_t piston_device_index = -1;
    bool piston_d05c_present = false;

    void clearIndices();  // all six indices -1; the flag stays
};

struct RemoteState {
    bool remoteConnected = false;
    uint32_t remoteBindingFlags = 1;  // 3 once the station link is connected
};

// The hardware settings read at start (the AI reference and the yoke
// button live in the menus, which share them).
struct HardwareSettings {
    int32_t pilotCrsSelector = 0;
    int32_t copilotCrsSelector = 0;
    int32_t g1000Type = 0;
    int32_t cabinAltitudeMinimum = 15000;
    int32_t cabinAltitudeMaximum = 35000;
    int32_t backlightScaleFactor = 1000;
    // What the stop may write back, as the start read it.
    SettingAsRead cabinMinimumRead, cabinMaximumRead, backlightScaleRead;
};

struct AudioPanelState {
    bool audioPanelPresent = false;
    uint32_t audioPanelStatus = 0;
};

// What the plane-loaded handling keeps between aircraft.
struct AircraftFiles {
    std::string aircraftFolder;
    std::string previousAircraftFolder;
    std::string systemsFilePath;
    std::string lastSystemsFileRead;
    bool hsiFlag = false;
};

// The radios' channel spacing as the last aircraft load probed it.
struct ChannelSpacing {
    bool comIs50kHz = false;
    bool navIs50kHz = false;
};

struct SimulatorVersions {
    int32_t simulator = 0;  // normalised: below 9000 times 10
    int32_t xplm = 0;
    int32_t hostId = 0;
};

class SkelvinGlobals {
public:
    SkelvinGlobals();
    ~SkelvinGlobals();
    SkelvinGlobals(const SkelvinGlobals&) = delete;
    SkelvinGlobals& operator=(const SkelvinGlobals&) = delete;

    SoundPlayer& sound(SoundRole role) { return soundPlayers[static_cast<size_t>(role)]; }
    FlightLoopPort& loop() { return *flightLoop; }
    // The device model, or null while none is open.
    VormelDevices* devices() { return theAXODevices.get(); }
    // Installs (or, with null, removes) the device model and points the
    // views at it; the old model is deleted, which closes its devices.
    void setDevices(std::unique_ptr<VormelDevices> devices);

    // What the standard throttle-quadrant menu runs at its end: the
    // airport-loaded handling of the plug-in that owns these objects.
    std::function<void()> airportLoaded;

    // Declared in construction order.
    PluginBindings bindings;
    std::array<SoundPlayer, kSoundPlayerCount> soundPlayers;
    AXOElecSysMgr electrical;
    LeverAssignment levers;
    PluginMenus menus;
    std::unique_ptr<FlightLoopPort> flightLoop;
    SimulatorVersions versions;
    ConfigurationFile* configuration = nullptr;  // owned by the entry points
    DeviceRoles roles;
    RemoteState remote;
    HardwareSettings settings;
    AudioPanelState audioPanel;
    AircraftFiles aircraft;
    ChannelSpacing spacing;
    // The device model and its views for the electrical model and the
    // levers; the views go before the model.
    std::unique_ptr<VormelDevices> theAXODevices;
    DeviceElecItems elecItems;
    DeviceAnalogControls analogControls;
};

}  // namespace axo
