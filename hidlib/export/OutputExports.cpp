// The exported outputs and trim calls of libVormel.so: thin wrappers over the
// process's one library state.
#include "hidlib/calls/OutputCalls.h"
#include "hidlib/Vormel.h"
#include "hidlib/export/ExportCall.h"

namespace {

using axo::exports::guarded;
using axo::exports::library;

}  // namespace

extern "C" {

// The inner call's result is returned unchanged; only an exception is replaced, by VORMEL_FAILED.
// On and off have separate exports, so neither takes a value.
int TurnOnIndicator(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::turnOnIndicator(library(), device, selector, item, flag); });
}

int TurnOffIndicator(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::turnOffIndicator(library(), device, selector, item, flag); });
}

int TurnOnAnnunciator(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::turnOnAnnunciator(library(), device, selector, item, flag); });
}

int TurnOffAnnunciator(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::turnOffAnnunciator(library(), device, selector, item, flag); });
}

// The value is one byte, converted before this body runs: a caller's 256 arrives as 0 and 257 as
// 1. Range checks further in cannot see the original number.
int SetIndicator(int device, unsigned char selector, unsigned short item, unsigned char value, int flag) noexcept {
    return guarded([&] { return axo::setIndicator(library(), device, selector, item, value, flag); });
}

int SetIlluminator(int device, unsigned char selector, unsigned short item, unsigned char value, int flag) noexcept {
    return guarded([&] { return axo::setIlluminator(library(), device, selector, item, value, flag); });
}

// a, b and c have one type, so their order is kept only by the two argument lists agreeing.
int SetLandingGearIndicators(int device, unsigned short a, unsigned short b, unsigned short c, int flag) noexcept {
    return guarded([&] { return axo::setLandingGearIndicators(library(), device, a, b, c, flag); });
}

// One byte stands for the whole call; there is no selector or item to address a single lamp.
int SetMarkerBeaconIndicators(int device, unsigned char value, int flag) noexcept {
    return guarded([&] { return axo::setMarkerBeaconIndicators(library(), device, value, flag); });
}

// Trip, reset and clear share one parameter list, so a wrong inner name would compile. Check the
// name when copying one of them.
int TripCircuitBreaker(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::tripCircuitBreaker(library(), device, selector, item, flag); });
}

int ResetCircuitBreaker(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::resetCircuitBreaker(library(), device, selector, item, flag); });
}

int ClearCircuitBreaker(int device, unsigned char selector, unsigned short item, int flag) noexcept {
    return guarded([&] { return axo::clearCircuitBreaker(library(), device, selector, item, flag); });
}

// The value has 16 bits here, against 8 for indicators and illuminators.
int SetActuator(int device, unsigned char selector, unsigned short item, unsigned short value, int flag) noexcept {
    return guarded([&] { return axo::setActuator(library(), device, selector, item, value, flag); });
}

// The id is one byte, while IsBlankingSupported takes 16 bits: 300 would arrive here as 44. The
// same holds for TestDevice and IsTestingSupported.
int BlankDevice(int device, unsigned char blankId, int flag) noexcept {
    return guarded([&] { return axo::blankDevice(library(), device, blankId, flag); });
}

int TestDevice(int device, unsigned char testId, int flag) noexcept {
    return guarded([&] { return axo::testDevice(library(), device, testId, flag); });
}

// `flagBit` belongs to the display and `flag` to the call. They stand side by side and convert to
// each other silently, so swapping them would compile.
int EncodeDigitalDisplay(int device, unsigned char selector, unsigned short item, int number, int digitCount, int decimalPosition, unsigned char flagBit, int flag) noexcept {
    return guarded([&] { return axo::encodeDigitalDisplay(library(), device, selector, item, number, digitCount, decimalPosition, flagBit, flag); });
}

// Takes no digit count, unlike the numeric form; the text pointer is passed on without a test for
// null or a length.
int EncodeDigitalDisplayString(int device, unsigned char selector, unsigned short item, const char* text, int decimalPosition, unsigned char flagBit, int flag) noexcept {
    return guarded([&] { return axo::encodeDigitalDisplayString(library(), device, selector, item, text, decimalPosition, flagBit, flag); });
}

// There is no device parameter, so the caller cannot choose one. The position is a full int, and
// values outside 0 to 1000 are passed on unchanged.
int SetAnalogDisplay(unsigned char selector, unsigned short item, int perMille, int flag) noexcept {
    return guarded([&] { return axo::setAnalogDisplay(library(), selector, item, perMille, flag); });
}

// Takes a raw number for one segment instead of a per mille value, so the two calls' values are
// not interchangeable.
int SetAnalogDisplaySegment(unsigned char selector, unsigned short item, int segment, int raw, int flag) noexcept {
    return guarded([&] { return axo::setAnalogDisplaySegment(library(), selector, item, segment, raw, flag); });
}

// Each pointer stands for a single int, as one device is asked. The form below takes arrays
// instead.
int GetAnalogDisplayLimitsForDevice(int device, unsigned char selector, unsigned short item, int* minimum, int* maximum,
                                    int flag) noexcept {
    return guarded([&] {
        return axo::getAnalogDisplayLimitsForDevice(library(), device, selector, item, minimum, maximum, flag);
    });
}

// The pointers carry no length, so maximumCount goes along. One count serves both arrays, so pass
// the size of the smaller.
int GetAnalogDisplayLimits(unsigned char selector, unsigned short item, int* minimums, int* maximums, int maximumCount, int flag) noexcept {
    return guarded([&] { return axo::getAnalogDisplayLimits(library(), selector, item, minimums, maximums, maximumCount, flag); });
}

int SetMetadata(unsigned char subCode, unsigned char value, int flag) noexcept {
    return guarded([&] { return axo::setMetadata(library(), subCode, value, flag); });
}

// `on` is a single byte, so a caller's 256 arrives as 0; pass 0 or 1.
int SetAnalogControlClipping(unsigned char on, int flag) noexcept {
    return guarded([&] { return axo::setAnalogControlClipping(library(), on, flag); });
}

// Of the elevator trim exports, this one alone names a device.
int SetElevatorTrim(int device, unsigned short value, int flag) noexcept {
    return guarded([&] { return axo::setElevatorTrim(library(), device, value, flag); });
}

int SetElevatorTrimTravelTime(unsigned short time, int flag) noexcept {
    return guarded([&] { return axo::setElevatorTrimTravelTime(library(), time, flag); });
}

int SetElevatorTrimHandTurns(unsigned short turns, int flag) noexcept {
    return guarded([&] { return axo::setElevatorTrimHandTurns(library(), turns, flag); });
}

// Lower and upper are both int and are not compared here, so a reversed pair is passed on as it
// came.
int SetElevatorTrimTakeoffRange(int lowerPerMille, int upperPerMille, int flag) noexcept {
    return guarded([&] { return axo::setElevatorTrimTakeoffRange(library(), lowerPerMille, upperPerMille, flag); });
}

int GetElevatorTrimTravelTime(unsigned short* time, int flag) noexcept {
    return guarded([&] { return axo::getElevatorTrimTravelTime(library(), time, flag); });
}

int GetElevatorTrimHandTurns(unsigned short* turns, int flag) noexcept {
    return guarded([&] { return axo::getElevatorTrimHandTurns(library(), turns, flag); });
}

// Lower comes before upper, as in the setter, so a pair read here can be handed back in the same
// order.
int GetElevatorTrimTakeoffRange(int* lowerPerMille, int* upperPerMille, int flag) noexcept {
    return guarded([&] { return axo::getElevatorTrimTakeoffRange(library(), lowerPerMille, upperPerMille, flag); });
}

// No length goes along with this byte buffer, so the caller must provide the full size that the
// call expects.
int GetElevatorTrimLimits(unsigned char* limits, int flag) noexcept {
    return guarded([&] { return axo::getElevatorTrimLimits(library(), limits, flag); });
}

}  // extern "C"
