#pragma once
// The stored backlight levels, the power, avionics, simulator-power and
// hot-bus lamp groups with their captions, and the clock actuator.

#include <cstdint>

#include "testgui/model/outputs/OutputState.h"

namespace axo::testgui {

int getBacklightGroup(const OutputState& state);  // 0 to 13
int getBacklightLevel(const OutputState& state);
void setBacklightLevel(OutputState& state, std::uint8_t level);

// The four captions (lit on yellow, unlit on off-grey), then the level of
// the selected backlight group as text and slider.
void refreshPowerCaptions(OutputContext& context);

// Each group is its illuminator, sent on selectors 0 and 1.
void sendPowerLights(OutputContext& context);
void sendAvionicsLights(OutputContext& context);
void sendSimPowerLights(OutputContext& context);
void sendHotBusLights(OutputContext& context);
// Flip the flag, send, return the new flag (no repaint).
int togglePower(OutputContext& context);
int toggleAvionics(OutputContext& context);
int toggleSimPower(OutputContext& context);
int toggleHotBus(OutputContext& context);

void showClockCaption(OutputContext& context);
int toggleClockPower(OutputContext& context);

}  // namespace axo::testgui
