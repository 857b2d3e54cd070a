#pragma once
// The trim and lever settings the test GUI reads from the configuration at
// start and sends to the devices.

#include <array>
#include <functional>
#include <string>

namespace axo {
class ConfigurationFile;
}

namespace axo::testgui {

inline constexpr std::array<int, 6> kDefaultLeverPositions = {2, 3, 10, 11, 18, 19};

struct TestGuiSettings {
    int trimHandTurns = 1000;   // hundredths of a turn
    int trimTravelTime = 500;   // hundredths of a second
    int trimTakeoffMin = 500;   // permille
    int trimTakeoffMax = 550;   // permille
    // Lever assignment codes of throttle-quadrant positions 1 to 6: their
    // defaults whether the file lacks them or cannot be loaded at all.
    std::array<int, 6> leverPositions = kDefaultLeverPositions;
};

// Told of each value refused and the default used in its place, one line
// naming the element, the attribute and the text.
using SettingsComplaint = std::function<void(const std::string& line)>;

// Settings 4001-4003 (real numbers, scaled) and 1001-1006 of a loaded
// configuration; a missing number leaves its setting, a missing lever
// position takes its default. A value that is no number, or a hand-turns or
// travel-time value that the devices' 16-bit field cannot hold (a negative
// one, say), also leaves its setting, and is told; so is a lever position
// that names no code, with the default it takes.
void readSettings(ConfigurationFile& config, TestGuiSettings& settings, const SettingsComplaint& tell = {});
// Loads the configuration file and reads it; without one, the settings stay.
void loadSettings(TestGuiSettings& settings, const SettingsComplaint& tell = {});

}  // namespace axo::testgui
