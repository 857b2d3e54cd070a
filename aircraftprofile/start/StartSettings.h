#pragma once
// The settings Plovane's start reads and its stop writes back, and the
// audio panel's start state.

#include "aircraftprofile/start/PlovaneState.h"

#include <cstdint>
#include <optional>

namespace axo {
class ConfigurationFile;
}

namespace axo::plovane {

// Setting ids.
inline constexpr int kAudioPanelStatusId = 3000;
inline constexpr int kAltitudeLimitsId = 5000;
inline constexpr int kBacklightScaleId = 6000;

// Reads the settings with their log lines; a missing control check is
// written back as "false".
void readStartSettings(ConfigurationFile& config, PlovaneSettings& settings);

// The saved audio status (id 3000), logged when present.
std::optional<std::uint32_t> readSavedAudioStatus(ConfigurationFile& config);

// The audio status the start begins with: from the saved one (a receiver
// gets its matching transmitter, one of HI/LO set), or COM1 and COM1 MIC.
std::uint32_t startAudioStatus(std::optional<std::uint32_t> saved);
// The receivers to remember: those whose transmitter is selected cleared.
std::uint32_t audioMemoryFor(std::uint32_t status);

// The stop's write-back of ids 3000 (while the audio panel is present),
// 5000 and 6000, with their log lines.
void writeStopSettings(ConfigurationFile& config, const PlovaneState& state);

}  // namespace axo::plovane
