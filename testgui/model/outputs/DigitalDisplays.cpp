/*
 * Translates avionics values into digital-display commands by choosing the display, the digit
 * count and the decimal position. The routines end in one helper that fills in selector 0 and flag
 * bit 0, and they hand back the library's result. They keep no state, so a call depends on its
 * arguments and the library alone.
 */
#include "testgui/model/outputs/DigitalDisplays.h"

#include <climits>
#include <cstdlib>

#include "hidcore/names/ItemIds.h"

namespace axo::testgui {
namespace {

constexpr int noPoint = -1;

int send(VormelApi& library, std::uint16_t display, int value, int digits, int point) {
    return library.EncodeDigitalDisplay(0, display, value, digits, point, 0);
}

int sendPair(VormelApi& library, std::uint16_t leftDisplay, int left, std::uint16_t rightDisplay, int right) {
    // Both values go out with 5 digits and point position 2, such as 12345 and 11990; a nonzero
    // first result is returned at once.
    const int first = send(library, leftDisplay, left, 5, 2);
    return first != 0 ? first : send(library, rightDisplay, right, 5, 2);
}

int sendNavPair(VormelApi& library, std::uint16_t leftDisplay, int left, std::uint16_t rightDisplay, int right,
                std::uint8_t shortRight) {
    // Exactly 1 selects the short form, so 270 goes out with 3 digits and no point; other values
    // give 5 digits and position 2.
    const bool isShort = shortRight == 1;
    const int first = send(library, rightDisplay, right, isShort ? 3 : 5, isShort ? noPoint : 2);
    return first != 0 ? first : send(library, leftDisplay, left, 5, 2);
}

}  // namespace

int countDigits(int value) {
    if (value < 0) return value;
    // The limits must be tested from the highest down, or 10000 would already match a lower one.
    if (value >= 10000) return 5;
    if (value >= 1000) return 4;
    if (value >= 100) return 3;
    if (value >= 10) return 2;
    return 1;
}

int guiShowCom1Frequencies(VormelApi& library, int left, int right) {
    return sendPair(library, DIGITAL_DISPLAY_COM1_LEFT, left, DIGITAL_DISPLAY_COM1_RIGHT, right);
}

int guiShowCom2Frequencies(VormelApi& library, int left, int right) {
    return sendPair(library, DIGITAL_DISPLAY_COM2_LEFT, left, DIGITAL_DISPLAY_COM2_RIGHT, right);
}

int guiShowNav1Frequencies(VormelApi& library, int left, int right, std::uint8_t shortRight) {
    return sendNavPair(library, DIGITAL_DISPLAY_NAV1_LEFT, left, DIGITAL_DISPLAY_NAV1_RIGHT, right, shortRight);
}

int guiShowNav2Frequencies(VormelApi& library, int left, int right, std::uint8_t shortRight) {
    return sendNavPair(library, DIGITAL_DISPLAY_NAV2_LEFT, left, DIGITAL_DISPLAY_NAV2_RIGHT, right, shortRight);
}

int showDisplayNumber(VormelApi& library, int value, std::uint8_t displayId) {
    // A negative value also becomes the digit count, so -1 is sent with -1 digits.
    return send(library, displayId, value, countDigits(value), noPoint);
}

int showAdfRight(VormelApi& library, int value, std::uint8_t fixed) {
    // With fixed at 1, 35 is sent with 5 digits, otherwise with 2.
    return send(library, DIGITAL_DISPLAY_ADF_RIGHT, value, fixed == 1 ? 5 : countDigits(value), noPoint);
}

int showDmeLeft(VormelApi& library, int value) { return send(library, DIGITAL_DISPLAY_DME_LEFT, value, 5, 1); }

int showDmeRight(VormelApi& library, int first, int second, std::uint8_t combined) {
    if (combined == 0) return send(library, DIGITAL_DISPLAY_DME_RIGHT, first, 5, 2);
    // 12 and 5 become 1205. The two parts stay apart only while second is 0 to 99.
    return send(library, DIGITAL_DISPLAY_DME_RIGHT, first * 100 + second, 5, noPoint);
}

int showTransponderCode(VormelApi& library, int code) {
    return send(library, DIGITAL_DISPLAY_TRANSPONDER, code, 4, noPoint);
}

int showAltitudeVs(VormelApi& library, int value, int displayMask) {
    // The position in this array is the mask bit, so reordering it would change what callers'
    // masks mean.
    constexpr std::uint16_t displays[] = {DIGITAL_DISPLAY_ALT_VS_COMBO, DIGITAL_DISPLAY_ALT, DIGITAL_DISPLAY_VS};
    const int magnitude = value == INT_MIN ? INT_MAX : std::abs(value);  // no overflow on the lowest int
    // Zero is sent with 3 digits, where countDigits alone would give 1.
    const int digits = magnitude == 0 ? 3 : countDigits(magnitude);
    int result = 0;
    for (int bit = 0; bit < 3; ++bit) {
        // Unlike the frequency pairs, a failure does not stop the later displays, and a later
        // result replaces it. Mask bits above 2 are ignored.
        if (displayMask & (1 << bit)) result = send(library, displays[bit], magnitude, digits, noPoint);
    }
    return result;
}

}  // namespace axo::testgui
