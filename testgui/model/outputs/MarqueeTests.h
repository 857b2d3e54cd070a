#pragma once
// Marquee patterns that walk every digit, the minus segment and every
// decimal point of a five-, four- or three-digit display, one frame per
// step. They hold the calling thread for the whole run.

#include <cstdint>
#include <vector>

#include "testgui/model/library/VormelApi.h"
#include "testgui/model/outputs/OutputState.h"

namespace axo::testgui {

// One step of a marquee: the text shown and its decimal point.
struct MarqueeFrame {
    const char* text;
    int point;
    bool operator==(const MarqueeFrame&) const = default;
};

// The steps of the marquee of a five-, four- or three-digit display (any
// other count gives none), as the routines below show them one per step,
// for callers that pace the steps themselves.
std::vector<MarqueeFrame> marqueeFrames(int digits, std::uint8_t withPoints);

void runMarqueeTest5(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);
void runMarqueeTest4(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);
void runMarqueeTest3(VormelApi& library, std::uint8_t displayId, std::uint8_t withPoints, int stepMs,
                     const Pause& pause = sleepPause);

}  // namespace axo::testgui
