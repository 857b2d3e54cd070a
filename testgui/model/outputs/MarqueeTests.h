#pragma once
// Marquee patterns that walk every digit, the minus segment and every
// decimal point of a five-, four- or three-digit display, one frame per
// step. They hold the calling thread for the whole run.

#include <cstdint>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/outputs/OutputState.h"

namespace axo::testgui {

void runMarqueeTest5(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);
void runMarqueeTest4(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);
void runMarqueeTest3(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);

}  // namespace axo::testgui
