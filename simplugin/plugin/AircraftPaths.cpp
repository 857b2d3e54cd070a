/*
 * Cuts and checks plain strings and numbers without touching the file system, so a returned path
 * need not exist.
 */
#include "simplugin/plugin/AircraftPaths.h"

#include <cctype>

namespace axo {

std::string aircraftFolder(std::string_view aircraftPath) {
    const size_t cut = aircraftPath.find_last_of("/\\");
    // The no-slash case is tested first because npos + 1 wraps to 0, which would give an empty
    // folder.
    return std::string(cut == std::string_view::npos ? aircraftPath : aircraftPath.substr(0, cut + 1));
}

std::optional<std::string> systemsFilePath(std::string_view aircraftPath) {
    constexpr size_t kExtension = 4;  // the dot and three letters
    // Also keeps the subtraction below from wrapping on shorter paths.
    if (aircraftPath.size() <= kExtension) return std::nullopt;
    const std::string_view extension = aircraftPath.substr(aircraftPath.size() - kExtension);
    if (extension[0] != '.') return std::nullopt;
    // The cast matters: isalpha is undefined for negative char values, such as non-ASCII bytes.
    for (char c : extension.substr(1))
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    return std::string(aircraftPath.substr(0, aircraftPath.size() - kExtension)) + "_AXOSystems.xml";
}

int32_t normalisedSimulatorVersion(int32_t version) { return version < 9000 ? version * 10 : version; }

bool stationAddressFits(std::string_view address) { return address.size() <= kMaxStationAddress; }

bool stationPortFits(int port) { return port >= 1 && port <= 65535; }

}  // namespace axo
