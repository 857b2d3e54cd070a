#pragma once
// The cockpit sounds of the plug-in's five players, as file names relative
// to a search folder, exactly as the players ask for them; the backslashes
// become slashes only where a path reaches the file system.

#include "platform/paths/Paths.h"

#include <array>
#include <string>

namespace axo::sounds {

// Player 1, once: the altitude alerter.
inline constexpr const char* kAltitudeAlert = "sounds\\alert\\AXO_altitude_alert.wav";
// Player 2, once: the autopilot disconnect.
inline constexpr const char* kAutopilotDisconnect = "sounds\\alert\\AXO_autopilot_disco.wav";
// Player 3, once: the autopilot test sequence (written with forward slashes).
inline constexpr const char* kAutopilotTest = "sounds/alert/AXO_dash_OUTER.wav";
// Player 4, in a loop: the emergency locator transmitter.
inline constexpr const char* kEmergencyLocator = "sounds\\alert\\Artex_ELT_sound.wav";

// Player 5, once each: the marker beacons' tones, then their silent twins.
inline constexpr std::array<const char*, 8> kMarkerBeacons = {
    "sounds\\alert\\AXO_dash_OUTER.wav",         "sounds\\alert\\AXO_dot_MIDDLE.wav",
    "sounds\\alert\\AXO_dash_MIDDLE.wav",        "sounds\\alert\\AXO_dot_INNER.wav",
    "sounds\\alert\\AXO_dash_OUTER_silent.wav",  "sounds\\alert\\AXO_dot_MIDDLE_silent.wav",
    "sounds\\alert\\AXO_dash_MIDDLE_silent.wav", "sounds\\alert\\AXO_dot_INNER_silent.wav",
};

// The folder every player searches (added at start), behind the aircraft's.
inline constexpr const char* kResourcesFolder = ".\\resources\\";

// That folder as the simulator's folder names it ("Resources").
inline std::string resourcesFolder() { return paths::existingCase(paths::nativePath(kResourcesFolder)).string(); }

}  // namespace axo::sounds
