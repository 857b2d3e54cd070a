#include "testgui/shell/main/TestGuiSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "hidcore/config/ConfigurationFile.h"

namespace axo::testgui {
namespace {

// value x scale + 0.5, truncated; kept inside int whatever the file says.
void readScaled(const ConfigurationFile& config, int id, int occurrence, double scale, int& setting) {
    double value = 0;
    // "nan" or "inf" has no int to stand for: such a value is taken as missing.
    if (!config.getDoubleById(id, occurrence, value) || !std::isfinite(value)) return;
    const double scaled = std::clamp(value * scale + 0.5, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    setting = static_cast<int>(scaled);
}

}  // namespace

void readSettings(const ConfigurationFile& config, TestGuiSettings& settings) {
    readScaled(config, 4003, 1, 100, settings.trimHandTurns);
    readScaled(config, 4001, 1, 100, settings.trimTravelTime);
    readScaled(config, 4002, 1, 10, settings.trimTakeoffMin);
    readScaled(config, 4002, 2, 10, settings.trimTakeoffMax);
    for (std::size_t i = 0; i < settings.leverPositions.size(); ++i) {
        int value = kDefaultLeverPositions[i];
        if (!config.getIntById(1001 + static_cast<int>(i), 1, value)) value = kDefaultLeverPositions[i];
        settings.leverPositions[i] = value;
    }
}

void loadSettings(TestGuiSettings& settings) {
    ConfigurationFile config;
    config.load();
    if (config.isLoaded()) readSettings(config, settings);
}

}  // namespace axo::testgui
