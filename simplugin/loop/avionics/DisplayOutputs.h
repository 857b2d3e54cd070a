#pragma once
// Numbers on the 7-segment displays of the avionics, and the banks of
// buttons and encoders that exist once per selector, copied into the
// plug-in's array datarefs. A display send's result 0 means success. Each
// works on the devices alone, so both plug-ins' passes share them; the
// FlightPass forms are the universal pass's.

#include "hidcore/model/VormelDevices.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

class SimDataIntArray;

// Digits needed: 5 above 9999, 4 from 1000, 3 from 100, 2 from 10, else 1
// (also for a negative number).
int digitCount(std::int32_t number);

int showAdfFrequency(VormelDevices& devices, std::int32_t number);
int showAdfRight(VormelDevices& devices, std::int32_t number, bool fiveDigits);
// The second value is sent only when the first send succeeded.
int showCom1Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second);
int showCom2Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second);
int showNav1Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second, bool course);
int showNav2Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second, bool course);
int showDmeDistance(VormelDevices& devices, std::int32_t number);
int showDmeRight(VormelDevices& devices, std::int32_t a, std::int32_t b, bool combined);
int showTransponderCode(VormelDevices& devices, std::int32_t code);
// Mode 0 shows the altitude on the combined display, 1 the vertical speed;
// only what changed since `shown` is sent. The result of the last send (0
// when none).
int showAltitudeSelectorDisplays(VormelDevices& devices, AltitudeSelectorOutputs& shown, std::int32_t altitude,
                                 std::int32_t verticalSpeed, std::uint8_t mode);

inline constexpr int kSwitchBankSelectors = 20;
void readSwitchBankToArray(VormelDevices& devices, std::uint16_t item, SimDataIntArray& array);
void applyEncoderBankToArray(VormelDevices& devices, std::uint16_t item, SimDataIntArray& array, int count, int modulo,
                             int base);

inline int showAdfFrequency(FlightPass& pass, std::int32_t number) { return showAdfFrequency(pass.devices(), number); }
inline int showAdfRight(FlightPass& pass, std::int32_t number, bool fiveDigits) {
    return showAdfRight(pass.devices(), number, fiveDigits);
}
inline int showCom1Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second) {
    return showCom1Frequencies(pass.devices(), first, second);
}
inline int showCom2Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second) {
    return showCom2Frequencies(pass.devices(), first, second);
}
inline int showNav1Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second, bool course) {
    return showNav1Frequencies(pass.devices(), first, second, course);
}
inline int showNav2Frequencies(FlightPass& pass, std::int32_t first, std::int32_t second, bool course) {
    return showNav2Frequencies(pass.devices(), first, second, course);
}
inline int showDmeDistance(FlightPass& pass, std::int32_t number) { return showDmeDistance(pass.devices(), number); }
inline int showDmeRight(FlightPass& pass, std::int32_t a, std::int32_t b, bool combined) {
    return showDmeRight(pass.devices(), a, b, combined);
}
inline int showTransponderCode(FlightPass& pass, std::int32_t code) { return showTransponderCode(pass.devices(), code); }
inline int showAltitudeSelectorDisplays(FlightPass& pass, std::int32_t altitude, std::int32_t verticalSpeed,
                                        std::uint8_t mode) {
    return showAltitudeSelectorDisplays(pass.devices(), pass.state.outputs.altitudeSelector, altitude, verticalSpeed,
                                        mode);
}
inline void readSwitchBankToArray(FlightPass& pass, std::uint16_t item, SimDataIntArray& array) {
    readSwitchBankToArray(pass.devices(), item, array);
}
inline void applyEncoderBankToArray(FlightPass& pass, std::uint16_t item, SimDataIntArray& array, int count,
                                    int modulo, int base) {
    applyEncoderBankToArray(pass.devices(), item, array, count, modulo, base);
}
// One entry of an encoder bank with modulo above 0.
std::int32_t wrapEncoderValue(std::int32_t current, std::int32_t delta, int modulo, int base);

}  // namespace axo
