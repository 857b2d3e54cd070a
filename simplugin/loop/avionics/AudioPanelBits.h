#pragma once
// The audio panel's status word as both plug-ins keep it: one bit per
// function, and the buttons that toggle a bit with its lamp.

#include "hidcore/names/ItemIds.h"

#include <cstdint>

namespace axo::audio {

enum AudioBit : std::uint32_t {
    kMarkerAudio = 0x1, kCom1 = 0x2, kCom2 = 0x4, kNav1 = 0x8, kNav2 = 0x10, kDme = 0x20, kAdf = 0x40,
    kSensHigh = 0x100, kSensLow = 0x200, kCom1Mic = 0x400, kCom2Mic = 0x800, kSplit = 0x1000, kSpeaker = 0x2000,
    kPilot = 0x4000, kCopilot = 0x8000, kCom3 = 0x10000, kCom3Mic = 0x20000, kTel = 0x40000, kPa = 0x80000,
    kAux = 0x100000, kManSq = 0x200000, kPlay = 0x400000, kVolSq = 0x800000,
};

struct BitButton {
    std::uint16_t button;
    std::uint32_t bit;
    std::uint16_t lamp;
};
// Buttons that only toggle their bit and lamp, in the order they are read
// after the telephone and passenger-address buttons.
inline constexpr BitButton kPlainButtons[] = {
    {BUTTON_AUD_AUX, kAux, INDICATOR_AUD_AUX},         {BUTTON_AUD_MAN_SQ, kManSq, INDICATOR_AUD_MAN_SQ},
    {BUTTON_AUD_PLAY, kPlay, INDICATOR_AUD_PLAY},      {BUTTON_AUD_PILOT, kPilot, INDICATOR_AUD_PILOT},
    {BUTTON_AUD_COPILOT, kCopilot, INDICATOR_AUD_COPILOT}, {BUTTON_AUD_SPKR, kSpeaker, INDICATOR_AUD_SPKR},
};

// A radio's transmit and receive buttons, bits and lamps.
struct Radio {
    std::uint16_t micButton, audioButton;
    std::uint32_t micBit, audioBit;
    std::uint16_t micLamp, audioLamp;
};
// In the order their buttons are read.
inline constexpr Radio kRadios[] = {
    {BUTTON_AUD_COM3_MIC, BUTTON_AUD_COM3, kCom3Mic, kCom3, INDICATOR_AUD_COM3_MIC, INDICATOR_AUD_COM3},
    {BUTTON_AUD_COM2_MIC, BUTTON_AUD_COM2, kCom2Mic, kCom2, INDICATOR_AUD_COM2_MIC, INDICATOR_AUD_COM2},
    {BUTTON_AUD_COM1_MIC, BUTTON_AUD_COM1, kCom1Mic, kCom1, INDICATOR_AUD_COM1_MIC, INDICATOR_AUD_COM1},
};

}  // namespace axo::audio
