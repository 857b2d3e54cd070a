#pragma once
// The texts the plane-loaded handling forms from the simulator's aircraft
// path, and the start's checks of texts from the simulator and the
// configuration.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace axo {

// The longest aircraft path whose folder the sound players are pointed at.
inline constexpr size_t kMaxAircraftFolderPath = 260;
// The longest station address the remote link takes from the configuration.
inline constexpr size_t kMaxStationAddress = 27;

// The folder of an aircraft path, cut after its last "/" or "\" (the
// simulator uses "/" on Linux); the whole path when it has neither.
std::string aircraftFolder(std::string_view aircraftPath);

// The aircraft's systems file: the path with its extension replaced by
// "_AXOSystems.xml". Only a path ending in a dot and three letters has one.
std::optional<std::string> systemsFilePath(std::string_view aircraftPath);

// A simulator version below 9000 counts in tenths (860 is 8600).
int32_t normalisedSimulatorVersion(int32_t version);

// A station address the link can take: at most kMaxStationAddress characters.
bool stationAddressFits(std::string_view address);

// A station port the link can take as 16 bits without naming another port:
// 1 to 65535.
bool stationPortFits(int port);

}  // namespace axo
