/*
 * Turns radio values into digit-display requests, choosing the display, the digit count and the
 * decimal point for each. The public functions end in show(), which passes the request to the item
 * model and returns its result. Functions that fill two displays stop at the first nonzero result
 * and return it, so the caller can tell that the pair is incomplete.
 */
#include "simplugin/loop/RadioDisplays.h"

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"

#include <algorithm>
#include <cstdlib>

namespace axo {

namespace {

// Passed as the decimal position by displays of whole numbers: courses, ADF values and transponder
// codes.
constexpr int kNoDecimalPoint = -1;
constexpr int kMegahertzPoint = 2;

int show(FlightPass& pass, std::uint16_t display, std::int32_t number, int digits, int decimalPosition) {
    return pass.devices().encodeDigitalDisplay(0, 0, display, number, digits, decimalPosition, 0);
}

// Sends left, then right. If the left display gives a nonzero result, the right one is not tried
// and that result is returned.
int showPair(FlightPass& pass, std::uint16_t left, std::uint16_t right, std::int32_t first, std::int32_t second) {
    const int result = show(pass, left, first, 5, kMegahertzPoint);
    return result == 0 ? show(pass, right, second, 5, kMegahertzPoint) : result;
}

// Sends in the opposite order to showPair: the right display goes first, and the left one with the
// active frequency follows only on result 0. A course takes 3 digits without a point, a frequency
// 5 digits with one.
int showNav(FlightPass& pass, std::uint16_t left, std::uint16_t right, std::int32_t active, std::int32_t second,
            bool course) {
    const int result = course ? show(pass, right, second, 3, kNoDecimalPoint) : show(pass, right, second, 5, kMegahertzPoint);
    return result == 0 ? show(pass, left, active, 5, kMegahertzPoint) : result;
}

}  // namespace

// Widened before taking the magnitude, because that of the lowest 32-bit value does not fit in 32
// bits. The count stops at 5, so 123456 also gives 5.
int digitCount(std::int32_t number) {
    const std::int64_t magnitude = std::llabs(static_cast<long long>(number));
    if (magnitude > 9999) return 5;
    if (magnitude >= 1000) return 4;
    if (magnitude >= 100) return 3;
    if (magnitude >= 10) return 2;
    return 1;
}

// The product is formed in 64 bits so that a large a cannot overflow before the final cast. With
// the flag, 95 and 7 give 9507.
std::int32_t dmeRightValue(std::int32_t a, std::int32_t b, bool combined) {
    if (!combined) return a;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) * 100 + std::min(b, 99));
}

int showCom1Frequencies(FlightPass& pass, std::int32_t active, std::int32_t standby) {
    return showPair(pass, DIGITAL_DISPLAY_COM1_LEFT, DIGITAL_DISPLAY_COM1_RIGHT, active, standby);
}
int showCom2Frequencies(FlightPass& pass, std::int32_t active, std::int32_t standby) {
    return showPair(pass, DIGITAL_DISPLAY_COM2_LEFT, DIGITAL_DISPLAY_COM2_RIGHT, active, standby);
}
int showNav1Frequencies(FlightPass& pass, std::int32_t active, std::int32_t second, bool course) {
    return showNav(pass, DIGITAL_DISPLAY_NAV1_LEFT, DIGITAL_DISPLAY_NAV1_RIGHT, active, second, course);
}
int showNav2Frequencies(FlightPass& pass, std::int32_t active, std::int32_t second, bool course) {
    return showNav(pass, DIGITAL_DISPLAY_NAV2_LEFT, DIGITAL_DISPLAY_NAV2_RIGHT, active, second, course);
}

// Support is asked on each call, so the choice follows the device present at that moment. Both
// displays get only as many digits as the number needs.
int showAdfFrequency(FlightPass& pass, std::int32_t frequency) {
    const std::uint16_t display = pass.devices().isDigitalDisplaySupported(0, DIGITAL_DISPLAY_ADF_LEFT)
                                      ? DIGITAL_DISPLAY_ADF_LEFT
                                      : DIGITAL_DISPLAY_ADF_LEFT_5;
    return show(pass, display, frequency, digitCount(frequency), kNoDecimalPoint);
}
int showAdfRight(FlightPass& pass, std::int32_t number, bool fiveDigits) {
    return show(pass, DIGITAL_DISPLAY_ADF_RIGHT, number, fiveDigits ? 5 : digitCount(number), kNoDecimalPoint);
}
// The value is in tenths, hence decimal position 1.
int showDmeDistance(FlightPass& pass, std::int32_t tenthsOfMiles) {
    return show(pass, DIGITAL_DISPLAY_DME_LEFT, tenthsOfMiles, 3, 1);
}
int showDmeRight(FlightPass& pass, std::int32_t a, std::int32_t b, bool combined) {
    return show(pass, DIGITAL_DISPLAY_DME_RIGHT, dmeRightValue(a, b, combined), 5, kMegahertzPoint);
}
// Four digits are requested whatever the value, unlike the ADF displays, which fit the count to
// the number.
int showTransponderCode(FlightPass& pass, std::int32_t code) {
    return show(pass, DIGITAL_DISPLAY_TRANSPONDER, code, 4, kNoDecimalPoint);
}

}  // namespace axo
