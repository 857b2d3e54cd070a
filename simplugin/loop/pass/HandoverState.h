#pragma once
// What the start, stop and message routines hand to blocks of the pass
// (lamps, engines, autopilot, audio panel, GPS), kept until those blocks
// take them up.

#include <cstdint>

namespace axo {

struct HandoverState {
    std::uint32_t ignitionLamps = 0xF;  // engine-starting and continuous-ignition lamps lit
    std::uint8_t hourMeterRunning = 0;
    std::uint8_t gpsFailureGroupOn = 1;
    std::uint32_t audioMirrorWord = 0;
    std::uint8_t markerAudio = 0;
    std::uint32_t autopilotArmedModes = 0;  // 0x1 NAV armed, 0x2 approach armed, 0x4 back course
    std::uint8_t apLampHeld = 0;  // the AP lamp lit on engagement, not by the test lamp
    std::uint8_t gyroDriftCleared = 0;
    std::int32_t autopilotTestState = 0;
};

}  // namespace axo
