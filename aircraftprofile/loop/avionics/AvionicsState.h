#pragma once
// The pass-to-pass state of the avionics families: navigation and radios,
// the autopilot with its control-wheel steering, the altitude preselector
// and the audio panel. The frame and the yoke buttons use the fields here;
// the avionics blocks add theirs.

#include <array>
#include <cstdint>

namespace axo::plovane {

// The first pass switches COM1, NAV1, COM2 and NAV2 on; in this order.
enum RadioUnit : std::uint8_t { kCom1, kNav1, kCom2, kNav2, kRadioUnits };

// The audio modes of NAV1, NAV2 and the ADF before any is chosen.
inline constexpr std::uint8_t kAudioModeUnset = 9;

struct RadioState {
    std::array<std::uint8_t, kRadioUnits> switchedOn{};
    std::uint8_t nav1AudioMode = kAudioModeUnset;
    std::uint8_t nav2AudioMode = kAudioModeUnset;
    std::uint8_t adfAudioMode = kAudioModeUnset;
    // The ADF timer gains a second per new whole second while it runs and
    // CB_ADF is powered.
    std::uint8_t adfTimerRunning = 0;
    std::int32_t adfTimerSeconds = 0;
};

struct AutopilotState {
    // "sim/cockpit/autopilot/autopilot_mode" as read this pass: 0 off,
    // 1 flight director, 2 servos.
    std::int32_t autopilotMode = 0;
    // Control-wheel steering held, and passes since it last began or ended.
    std::uint8_t cwsActive = 0;
    std::int32_t cwsPassCount = 0;
    // The modes the loop holds, re-commanded by a disconnect to clear them.
    std::uint8_t navArmed = 0;
    std::uint8_t approachArmed = 0;
    std::uint8_t altitudeHoldActive = 0;
    std::uint8_t altitudeArmed = 0;
};

struct AltitudeSelectorState {
    // The preselected altitude and vertical speed shown, rounded to the
    // nearest 100 by the first pass.
    std::int32_t shownAltitude = 0;
    std::int32_t shownVerticalSpeed = 0;
};

struct AudioPanelState {};

}  // namespace axo::plovane
