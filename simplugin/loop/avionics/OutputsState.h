#pragma once
// What the display, lamp and alert outputs remember between calls; the
// start values are the member initialisers.

#include <cstdint>

namespace axo {

struct AltitudeSelectorOutputs {
    std::int32_t lastAltitude = 0;
    std::int32_t lastVerticalSpeed = 0;
    std::uint8_t lastMode = 255;
    std::uint8_t vsLamp = 0, alertLamp = 0, armLamp = 0, captureLamp = 0, upArrow = 0, downArrow = 0;
    std::uint8_t lastFeetPerMinute = 0;  // the last value sent to INDICATOR_ALT_FT_PER_MIN
};

struct AltitudeAlerter {
    std::int32_t alertCounter = -1;  // 0 idle, 1-28 capture alert, -1 outside the window
    std::uint8_t captureLatched = 0;
    std::uint8_t captureLampLock = 1;  // cleared for good when the armed lamp first lights
};

struct AutopilotTest {
    std::int32_t tick = 0;
    std::int32_t flashCount = 0;
    std::uint8_t flashOn = 0, trimSeen = 0, toneArmed = 0, testStarted = 0, trimLampOn = 0, apLampOn = 0;
};

// The autopilot state the pass keeps for the disconnect and the test's end.
struct AutopilotFlags {
    std::uint8_t altitudeHoldActive = 0;
    // The on-flags of the mode lamps.
    std::uint8_t flightDirectorLamp = 0, altitudeMode = 0, headingMode = 0, glideSlopeMode = 0, navMode = 0, approachMode = 0,
                 backCourseMode = 0, yawDamperMode = 0;
    std::int32_t autopilotMode = -1;  // the mode memory: 0 off, 1 flight director, 2 on; -1 unknown
    std::uint8_t flightDirectorPresent = 1;
    std::uint8_t powered = 0;  // the autopilot's power, set by the pass
};

// The lamp flags back to dark, as a blank leaves the lamps.
inline void clearAutopilotLampFlags(AutopilotFlags& flags) {
    flags.flightDirectorLamp = flags.altitudeMode = flags.headingMode = flags.glideSlopeMode = flags.navMode = 0;
    flags.approachMode = flags.backCourseMode = flags.yawDamperMode = 0;
}

struct OutputsState {
    // The lit ALT, HDG, NAV and APR lamps and the preselector's ARM and VS
    // lamps, counted from their flags so that no blank or test can leave
    // the count apart from the lamps.
    std::int32_t modeLampCount() const {
        return autopilot.altitudeMode + autopilot.headingMode + autopilot.navMode + autopilot.approachMode +
               altitudeSelector.armLamp + altitudeSelector.vsLamp;
    }
    std::int32_t autopilotTestWord = -1;  // the self-test's state word
    AltitudeSelectorOutputs altitudeSelector;
    AltitudeAlerter alerter;
    AutopilotTest autopilotTest;
    AutopilotFlags autopilot;
};

}  // namespace axo
