#pragma once
// Group blanking and lamp tests of the avionics panels: a device that
// supports blanking or testing a group does it itself; a blank switches the
// group's lamps off one by one on every other device that carries them, a
// test lights them when no device tests the group. Also the audio-panel
// lamps.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>
#include <span>

namespace axo {

enum PanelGroup : std::uint8_t {
    kGroupCom1 = 0,
    kGroupCom2 = 1,
    kGroupNav1 = 2,
    kGroupNav2 = 3,
    kGroupDme = 4,
    kGroupAdf = 5,
    kGroupAutopilot = 6,
    kGroupTransponder = 7,
    kGroupAltitudeSelector = 8,
    kGroupAudioPanel = 9,
};

// The digital displays (selector 0) a group shows its numbers on; none for
// the autopilot, the audio panel and ids past them.
std::span<const std::uint16_t> groupDisplays(std::uint8_t group);
// Blanks the group on the devices, its displays' digits too; the pass's own
// form also marks what the group shows for rewriting on the next pass.
void blankPanelGroup(VormelDevices& devices, std::uint8_t group);
void blankGroup(FlightPass& pass, std::uint8_t group);
// The altitude preselector on its bus's power: when the power is off its
// group is blanked once (`dark` remembers that until the power returns)
// and what it showed forgotten, so that its digits come back with the
// power. True while powered; the caller then sends its displays.
bool altitudeSelectorPowered(VormelDevices& devices, AltitudeSelectorOutputs& shown, std::uint8_t& dark, bool powered);
void testGroup(VormelDevices& devices, std::uint8_t group);
inline void testGroup(FlightPass& pass, std::uint8_t group) { testGroup(pass.devices(), group); }
// Every audio-panel lamp off, then the lamps of the set bits on, on both
// selectors, with the volume or the squelch lamp; the marker-beacon lamps 0.
void showAudioPanelLamps(VormelDevices& devices, std::uint32_t bits);
inline void showAudioPanelLamps(FlightPass& pass, std::uint32_t bits) { showAudioPanelLamps(pass.devices(), bits); }
// Every audio-panel lamp off, the volume and squelch lamps too (an
// unpowered or blanked panel); the marker-beacon lamps 0.
void darkenAudioPanelLamps(VormelDevices& devices);
inline void darkenAudioPanelLamps(FlightPass& pass) { darkenAudioPanelLamps(pass.devices()); }

}  // namespace axo
