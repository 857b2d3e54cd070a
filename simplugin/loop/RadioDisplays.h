#pragma once
// The digit displays of the radio heads: which display shows what, with how
// many digits and where the decimal point sits. Each returns the item
// model's result (0 sent).

#include "simplugin/loop/FlightPass.h"

#include <cstdint>

namespace axo {

// Digits a non-negative number needs: 5 above 9999 down to 1 below 10
// (a negative number takes as many as its magnitude).
int digitCount(std::int32_t number);
// What the DME's right display shows: a x 100 + min(b, 99) with the flag,
// else a.
std::int32_t dmeRightValue(std::int32_t a, std::int32_t b, bool combined);

// The second value is sent only after the first one went out.
int showCom1Frequencies(FlightPass& pass, std::int32_t active, std::int32_t standby);
int showCom2Frequencies(FlightPass& pass, std::int32_t active, std::int32_t standby);
// With the course flag the right display shows a 3-digit course.
int showNav1Frequencies(FlightPass& pass, std::int32_t active, std::int32_t second, bool course);
int showNav2Frequencies(FlightPass& pass, std::int32_t active, std::int32_t second, bool course);
// On the ADF's left display, or its 5-digit one on a head without it.
int showAdfFrequency(FlightPass& pass, std::int32_t frequency);
int showAdfRight(FlightPass& pass, std::int32_t number, bool fiveDigits);
int showDmeDistance(FlightPass& pass, std::int32_t tenthsOfMiles);
int showDmeRight(FlightPass& pass, std::int32_t a, std::int32_t b, bool combined);
int showTransponderCode(FlightPass& pass, std::int32_t code);

}  // namespace axo
