#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "hidcore/device/HidRecords.h"

namespace axo::testing {

// A record as a device sends it: the listed bytes from offset 0, the rest 0.
inline InputRecord recordOfBytes(std::initializer_list<int> bytes) {
    InputRecord r;
    std::size_t at = 0;
    for (int byte : bytes) r.bytes.at(at++) = static_cast<std::uint8_t>(byte);
    return r;
}

}  // namespace axo::testing
