/*
 * Moves Plovane's settings between the configuration and PlovaneSettings, and works out the audio
 * panel's status word. The start reads through one logging helper that returns an empty optional
 * when a setting gives no usable value, and the caller then picks the default. For the altitude
 * limits and the backlight scale, what was read is noted beside the value in use. The stop
 * compares the two and writes only a difference, so a read must come before a write for these
 * settings.
 */
#include "aircraftprofile/start/StartSettings.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFile.h"

#include <string>

namespace axo::plovane {
namespace {

// Bits of the audio status word. Receivers and transmitters have separate bits, so 0x402 is COM1
// heard and COM1 MIC selected.
constexpr std::uint32_t kAudioHi = 0x100;
constexpr std::uint32_t kAudioLo = 0x200;
constexpr std::uint32_t kCom1 = 0x2, kCom2 = 0x4, kCom3 = 0x10000;
constexpr std::uint32_t kCom1Mic = 0x400, kCom2Mic = 0x800, kCom3Mic = 0x20000;
constexpr std::uint32_t kAnyMic = kCom1Mic | kCom2Mic | kCom3Mic;

constexpr int kDefaultAltitudeMin = 15000, kDefaultAltitudeMax = 35000;
constexpr int kDefaultBacklightScale = 1000;

// The member pointer lets one loop fill different fields of PlovaneSettings; a further plain
// integer setting needs just a table row.
struct IntSetting {
    int id;
    const char* logLine;
    int PlovaneSettings::*value;
};

constexpr IntSetting kIntSettings[] = {
    {8000, "AI_REFERENCE value: %ld\n", &PlovaneSettings::aiReference},
    {10002, "G1000_TYPE value: %ld\n", &PlovaneSettings::g1000Type},
    {7000, "YOKE_BUTTON value: %ld\n", &PlovaneSettings::yokeButton},
};

struct ControlCheck {
    int id;
    const char* logLine;
    std::uint32_t bit;
};

constexpr ControlCheck kControlChecks[] = {
    {4500, "AILERON_CHECK value: %ld\n", 0x02},  {4501, "ELEVATOR_CHECK value: %ld\n", 0x01},
    {4502, "RUDDER_CHECK value: %ld\n", 0x04},   {4503, "BRAKE_CHECK value: %ld\n", 0x40},
    {4504, "THROTTLE_CHECK value: %ld\n", 0x08}, {4505, "PROP_CHECK value: %ld\n", 0x10},
    {4506, "MIXTURE_CHECK value: %ld\n", 0x20},
};

// `fallback`: what the plug-in uses without the setting (logged with a
// text of the wrong type).
std::optional<int> readLogged(ConfigurationFile& config, int id, int occurrence, const char* logLine, int fallback) {
    // Starts as the fallback because the lookup is handed this variable; on failure the caller
    // gets an empty optional, not the fallback.
    int value = fallback;
    if (!config.getIntById(id, occurrence, value)) return std::nullopt;
    debugMessage(logLine, static_cast<long>(value));
    return value;
}

// Each limit keeps the file's value when it reads: a refused neighbour
// gets its default alone, so the stop writes back only that one.
void readAltitudeLimits(ConfigurationFile& config, PlovaneSettings& settings) {
    // Both limits share one id: occurrence 1 is the minimum and occurrence 2 the maximum.
    const auto low = readLogged(config, kAltitudeLimitsId, 1, "ACF_ALT_MIN_MAX value 1: %ld\n", kDefaultAltitudeMin);
    const auto high = readLogged(config, kAltitudeLimitsId, 2, "ACF_ALT_MIN_MAX value 2: %ld\n", kDefaultAltitudeMax);
    // The optional itself is noted, before a default replaces it. With a minimum of 1000 and no
    // maximum, 1000 counts as read while 35000 counts as substituted, and the stop writes just the
    // latter.
    settings.altitudeMinRead.note(low);
    settings.altitudeMaxRead.note(high);
    settings.altitudeMin = low.value_or(kDefaultAltitudeMin);
    settings.altitudeMax = high.value_or(kDefaultAltitudeMax);
}

// Only a value the plug-in changed replaces the file's text; a start that
// never read its settings writes none back.
void writeChangedSetting(ConfigurationFile& config, int id, int occurrence, int value, const SettingAsRead& read,
                         const char* logLine) {
    if (!read.differs(value)) return;
    config.setStringById(id, occurrence, std::to_string(value));
    debugMessage(logLine, static_cast<long>(value));
}

}  // namespace

void readStartSettings(ConfigurationFile& config, PlovaneSettings& settings) {
    // The field's current value serves as the fallback and stays in place when the read fails, so
    // the defaults of these three live in PlovaneSettings.
    for (const IntSetting& setting : kIntSettings)
        if (auto value = readLogged(config, setting.id, 1, setting.logLine, settings.*setting.value))
            settings.*setting.value = *value;
    readAltitudeLimits(config, settings);
    const auto scale = readLogged(config, kBacklightScaleId, 1, "BACKLIGHT_SCALE_FACTOR value: %ld\n", kDefaultBacklightScale);
    settings.backlightScaleRead.note(scale);
    settings.backlightScale = scale.value_or(kDefaultBacklightScale);
    // Bits are only added, so controlChecks must be 0 on entry for the result to mirror the file.
    // Aileron and brake checks reading 1 give 0x02 | 0x40 = 0x42. A check that reads 0 is left as
    // the file has it.
    for (const ControlCheck& check : kControlChecks) {
        const auto value = readLogged(config, check.id, 1, check.logLine, 0);
        if (!value) {
            config.setStringById(check.id, 1, "false");
        } else if (*value != 0) {
            settings.controlChecks |= check.bit;
        }
    }
}

std::optional<std::uint32_t> readSavedAudioStatus(ConfigurationFile& config) {
    const auto value = readLogged(config, kAudioPanelStatusId, 1, "AUDIO_PANEL_STATUS value: %ld\n",
                                  static_cast<int>(startAudioStatus(std::nullopt)));
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// Completes a saved word without dropping any of its bits. Saved 0x10000 (COM3 alone) gains HI and
// COM3 MIC and becomes 0x30100; a saved 0 gains HI only, as no receiver asks for a transmitter.
std::uint32_t startAudioStatus(std::optional<std::uint32_t> saved) {
    if (!saved) return kCom1 | kCom1Mic;
    std::uint32_t status = *saved;
    if (!(status & (kAudioHi | kAudioLo))) status |= kAudioHi;
    if ((status & (kCom1 | kCom2 | kCom3)) && !(status & kAnyMic)) {  // a transmitter to match the first receiver
        // COM1 wins over COM2 and COM2 over COM3, so exactly one transmitter is added even when
        // several receivers are on.
        if (status & kCom1) {
            status |= kCom1Mic;
        } else if (status & kCom2) {
            status |= kCom2Mic;
        } else {
            status |= kCom3Mic;
        }
    }
    return status;
}

// Only receiver bits are cleared, and the transmitter bits stay. For 0x906, COM2 MIC clears COM2
// (0x4) and leaves 0x902, with COM1 still remembered.
std::uint32_t audioMemoryFor(std::uint32_t status) {
    if (status & kCom1Mic) status &= ~kCom1;
    if (status & kCom2Mic) status &= ~kCom2;
    if (status & kCom3Mic) status &= ~kCom3;
    return status;
}

// The audio status is written without comparing it to the file. The file gets decimal and the log
// hexadecimal: 0x402 is stored as "1026" and logged as 00000402.
void writeStopSettings(ConfigurationFile& config, const PlovaneState& state) {
    if (state.audioPanelPresent) {
        config.setStringById(kAudioPanelStatusId, 1, std::to_string(state.audioStatus));
        debugMessage("AUDIO_PANEL_STATUS value set to %08lx.\n", static_cast<unsigned long>(state.audioStatus));
    }
    const PlovaneSettings& settings = state.settings;
    writeChangedSetting(config, kAltitudeLimitsId, 1, settings.altitudeMin, settings.altitudeMinRead,
                        "ACF_ALT_MIN_MAX value 1 set to %ld.\n");
    writeChangedSetting(config, kAltitudeLimitsId, 2, settings.altitudeMax, settings.altitudeMaxRead,
                        "ACF_ALT_MIN_MAX value 2 set to %ld.\n");
    writeChangedSetting(config, kBacklightScaleId, 1, settings.backlightScale, settings.backlightScaleRead,
                        "BACKLIGHT_SCALE_FACTOR value set to %ld.\n");
}

}  // namespace axo::plovane
