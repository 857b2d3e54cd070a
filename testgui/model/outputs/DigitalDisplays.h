#pragma once
// The avionics stack's numeric displays: each routine sends one or two
// digital-display commands on selector 0 and returns the library's result.

#include <cstdint>

#include "testgui/model/library/VormelApi.h"

namespace axo::testgui {

// 1 to 5 digits for 0 and up (5 also above 99999); a negative value comes
// back as itself, for which the library shows no digit.
int countDigits(int value);

// The second display is sent only when the first returned 0.
int guiShowCom1Frequencies(VormelApi& library, int left, int right);
int guiShowCom2Frequencies(VormelApi& library, int left, int right);
// Right first; a short right value has 3 digits and no decimal point.
int guiShowNav1Frequencies(VormelApi& library, int left, int right, std::uint8_t shortRight);
int guiShowNav2Frequencies(VormelApi& library, int left, int right, std::uint8_t shortRight);

int showDisplayNumber(VormelApi& library, int value, std::uint8_t displayId);
int showAdfRight(VormelApi& library, int value, std::uint8_t fixed);
int showDmeLeft(VormelApi& library, int value);
int showDmeRight(VormelApi& library, int first, int second, std::uint8_t combined);
int showTransponderCode(VormelApi& library, int code);
// The absolute value to displays 14, 16 and 17 for mask bits 0, 1 and 2;
// the result of the last display sent (0 when none).
int showAltitudeVs(VormelApi& library, int value, int displayMask);

}  // namespace axo::testgui
