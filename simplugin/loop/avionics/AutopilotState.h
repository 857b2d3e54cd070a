#pragma once
// What the autopilot panel, the yoke's autopilot buttons, the trim rocker
// and the altitude preselector remember between passes; the start values
// are the member initialisers.

#include "simplugin/loop/pass/HeldCommandSource.h"

#include <cstdint>

namespace axo {

struct AutopilotState {
    // The autopilot breaker's power changed on this pass (its power itself
    // is the outputs' autopilot flag the self-test reads).
    std::uint8_t powerChanged = 0;
    std::uint8_t yawDamperOn = 0;
    std::uint8_t cwsActive = 0;
    HeldCommandSource cwsSource;  // the devices of the buttons that began the steering
    std::int32_t cwsPassCounter = 0;
    std::uint8_t apTrimSwitchMemory = 3;  // 3: never moved
    std::int32_t apTrimPassCounter = 0;
    std::uint8_t apTrimCommandRunning = 0;  // the rocker's command begun: 1 nose down, 2 nose up
    HeldCommandSource apTrimSource;          // the devices of the rocker that began it
    std::uint8_t vsHold = 0;
    std::int32_t capturedVs = 0;
    std::uint8_t altDisplayMode = 0;  // 0 altitude, 1 vertical speed, 255 unknown
    std::uint8_t altVsSwitchMemory = 0;
    std::uint8_t preselectorDark = 0;  // blanked without avionics power, until it returns
    // The state word's altitude-armed and vertical-speed bits, taken at the
    // panel step on every pass, powered or not, and toggled by the
    // preselector's buttons.
    std::uint8_t altitudeArmed = 0;
    std::uint8_t vsMode = 0;

    // What a blank of the avionics clears.
    void blank() {
        altDisplayMode = altVsSwitchMemory = 255;
        capturedVs = 0;
        vsHold = 0;
    }
};

}  // namespace axo
