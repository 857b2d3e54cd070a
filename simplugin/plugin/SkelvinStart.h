#pragma once
// The start of the universal plug-in's hardware link: devices opened and
// given their roles, the electrical model, the cockpit outputs in their
// start state, the remote station, the binding catalogue, the hardware
// settings, the audio panel, the panels lit and the sound folders.

#include <cstdint>

namespace axo {

class ConfigurationFile;
class SkelvinGlobals;

// The most devices the start opens.
inline constexpr int kMaxPluginDevices = 50;

// 1 started, 0 failed (no device, the item model not created, or a
// mandatory binding missing). After a failure no device stays open and no
// remote link stays connected. Configuration may be null.
uint8_t SkelvinStart(SkelvinGlobals& globals, ConfigurationFile* configuration);

// The audio panel's mirror word for a status word.
uint32_t audioMirrorWord(uint32_t status);

}  // namespace axo
