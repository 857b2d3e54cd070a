#pragma once
// The end of the universal plug-in's hardware link, and its handling of the
// simulator's plane-, airport- and scenery-loaded messages.

namespace axo {

class ConfigurationFile;
class SkelvinGlobals;

// Disconnects the station, writes the settings the flight loop may have
// changed (the file is saved by the entry points), darkens the panels,
// clears every breaker and closes the devices. Configuration may be null.
void SkelvinStop(SkelvinGlobals& globals, ConfigurationFile* configuration);

// 102 with the user aircraft's path (or null), 103, 104.
void SkelvinReceiveMessage(SkelvinGlobals& globals, int message, const char* aircraftPath);

// The breaker items of selector 0 that stop and the airport message clear.
inline constexpr int kClearedBreakers = 183;

}  // namespace axo
