#pragma once
// The remote station's address as the configuration gives it: the link
// takes a dotted IPv4 address of at most 27 characters, nothing else.

#include <string_view>

namespace axo::plovane {

bool acceptableStationAddress(std::string_view address);

}  // namespace axo::plovane
