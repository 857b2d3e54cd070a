#pragma once
// The on/off bytes that the single-aircraft panel pages share program-wide
// (0 at start, 1 lit or switched on): each belongs to the panel it drives,
// whichever of its pages is clicked. The main dialog owns them with the
// other page state.

#include <array>
#include <cstdint>

namespace axo::testgui {

struct PanelFlags {
    // King Air copilot-left and fuel-control pages.
    std::uint8_t propSyncLampOn = 0;
    std::uint8_t standbyBatteryLampOn = 0;
    // King Air pilot-right page (and the twin-turboprop lights page's gear lock).
    std::uint8_t gearLockOn = 0;
    std::uint8_t noseGearLampOn = 0;
    std::uint8_t leftGearLampOn = 0;
    std::uint8_t rightGearLampOn = 0;
    // The stand-alone Hobbs page and the Kodiak oxygen page, each its own.
    std::uint8_t hobbsOn = 0;
    std::uint8_t kodiakHobbsOn = 0;
    std::uint8_t kodiakEltOn = 0;
    std::uint8_t kodiakOxygenOn = 0;
    // 737 pages: the speedbrake armed, do-not-arm and extended, auto-brake
    // disarm and anti-skid lamps, and the stick shaker.
    std::array<std::uint8_t, 5> b737Indicators{};
    std::uint8_t stickShakerOn = 0;
};

}  // namespace axo::testgui
