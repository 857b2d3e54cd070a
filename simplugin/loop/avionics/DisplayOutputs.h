#pragma once
// Numbers on the 7-segment displays of the avionics, and the banks of
// buttons and encoders that exist once per selector, copied into the
// plug-in's array datarefs. A display send's result 0 means success.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

class SimDataIntArray;

// Digits needed: 5 above 9999, 4 from 1000, 3 from 100, 2 from 10, else 1
// (also for a negative number).
int digitCount(std::int32_t number);

int showAdfFrequency(FlightPass& pass, std::int32_t number);
int showAdfRight(FlightPass& pass, std::int32_t number, bool fiveDigits);
// The second value is sent only when the first send succeeded.
int showCom1Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second);
int showCom2Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second);
int showNav1Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second, bool course);
int showNav2Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second, bool course);
int showDmeDistance(FlightPass& pass, std::int32_t number);
int showDmeRight(FlightPass& pass, std::int32_t a, std::int32_t b, bool combined);
int showTransponderCode(FlightPass& pass, std::int32_t code);
// Mode 0 shows the altitude on the combined display, 1 the vertical speed;
// only what changed is sent. The result of the last send (0 when none).
int showAltitudeSelectorDisplays(FlightPass& pass, std::int32_t altitude, std::int32_t verticalSpeed,
                                 std::uint8_t mode);

inline constexpr int kSwitchBankSelectors = 20;
void readSwitchBankToArray(FlightPass& pass, std::uint16_t item, SimDataIntArray& array);
void applyEncoderBankToArray(FlightPass& pass, std::uint16_t item, SimDataIntArray& array, int count, int modulo,
                             int base);
// One entry of an encoder bank with modulo above 0.
std::int32_t wrapEncoderValue(std::int32_t current, std::int32_t delta, int modulo, int base);

}  // namespace axo
