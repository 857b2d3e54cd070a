/*
 * Implements the calls that drive a device's outputs and that set or read its limits and trim
 * settings. Each export only packs its arguments and hands them to library.call with a request
 * descriptor as the template argument; the flag, last in the export, goes first there. The
 * functions in the local namespace act on the item model for the few calls that need more than a
 * plain forward to one operation, such as changing a result or bounding a text. They go through
 * onItemModel, so at a level without an item model they return VORMEL_WRONG_LEVEL and do nothing
 * else.
 */
#include "hidlib/calls/OutputCalls.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "hidlib/calls/ItemModelCall.h"

namespace axo {

namespace {

// The part of a display text that the display can show (a longer text shows
// its first characters); the caller's text is read no further.
std::string_view displayedText(const char* text) {
    // strnlen stops at kDigitPositions, so the text needs no terminator within that range: one
    // that is three characters too long loses its last three. A null text becomes an empty view.
    return text ? std::string_view(text, ::strnlen(text, kDigitPositions)) : std::string_view();
}

}  // namespace

namespace local {

// Reduces the model's result to 0 for success and 1 for any failure.
int setLandingGearIndicators(VormelLibrary& library, int device, std::uint16_t a, std::uint16_t b,
                             std::uint16_t c) {
    return onItemModel(library, [&](VormelDevices& devices) {
        // Only the operation's own result is folded, so -1 from it becomes 1. The wrong-level
        // answer comes from outside this lambda and reaches the caller unchanged.
        return devices.setLandingGearIndicators(device, a, b, c) == 0 ? 0 : 1;
    });
}

// Cuts the text to the display's length before the item model sees it.
int encodeDigitalDisplayString(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                               const char* text, int decimalPosition, std::uint8_t flagBit) {
    return onItemModel(library, [&](VormelDevices& devices) {
        // The view points into the caller's text and makes no copy, so the text has to stay valid
        // until the operation returns.
        return devices.encodeDigitalDisplayString(device, selector, item, displayedText(text), decimalPosition,
                                                  flagBit);
    });
}

// Unpacks the bundled arrays again: the operation takes both pointers and one shared room for
// them, so neither array may be shorter than that room.
int getAnalogDisplayLimits(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                           wire::LimitArrays arrays) {
    return onItemModel(library, [&](VormelDevices& devices) {
        return devices.getAnalogDisplayLimits(selector, item, arrays.minimums, arrays.maximums, arrays.room);
    });
}

// Copies the trim limits out as raw bytes. No size is passed, so the caller's buffer has to hold
// the whole of TrimLimits::bytes.
int getElevatorTrimLimits(VormelLibrary& library, std::uint8_t* limits) {
    return onItemModel(library, [&](VormelDevices& devices) {
        const TrimLimits record = devices.getElevatorTrimLimits();
        // A null buffer skips the copy, and the call still succeeds.
        if (limits) std::copy(record.bytes.begin(), record.bytes.end(), limits);
        return VORMEL_OK;
    });
}

}  // namespace local

// On and off are separate requests without a value; setIndicator is the form that carries one.
int turnOnIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::TurnOnIndicator>(flag, device, selector, item);
}

int turnOffIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::TurnOffIndicator>(flag, device, selector, item);
}

int turnOnAnnunciator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::TurnOnAnnunciator>(flag, device, selector, item);
}

int turnOffAnnunciator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::TurnOffAnnunciator>(flag, device, selector, item);
}

// The value is a single byte here and in setIlluminator, whereas setActuator takes 16 bits.
int setIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                 std::uint8_t value, int flag) {
    return library.call<requests::SetIndicator>(flag, device, selector, item, value);
}

int setIlluminator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                   std::uint8_t value, int flag) {
    return library.call<requests::SetIlluminator>(flag, device, selector, item, value);
}

// The three values share one type, so a swapped pair would compile and reach the wrong places;
// keep a, b, c in the order of the local run.
int setLandingGearIndicators(VormelLibrary& library, int device, std::uint16_t a, std::uint16_t b,
                             std::uint16_t c, int flag) {
    return library.call<requests::SetLandingGearIndicators>(flag, device, a, b, c);
}

int setMarkerBeaconIndicators(VormelLibrary& library, int device, std::uint8_t value, int flag) {
    return library.call<requests::SetMarkerBeaconIndicators>(flag, device, value);
}

// Trip, reset and clear are three requests with the same arguments, so only the descriptor tells
// them apart.
int tripCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::TripCircuitBreaker>(flag, device, selector, item);
}

int resetCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::ResetCircuitBreaker>(flag, device, selector, item);
}

int clearCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag) {
    return library.call<requests::ClearCircuitBreaker>(flag, device, selector, item);
}

int setActuator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                std::uint16_t value, int flag) {
    return library.call<requests::SetActuator>(flag, device, selector, item, value);
}

// The id is passed on as given; no range is checked at this point.
int blankDevice(VormelLibrary& library, int device, std::uint8_t blankId, int flag) {
    return library.call<requests::BlankDevice>(flag, device, blankId);
}

int testDevice(VormelLibrary& library, int device, std::uint8_t testId, int flag) {
    return library.call<requests::TestDevice>(flag, device, testId);
}

// Number, digit count and decimal position are all plain int and stand side by side, so the
// compiler cannot catch a change in their order.
int encodeDigitalDisplay(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                         int number, int digitCount, int decimalPosition, std::uint8_t flagBit, int flag) {
    return library.call<requests::EncodeDigitalDisplay>(flag, device, selector, item, number, digitCount,
                                                        decimalPosition, flagBit);
}

// Passes the pointer as it came, null included. The local run is what limits the length, so
// nothing is measured or cut here.
int encodeDigitalDisplayString(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                               const char* text, int decimalPosition, std::uint8_t flagBit, int flag) {
    return library.call<requests::EncodeDigitalDisplayString>(flag, device, selector, item, text,
                                                              decimalPosition, flagBit);
}

// Names no device, unlike the digital displays above: selector and item alone pick the display.
// The position is given in thousandths, so 500 stands for one half.
int setAnalogDisplay(VormelLibrary& library, std::uint8_t selector, std::uint16_t item, int perMille, int flag) {
    return library.call<requests::SetAnalogDisplay>(flag, selector, item, perMille);
}

// Takes a raw value for one segment instead of thousandths. Segment and raw are both int, so their
// order needs care.
int setAnalogDisplaySegment(VormelLibrary& library, std::uint8_t selector, std::uint16_t item, int segment,
                            int raw, int flag) {
    return library.call<requests::SetAnalogDisplaySegment>(flag, selector, item, segment, raw);
}

// Bundles the two arrays with their common length, so that they travel as one argument and arrive
// in the local run as a single LimitArrays. maximumCount becomes its room, the number of entries
// each array can take.
int getAnalogDisplayLimits(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                           std::int32_t* minimums, std::int32_t* maximums, int maximumCount, int flag) {
    return library.call<requests::GetAnalogDisplayLimits>(flag, selector, item,
                                                          wire::LimitArrays{minimums, maximums, maximumCount});
}

// Asks one device for a single pair of limits, so two plain pointers are enough and no count is
// needed.
int getAnalogDisplayLimitsForDevice(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                                    std::int32_t* minimum, std::int32_t* maximum, int flag) {
    return library.call<requests::GetAnalogDisplayLimitsForDevice>(flag, device, selector, item, minimum, maximum);
}

int setMetadata(VormelLibrary& library, std::uint8_t subCode, std::uint8_t value, int flag) {
    return library.call<requests::SetMetadata>(flag, subCode, value);
}

int setAnalogControlClipping(VormelLibrary& library, std::uint8_t on, int flag) {
    return library.call<requests::SetAnalogControlClipping>(flag, on);
}

// Addresses one device, while the travel time, hand turns and takeoff range below carry no device.
int setElevatorTrim(VormelLibrary& library, int device, std::uint16_t value, int flag) {
    return library.call<requests::SetElevatorTrim>(flag, device, value);
}

int setElevatorTrimTravelTime(VormelLibrary& library, std::uint16_t time, int flag) {
    return library.call<requests::SetElevatorTrimTravelTime>(flag, time);
}

int setElevatorTrimHandTurns(VormelLibrary& library, std::uint16_t turns, int flag) {
    return library.call<requests::SetElevatorTrimHandTurns>(flag, turns);
}

// Both bounds are signed thousandths and go on unchecked; their order is not verified here.
int setElevatorTrimTakeoffRange(VormelLibrary& library, int lowerPerMille, int upperPerMille, int flag) {
    return library.call<requests::SetElevatorTrimTakeoffRange>(flag, lowerPerMille, upperPerMille);
}

// The getters from here on mirror the setters above, with a pointer of the same width in place of
// each value.
int getElevatorTrimTravelTime(VormelLibrary& library, std::uint16_t* time, int flag) {
    return library.call<requests::GetElevatorTrimTravelTime>(flag, time);
}

int getElevatorTrimHandTurns(VormelLibrary& library, std::uint16_t* turns, int flag) {
    return library.call<requests::GetElevatorTrimHandTurns>(flag, turns);
}

// Lower comes before upper, as in the setter, so a range that was read can be passed back in the
// same order.
int getElevatorTrimTakeoffRange(VormelLibrary& library, std::int32_t* lowerPerMille, std::int32_t* upperPerMille,
                                int flag) {
    return library.call<requests::GetElevatorTrimTakeoffRange>(flag, lowerPerMille, upperPerMille);
}

// The buffer carries no length, so the room that the local run's copy needs has to be provided by
// the caller.
int getElevatorTrimLimits(VormelLibrary& library, std::uint8_t* limits, int flag) {
    return library.call<requests::GetElevatorTrimLimits>(flag, limits);
}

}  // namespace axo
