/*
 * Turns the pass's numbers into display commands and the panels' switch and encoder reports into
 * simulator arrays. The show functions pick the display, the digit count and the decimal point,
 * and hand back the devices' result, 0 meaning that the command was taken. The altitude selector
 * alone compares with what it showed last and sends just the changes. The two bank functions go
 * the other way: they gather one report per selector and write the array only if something
 * changed.
 */
#include "simplugin/loop/avionics/DisplayOutputs.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/binding/SimData.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <limits>
#include <cstdlib>

namespace axo {

namespace {

constexpr int kNoDecimalPoint = -1;
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

int show(VormelDevices& devices, std::uint16_t display, std::int32_t number, int digits, int decimal) {
    return devices.encodeDigitalDisplay(0, 0, display, number, digits, decimal, 0);
}

// The right display is sent only once the left was taken, so a refused left comes back as the
// result and leaves the right one untouched.
int showPair(VormelDevices& devices, std::uint16_t left, std::uint16_t right, std::int32_t first, std::int32_t second) {
    const int result = show(devices, left, first, 5, 2);
    return result == 0 ? show(devices, right, second, 5, 2) : result;
}

// Starts with the right display, the reverse of showPair, and leaves the left one unsent if the
// right was refused. A course takes three digits without a point in place of the standby figure.
int showNavPair(VormelDevices& devices, std::uint16_t left, std::uint16_t right, std::int32_t first, std::int32_t second,
                bool course) {
    const int result = course ? show(devices, right, second, 3, kNoDecimalPoint) : show(devices, right, second, 5, 2);
    return result == 0 ? show(devices, left, first, 5, 2) : result;
}

// Zero is shown with three digits, where digitCount alone would give one.
int selectorDigits(std::int32_t value) { return value == 0 ? 3 : digitCount(value); }

}  // namespace

// The result stays between 1 and 5: anything above 9999 gives 5, and zero and negative numbers
// give 1.
int digitCount(std::int32_t number) {
    if (number > 9999) return 5;
    if (number >= 1000) return 4;
    if (number >= 100) return 3;
    if (number >= 10) return 2;
    return 1;
}

int showAdfFrequency(VormelDevices& devices, std::int32_t number) {
    const std::uint16_t display = devices.isDigitalDisplaySupported(0, DIGITAL_DISPLAY_ADF_LEFT)
                                      ? DIGITAL_DISPLAY_ADF_LEFT
                                      : DIGITAL_DISPLAY_ADF_LEFT_5;
    return show(devices, display, number, digitCount(number), kNoDecimalPoint);
}

int showAdfRight(VormelDevices& devices, std::int32_t number, bool fiveDigits) {
    return show(devices, DIGITAL_DISPLAY_ADF_RIGHT, number, fiveDigits ? 5 : digitCount(number), kNoDecimalPoint);
}

int showCom1Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second) {
    return showPair(devices, DIGITAL_DISPLAY_COM1_LEFT, DIGITAL_DISPLAY_COM1_RIGHT, first, second);
}
int showCom2Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second) {
    return showPair(devices, DIGITAL_DISPLAY_COM2_LEFT, DIGITAL_DISPLAY_COM2_RIGHT, first, second);
}
int showNav1Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second, bool course) {
    return showNavPair(devices, DIGITAL_DISPLAY_NAV1_LEFT, DIGITAL_DISPLAY_NAV1_RIGHT, first, second, course);
}
int showNav2Frequencies(VormelDevices& devices, std::int32_t first, std::int32_t second, bool course) {
    return showNavPair(devices, DIGITAL_DISPLAY_NAV2_LEFT, DIGITAL_DISPLAY_NAV2_RIGHT, first, second, course);
}

int showDmeDistance(VormelDevices& devices, std::int32_t number) { return show(devices, DIGITAL_DISPLAY_DME_LEFT, number, 3, 1); }

int showDmeRight(VormelDevices& devices, std::int32_t a, std::int32_t b, bool combined) {
    // Both parts share one number: a = 123 and b = 45 give 12345. The cap of 99 keeps b from
    // carrying into a, so a = 5 and b = 120 give 599 and not 620.
    return show(devices, DIGITAL_DISPLAY_DME_RIGHT, combined ? a * 100 + std::min(b, 99) : a, 5, 2);
}

int showTransponderCode(VormelDevices& devices, std::int32_t code) {
    return show(devices, DIGITAL_DISPLAY_TRANSPONDER, code, 4, kNoDecimalPoint);
}

int showAltitudeSelectorDisplays(VormelDevices& devices, AltitudeSelectorOutputs& shown, std::int32_t altitude,
                                 std::int32_t verticalSpeed, std::uint8_t mode) {
    // Signs are dropped before the comparison, so going from 500 to -500 counts as no change and
    // sends nothing.
    altitude = std::abs(altitude);
    verticalSpeed = std::abs(verticalSpeed);
    const bool altitudeChanged = altitude != shown.lastAltitude;
    const bool speedChanged = verticalSpeed != shown.lastVerticalSpeed;
    int result = 0;
    if (altitudeChanged) result = show(devices, DIGITAL_DISPLAY_ALT, altitude, selectorDigits(altitude), kNoDecimalPoint);
    if (speedChanged)
        result = show(devices, DIGITAL_DISPLAY_VS, verticalSpeed, selectorDigits(verticalSpeed), kNoDecimalPoint);
    // The shared display is also sent when the mode has just changed. Switching from 0 to 1 with
    // an unchanged speed of 700 skips the VS display but puts 700 here. A mode other than 0 or 1
    // leaves it alone.
    if (mode == 0 && (altitudeChanged || shown.lastMode != 0))
        result = show(devices, DIGITAL_DISPLAY_ALT_VS_COMBO, altitude, selectorDigits(altitude), kNoDecimalPoint);
    if (mode == 1 && (speedChanged || shown.lastMode != 1))
        result = show(devices, DIGITAL_DISPLAY_ALT_VS_COMBO, verticalSpeed, selectorDigits(verticalSpeed), kNoDecimalPoint);
    shown.lastAltitude = altitude;
    shown.lastVerticalSpeed = verticalSpeed;
    shown.lastMode = mode;
    return result;
}

void readSwitchBankToArray(VormelDevices& devices, std::uint16_t item, SimDataIntArray& array) {
    std::int32_t entries[kSwitchBankSelectors] = {};
    bool any = false;
    for (std::uint8_t selector = 0; selector < kSwitchBankSelectors; ++selector) {
        std::uint8_t position = 0;
        if (devices.getDigitalControlAsASwitch(selector, item, position) != kChanged) continue;
        entries[selector] = position;
        any = true;
    }
    if (any) array.setIntArray(entries, kSwitchBankSelectors);
}

std::int32_t wrapEncoderValue(std::int32_t current, std::int32_t delta, int modulo, int base) {
    // Needs a modulo above 0. The sum is taken in 64 bits so that it cannot overflow, and since %
    // keeps the sign, a negative rest gets modulo added. With modulo 360 and base 1, 360 plus 1
    // gives 1, and 1 minus 1 gives 360.
    const std::int64_t offset = (static_cast<std::int64_t>(current) + delta - base) % modulo;
    return base + static_cast<std::int32_t>(offset < 0 ? offset + modulo : offset);
}

void applyEncoderBankToArray(VormelDevices& devices, std::uint16_t item, SimDataIntArray& array, int count, int modulo,
                             int base) {
    // The local arrays hold kArraySize entries, so a larger count would run past them. A negative
    // one becomes 0 and nothing is written.
    count = std::clamp(count, 0, SimData::kArraySize);
    std::int32_t deltas[SimData::kArraySize] = {};
    bool moved[SimData::kArraySize] = {};
    bool any = false;
    for (int selector = 0; selector < count; ++selector) {
        std::int32_t fine = 0, fast = 0;
        if (devices.getDigitalEncoder(static_cast<std::uint8_t>(selector), item, fine, fast) != kChanged) continue;
        // A fast step counts as five fine ones: fine 2 and fast 1 make 7. Summing as double and
        // saturating avoids integer overflow.
        deltas[selector] = saturatedInt(static_cast<double>(fine) + 5.0 * fast, kInt32Min, kInt32Max);
        moved[selector] = any = true;
    }
    if (!any) return;
    std::int32_t* values = array.getIntArray();
    for (int i = 0; i < count; ++i) {
        if (modulo > 0) {
            // An encoder that reported a change whose steps cancel out, such as fine 5 and fast
            // -1, goes to base if base is not 0. Those that did not move keep their value.
            if (moved[i]) values[i] = deltas[i] == 0 && base != 0 ? base : wrapEncoderValue(values[i], deltas[i], modulo, base);
        } else {
            values[i] = moved[i] ? saturatedInt(static_cast<double>(values[i]) + deltas[i], kInt32Min, kInt32Max) : 0;
        }
    }
    array.setIntArray(values, count);
}

}  // namespace axo
