#pragma once
// The radio heads of the avionics stack: COM and NAV tuning, power and
// displays, ADF, DME and transponder.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// The one radio block of the pass, in the head order the pass uses.
PassFlow radios(FlightPass& pass);

void comNavHeads(FlightPass& pass);
void adfHead(FlightPass& pass);
void dmeHead(FlightPass& pass);
void transponderHead(FlightPass& pass);

// A tuning knob's reading: its getter result and its step.
struct Knob {
    int result = kAbsent;
    std::int32_t step = 0;
    bool changed() const { return result == kChanged; }
    bool present() const { return result != kAbsent; }
};
Knob readKnob(FlightPass& pass, std::uint16_t item, std::uint8_t selector = 0);

// The reply lamp's chance per pass: a draw of 0-32767 below this lights it.
inline constexpr int kReplyChance = 2979;

}  // namespace axo
