/*
 * Accepts an address that fits the link and that inet_pton parses as IPv4; host names fail without
 * a lookup.
 */
#include "aircraftprofile/start/StationAddress.h"

#include "simplugin/plugin/AircraftPaths.h"

#include <arpa/inet.h>
#include <string>

namespace axo::plovane {

bool acceptableStationAddress(std::string_view address) {
    if (!stationAddressFits(address)) return false;
    in_addr parsed{};
    return inet_pton(AF_INET, std::string(address).c_str(), &parsed) == 1;
}

}  // namespace axo::plovane
