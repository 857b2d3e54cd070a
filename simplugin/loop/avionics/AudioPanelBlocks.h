#pragma once
// The audio panel: its buttons (on the hardware or through the published
// commands), lamps and status word, the lamp tests of the avionics stack,
// and the marker-beacon lamps and sounds.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// A button on either selector; items 176-191 can also be pressed through
// their published command. Other items are logged once each.
int readAudioPanelButton(FlightPass& pass, std::uint16_t item, std::uint8_t& presses);

PassFlow lampTests(FlightPass& pass);  // ends the pass while a test is held
PassFlow audioPanel(FlightPass& pass);
PassFlow markerBeacons(FlightPass& pass);

// The marker sounds, by marker and by whether they are heard.
const char* markerSound(Marker marker, bool dash, bool audible);

}  // namespace axo
