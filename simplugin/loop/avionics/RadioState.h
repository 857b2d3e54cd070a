#pragma once
// What the radio blocks remember between passes; the start values are the
// member initialisers.

#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <array>
#include <cstdint>

namespace axo {

// Two values on a head's displays; rewritten when either differs or the
// head was blanked.
struct ShownPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::uint8_t blanked = 1;
};

// One COM/NAV head: COM1 with NAV1 (pilot), COM2 with NAV2.
struct RadioHead {
    std::uint8_t powerOn = 1;  // the COM power button's toggle
    std::uint8_t radialMode = 0;
    std::int32_t radial = 1000;  // the radial last shown
    ShownPair com;
    ShownPair nav;
};

struct AdfState {
    std::uint8_t timerMode = 0;  // the right display shows the flight timer
    std::int32_t timerCount = 0;
    std::uint8_t timerRunning = 1;
    std::int32_t lastSecond = 0;
    std::uint8_t bfo = 0;
    std::int32_t mode = 0;       // the last non-BFO mode: 1 antenna, 2 ADF
    std::int32_t shownMode = 0;  // the power mode whose lamp is lit, 0 none
    ShownPair shown;
};

struct DmeState {
    std::int32_t shownMode = -1;
    std::int32_t pendingDistance = -1;  // shown one pass after it changed
    std::int32_t savedFrequency = 0;
    std::uint8_t saved = 0;
    std::uint8_t savedMode1 = 0, savedMode2 = 0;
    std::uint8_t lastSelector = 0;
    ShownPair shown;
};

struct TransponderState {
    std::int32_t shownCode = -1;
    std::uint8_t identLamp = 0;
    std::int32_t replyHold = 0;  // passes the reply lamp stays as it is
    std::uint8_t blanked = 1;
};

struct RadioState {
    RadioSpacing spacing;
    std::array<RadioHead, 2> heads;
    AdfState adf;
    DmeState dme;
    TransponderState transponder;
};

// Marks a blanked group's displays for rewriting (groups 0-5 and 7).
void forgetRadioDisplay(RadioState& radios, std::uint8_t group);

}  // namespace axo
