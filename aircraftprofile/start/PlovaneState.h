#pragma once
// Plovane's long-lived objects and the state its start, stop and message
// handling share with the flight loop. The objects are built empty when the
// plug-in loads, in this order (network, sound players, binding objects),
// and destroyed in reverse at unload; only the start routine binds them.

#include "aircraftprofile/bindings/BaronBindings.h"
#include "aircraftprofile/electrical/BaronElecSysMgr.h"
#include "hidcore/model/VormelDevices.h"
#include "simplugin/plugin/DeviceItemAdapters.h"
#include "simplugin/plugin/SettingAsRead.h"
#include "simplugin/sound/SoundPlayer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace axo::plovane {

inline constexpr int kSoundPlayerCount = 5;
inline constexpr std::size_t kMasterCautionWord = 0;  // in PlovaneState::annunciatorWords
inline constexpr const char* kPlovaneLogFile = "C:\\AXO\\BaronDebug.txt";

// The backlight illuminator takes one byte; a larger level is held at its top.
inline std::uint8_t backlightByte(int level) { return static_cast<std::uint8_t>(std::clamp(level, 0, 255)); }

struct PlovaneObjects {
    BaronElecSysMgr network;
    std::array<SoundPlayer, kSoundPlayerCount> players;
    BaronBindings bindings;
};

// Device slots of the five roles; -1 none.
struct RoleDevices {
    int mainBoard = -1;
    int secondBoard = -1;
    int piston = -1;
    int turbo = -1;
    int jetMasterPanel = -1;
};

// The settings the start reads; the start values stand when one is missing.
struct PlovaneSettings {
    int aiReference = 0;
    int g1000Type = 0;
    int yokeButton = 1;
    int altitudeMin = 15000;
    int altitudeMax = 35000;
    int backlightScale = 1000;
    std::uint32_t controlChecks = 0;
    // What the stop may write back, as the start read it.
    SettingAsRead altitudeMinRead, altitudeMaxRead, backlightScaleRead;
};

struct PlovaneState {
    std::unique_ptr<VormelDevices> devices;  // theAXODevices; null unless the start succeeded
    DeviceElecItems elecItems;  // the devices as the network reads them
    RoleDevices roles;
    bool remoteConnected = false;
    std::uint32_t bindingFlags = 1;  // 3 once the station is connected
    int32_t simulatorVersion = 0;
    PlovaneSettings settings;
    bool audioPanelPresent = false;
    std::uint32_t audioStatus = 0;
    std::uint32_t audioMemory = 0;
    bool markerMuted = false;
    int panelBacklight = 0;  // 0 to 255, as last sent
    bool avionicsBlanked = false;
    bool displaysOn = false;
    // Last-sent states of ILLUMINATOR_POWER, ILLUMINATOR_SIMULATOR_POWER and
    // ILLUMINATOR_AVI_MASTER.
    std::array<std::uint8_t, 3> illuminatorsSent{};
    // The master-warning state word, and the other annunciator words (the
    // master-caution word first); a plane load clears them.
    std::uint32_t masterWarning = 0;
    std::array<std::uint32_t, 8> annunciatorWords{};
    std::string aircraftFolder;
    std::string lastSystemsFile;
    bool hasHsi = false;
    bool comIs50kHz = false;  // the radios' channel spacing as the last plane load probed it
    bool navIs50kHz = false;
};

}  // namespace axo::plovane
