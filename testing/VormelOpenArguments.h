#pragma once

#include "hidlib/Vormel.h"

namespace axo::testing {

// OpenVormel's arguments as the library's tests write them: standalone or
// shared, and the level.
inline constexpr int kStandalone = 1, kShared = 0;
inline constexpr int kRaw = VORMEL_LEVEL_RAW, kText = VORMEL_LEVEL_TEXT, kItems = VORMEL_LEVEL_DEVICES;
inline constexpr int kDevices = VORMEL_LEVEL_DEVICES;

}  // namespace axo::testing
