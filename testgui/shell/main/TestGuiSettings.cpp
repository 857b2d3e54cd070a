#include "testgui/shell/main/TestGuiSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "hidcore/config/ConfigurationFile.h"

namespace axo::testgui {
namespace {

// A scaled real number of the ElevatorTrim element and the values it takes.
struct ScaledSetting {
    const char* attribute;
    double scale;
    int TestGuiSettings::*setting;
    double lowest, highest;  // scaled
    const char* expected;
};
// Hand turns and travel time go to the devices in an unsigned 16-bit field.
constexpr ScaledSetting kScaledSettings[] = {
    {"HandTurns", 100, &TestGuiSettings::trimHandTurns, 0, 65535, "a number from 0 to 655.35"},
    {"TravelTime", 100, &TestGuiSettings::trimTravelTime, 0, 65535, "a number from 0 to 655.35"},
    {"TakeoffMin", 10, &TestGuiSettings::trimTakeoffMin, INT_MIN, INT_MAX, "a number"},
    {"TakeoffMax", 10, &TestGuiSettings::trimTakeoffMax, INT_MIN, INT_MAX, "a number"},
};
constexpr const char* kTrimElement = "ElevatorTrim";

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// value x scale + 0.5, truncated. A text that is no number, or none that
// the setting can take ("nan", "-5" hand turns), leaves the setting, told.
void readScaled(const ConfigurationFile& config, const ScaledSetting& row, TestGuiSettings& settings,
                const SettingsComplaint& tell) {
    int& setting = settings.*row.setting;
    std::string text;
    if (!config.getString(kTrimElement, row.attribute, text)) return;  // missing: no word
    double value = 0;
    if (config.getDouble(kTrimElement, row.attribute, value) && std::isfinite(value)) {
        const double scaled = value * row.scale + 0.5;
        if (scaled >= row.lowest && scaled < row.highest + 1) {
            setting = static_cast<int>(scaled);
            return;
        }
    }
    if (!tell) return;
    const ConfigurationFile::RefusedValue refused{kTrimElement, row.attribute, text,
                                                  numberText(setting / row.scale), row.expected};
    tell(refused.line());
}

}  // namespace

void readSettings(ConfigurationFile& config, TestGuiSettings& settings, const SettingsComplaint& tell) {
    for (const ScaledSetting& row : kScaledSettings) readScaled(config, row, settings, tell);
    // A lever position is a code's name: the file's own check refuses a
    // name it does not know, naming the default that is used instead.
    if (tell) {
        config.setRefusedValueListener(
            [&tell](const ConfigurationFile::RefusedValue& refused) { tell(refused.line()); });
    }
    for (std::size_t i = 0; i < settings.leverPositions.size(); ++i) {
        int value = kDefaultLeverPositions[i];
        if (!config.getIntById(1001 + static_cast<int>(i), 1, value)) value = kDefaultLeverPositions[i];
        settings.leverPositions[i] = value;
    }
    config.setRefusedValueListener({});
}

void loadSettings(TestGuiSettings& settings, const SettingsComplaint& tell) {
    ConfigurationFile config;
    config.load();
    if (config.isLoaded()) readSettings(config, settings, tell);
}

}  // namespace axo::testgui
