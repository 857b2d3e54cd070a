#pragma once
// The pass-to-pass state of the avionics families: navigation and radios,
// the autopilot with its control-wheel steering, the altitude preselector
// and the audio panel. The frame and the yoke buttons use the fields here;
// the avionics blocks add theirs.

#include "simplugin/loop/avionics/OutputsState.h"
#include "simplugin/loop/pass/HeldCommandSource.h"

#include <array>
#include <cstdint>

namespace axo::plovane {

// The first pass switches COM1, NAV1, COM2 and NAV2 on; in this order.
enum RadioUnit : std::uint8_t { kCom1, kNav1, kCom2, kNav2, kRadioUnits };

// The audio modes of NAV1, NAV2 and the ADF before any is chosen.
inline constexpr std::uint8_t kAudioModeUnset = 9;

// A NAV's or the ADF's audio mode with its ident off.
inline constexpr std::uint8_t kIdentOff = kAudioModeUnset;

// Two values on a pair of displays; redrawn in full after a blank.
struct ShownValues {
    std::int32_t first = 0, second = 0;
    std::uint8_t blanked = 1;
};

// COM1 with NAV1, COM2 with NAV2.
struct RadioHeadState {
    std::uint8_t radial = 0;  // the NAV's right display shows the radial
    ShownValues com, nav;
};

struct AdfState {
    std::uint8_t timerShown = 0, bfo = 0;
    std::int32_t lastMode = 2;            // the last mode other than BFO
    std::array<std::uint8_t, 3> lamps{};  // ADF, ANT, BFO as last sent
    std::int32_t shownActive = -1, shownRight = -1;
    std::uint8_t blanked = 1;
};

struct DmeState {
    std::int32_t shownDistance = -1, pendingDistance = -1;  // the distance is drawn a pass after it changed
    std::int32_t shownMode = -1;  // 1 frequency, 0 speed and time; -1 after a blank
    std::int32_t shownSpeed = -1, shownMinutes = -1, shownFrequency = -1;
    std::uint8_t blanked = 1;
    std::uint8_t lastSelector = 0;
    std::int32_t savedFrequency = 0;
};

struct TransponderState {
    std::int32_t shownCode = -1;
    std::int32_t identLamp = -1;
    std::int32_t replyCountdown = 0;
    std::uint8_t replyLamp = 0;
    std::uint8_t blanked = 1;
};

struct MarkerPassState {
    std::array<std::uint8_t, 3> playing{}, lampLit{};  // outer, middle, inner
    std::uint8_t passageMuted = 0;
    std::uint8_t middleDash = 0;
    std::uint8_t muteButtonAbsent = 0;  // no device carries the mute: heard
};

struct AnnunciatorTestState {
    std::uint8_t allHeld = 0, panelHeld = 0;
};

struct RadioState {
    std::array<std::uint8_t, kRadioUnits> switchedOn{};
    std::uint8_t nav1AudioMode = kAudioModeUnset;
    std::uint8_t nav2AudioMode = kAudioModeUnset;
    std::uint8_t adfAudioMode = kAudioModeUnset;
    // The ADF timer gains a second per new whole second while it runs and
    // CB_ADF is powered.
    std::uint8_t adfTimerRunning = 0;
    std::int32_t adfTimerSeconds = 0;
    // The RMI needles' ADF choice: [needle][side], needle 0 left, side 0 pilot.
    std::array<std::array<std::uint8_t, 2>, 2> rmiUsesAdf{};
    std::array<RadioHeadState, 2> heads{};
    // The NAV ident datarefs as last written, to see an outside program's change.
    std::int32_t nav1IdentPublished = 0, nav2IdentPublished = 0;
    AdfState adf;
    DmeState dme;
    TransponderState transponder;
    // The transponder was blanked while off and has shown nothing since: an
    // off transponder is blanked again only on a refresh pass.
    std::uint8_t transponderDark = 0;
};

struct AutopilotState {
    // "sim/cockpit/autopilot/autopilot_mode" as read this pass: 0 off,
    // 1 flight director, 2 servos.
    std::int32_t autopilotMode = 0;
    // Control-wheel steering held, and passes since it last began or ended.
    std::uint8_t cwsActive = 0;
    std::int32_t cwsPassCount = 0;
    HeldCommandSource cwsSource;  // the devices of the buttons that began it
    // The modes the loop holds, re-commanded by a disconnect to clear them.
    std::uint8_t navArmed = 0;
    std::uint8_t approachArmed = 0;
    std::uint8_t altitudeHoldActive = 0;
    std::uint8_t altitudeArmed = 0;
    // The panel: bit 0 NAV, bit 1 approach, bit 2 back course armed or coupled.
    std::int32_t lateralArm = 0;
    std::uint8_t yawDamperOn = 0;
    std::int32_t testState = 1;  // the self-test: 1 idle, 7 finished
    std::int32_t passCounter = 0;  // flashing lamps use it modulo 5
    std::int32_t lastMode = -1;    // the mode the AP and FD lamps show; -1 none yet
    std::int8_t apLampSent = -1;   // the AP lamp as last sent: 0 off, 1 on, -1 none yet
    std::uint8_t wasPowered = 0;
    std::array<std::uint8_t, 8> lamps{};  // ALT HDG GS NAV APR BC YD TRIM as last sent
    // The lit ALT, HDG, NAV and APR lamps with the preselector's ARM and VS
    // lamps, which the disconnect rules count.
    std::int32_t modeLampCount = 0;
    // The shared alerter's and self-test's state and the mode-lamp count.
    OutputsState outputs;
};

struct AltitudeSelectorState {
    // The preselected altitude and vertical speed shown, rounded to the
    // nearest 100 by the first pass.
    std::int32_t shownAltitude = 0;
    std::int32_t shownVerticalSpeed = 0;
    std::uint8_t altVs = 0;  // SWITCH_ALT_PRESELECT_ALT_VS: 1 vertical speed shown
    std::int32_t heldVerticalSpeed = 0;  // remembered when the trim switch was released
    std::uint8_t apTrimSwitch = 0;
    HeldCommandSource apTrimSource;  // the devices of the rocker whose command runs
    std::int32_t apTrimIdlePasses = 100;
    std::uint8_t trimMoved = 0;
    std::uint8_t verticalSpeedFlag = 0;
    std::uint8_t redraw = 1;
    std::uint8_t dark = 0;  // blanked without avionics power, until it returns
};

struct AudioPanelState {
    std::int32_t navSelection = kIdentOff;  // 0 NAV1, 1 NAV2, 2 ADF, 9 none
    std::int32_t publishedSelection = -1;
    std::uint8_t displayBackup = 0;
    AnnunciatorTestState test;
    MarkerPassState markers;
    // The marker lamps were last sent 0 and no lamp test has lit them since:
    // without avionics power they are sent 0 again only on a refresh pass.
    std::uint8_t markerLampsDark = 0;
};

}  // namespace axo::plovane
