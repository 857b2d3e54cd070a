#pragma once

#include <cstdint>

namespace axo::testing {

// The product ids of the panels the plug-in's tests plug in.
inline constexpr std::uint16_t kPiston = 0xD000, kTurboMaster = 0xD001;
inline constexpr std::uint16_t kMainAvionics = 0xC200, kSecondBoard = 0xC201;

}  // namespace axo::testing
