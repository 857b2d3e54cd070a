#pragma once
// Outputs and the elevator trim: the exports that drive the devices' outputs
// and read and set the trim settings, their local runs and their request
// descriptors (code, rule, fields). They serve levels 2 and 3.
//
// The leading device argument travels but does not choose the device: a
// command goes to every device that carries the item. An output's result is
// the item model's send result (0 every command queued, else the OR of the
// failures).

#include <cstdint>

#include "hidcore/model/VormelDevices.h"
#include "hidlib/calls/ItemModelCall.h"
#include "hidlib/requests/ItemRequestFields.h"
#include "hidlib/requests/RequestDescriptor.h"

namespace axo {

class VormelLibrary;

// Room of the limit arrays of a forwarded GetAnalogDisplayLimits, in pairs:
// a forwarded call asks for no more.
inline constexpr int kForwardedLimitPairs = 25;

// The exports.
int turnOnIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int turnOffIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int turnOnAnnunciator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int turnOffAnnunciator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int setIndicator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                 std::uint8_t value, int flag);
int setIlluminator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                   std::uint8_t value, int flag);
// 0 when every send succeeded, else 1.
int setLandingGearIndicators(VormelLibrary& library, int device, std::uint16_t a, std::uint16_t b,
                             std::uint16_t c, int flag);
int setMarkerBeaconIndicators(VormelLibrary& library, int device, std::uint8_t value, int flag);
int tripCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int resetCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int clearCircuitBreaker(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item, int flag);
int setActuator(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                std::uint16_t value, int flag);
int blankDevice(VormelLibrary& library, int device, std::uint8_t blankId, int flag);
int testDevice(VormelLibrary& library, int device, std::uint8_t testId, int flag);
int encodeDigitalDisplay(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                         int number, int digitCount, int decimalPosition, std::uint8_t flagBit, int flag);
// A null text shows as an empty one; only the first ten characters are read.
int encodeDigitalDisplayString(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                               const char* text, int decimalPosition, std::uint8_t flagBit, int flag);
int setAnalogDisplay(VormelLibrary& library, std::uint8_t selector, std::uint16_t item, int perMille, int flag);
int setAnalogDisplaySegment(VormelLibrary& library, std::uint8_t selector, std::uint16_t item, int segment,
                            int raw, int flag);
// The number of pairs copied, at most maximumCount (forwarded: at most
// kForwardedLimitPairs).
int getAnalogDisplayLimits(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                           std::int32_t* minimums, std::int32_t* maximums, int maximumCount, int flag);
// 1 with the device's own ends of the gauge, or 0 with both 0 where the
// device did not announce it under the selector.
int getAnalogDisplayLimitsForDevice(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                                    std::int32_t* minimum, std::int32_t* maximum, int flag);
int setMetadata(VormelLibrary& library, std::uint8_t subCode, std::uint8_t value, int flag);
int setAnalogControlClipping(VormelLibrary& library, std::uint8_t on, int flag);
int setElevatorTrim(VormelLibrary& library, int device, std::uint16_t value, int flag);
int setElevatorTrimTravelTime(VormelLibrary& library, std::uint16_t time, int flag);
int setElevatorTrimHandTurns(VormelLibrary& library, std::uint16_t turns, int flag);
int setElevatorTrimTakeoffRange(VormelLibrary& library, int lowerPerMille, int upperPerMille, int flag);
int getElevatorTrimTravelTime(VormelLibrary& library, std::uint16_t* time, int flag);
int getElevatorTrimHandTurns(VormelLibrary& library, std::uint16_t* turns, int flag);
int getElevatorTrimTakeoffRange(VormelLibrary& library, std::int32_t* lowerPerMille, std::int32_t* upperPerMille,
                                int flag);
// limits: room for the kTrimLimitsSize bytes of a TrimLimits record.
int getElevatorTrimLimits(VormelLibrary& library, std::uint8_t* limits, int flag);

// What the calls that are more than one item-model operation do in the
// process that serves them.
namespace local {
int setLandingGearIndicators(VormelLibrary& library, int device, std::uint16_t a, std::uint16_t b,
                             std::uint16_t c);
int encodeDigitalDisplayString(VormelLibrary& library, int device, std::uint8_t selector, std::uint16_t item,
                               const char* text, int decimalPosition, std::uint8_t flagBit);
int getAnalogDisplayLimits(VormelLibrary& library, std::uint8_t selector, std::uint16_t item,
                           wire::LimitArrays arrays);
int getElevatorTrimLimits(VormelLibrary& library, std::uint8_t* limits);
}  // namespace local

namespace requests {

using wire::Device;
using wire::UnusedDevice;
using wire::DisplayText;
using wire::FieldList;
using wire::In;
using wire::InBit;
using wire::Item;
using wire::LimitPairs;
using wire::Out;
using wire::OutBytes;
using wire::OutWord;
using wire::Selector;
using enum ForwardRule;

// The acknowledged trim setters wait for each device that carries the trim
// wheel in turn; a forwarded call allows for this many of them.
inline constexpr int kAcknowledgedTrimDevices = 8;
inline constexpr RequestOptions kAcknowledgedTrimSend{.deviceWaitMs =
                                                          kAcknowledgedTrimDevices * kAcknowledgementTimeoutMs};

using ItemAddress = FieldList<UnusedDevice, Selector, Item>;
using ItemValue = FieldList<UnusedDevice, Selector, Item, In<20, std::uint8_t>>;

using SetLandingGearIndicators =
    Request<8, ItemLevelStrict, &local::setLandingGearIndicators,
            FieldList<UnusedDevice, In<12, std::uint16_t>, In<16, std::uint16_t>, In<20, std::uint16_t>>>;
using TurnOnIndicator = Request<9, ItemLevelStrict, modelRun<&VormelDevices::turnOnIndicator>, ItemAddress>;
using TurnOffIndicator = Request<10, ItemLevelStrict, modelRun<&VormelDevices::turnOffIndicator>, ItemAddress>;
using SetMarkerBeaconIndicators =
    Request<11, ItemLevelStrict, modelRun<&VormelDevices::setMarkerBeaconIndicators>, FieldList<UnusedDevice, In<12, std::uint8_t>>>;
using SetIndicator = Request<12, ItemLevel, modelRun<&VormelDevices::setIndicator>, ItemValue>;
using TurnOnAnnunciator = Request<13, ItemLevel, modelRun<&VormelDevices::turnOnAnnunciator>, ItemAddress>;
using TurnOffAnnunciator = Request<14, ItemLevel, modelRun<&VormelDevices::turnOffAnnunciator>, ItemAddress>;
using BlankDevice = Request<15, ItemLevel, modelRun<&VormelDevices::blankDevice>, FieldList<UnusedDevice, In<12, std::uint8_t>>>;
using TestDevice = Request<16, ItemLevel, modelRun<&VormelDevices::testDevice>, FieldList<UnusedDevice, In<12, std::uint8_t>>>;
using SetActuator =
    Request<17, ItemLevel, modelRun<&VormelDevices::setActuator>, FieldList<UnusedDevice, Selector, Item, In<20, std::uint16_t>>>;
using SetElevatorTrim = Request<18, ItemLevel, modelRun<&VormelDevices::setElevatorTrim>, FieldList<UnusedDevice, In<12, std::uint16_t>>>;
using EncodeDigitalDisplay = Request<19, ItemLevel, modelRun<&VormelDevices::encodeDigitalDisplay>,
                                     FieldList<UnusedDevice, Selector, Item, In<20>, In<24>, In<28>, InBit<32>>>;
using TripCircuitBreaker = Request<25, ItemLevel, modelRun<&VormelDevices::tripCircuitBreaker>, ItemAddress>;
using ResetCircuitBreaker = Request<26, ItemLevel, modelRun<&VormelDevices::resetCircuitBreaker>, ItemAddress>;
using ClearCircuitBreaker = Request<27, ItemLevel, modelRun<&VormelDevices::clearCircuitBreaker>, ItemAddress>;
using SetIlluminator = Request<32, ItemLevel, modelRun<&VormelDevices::setIlluminator>, ItemValue>;
// The text at R+28 (ten characters and room for a terminator), the decimal
// position at R+20 and the flag bit at R+24.
using EncodeDigitalDisplayString = Request<33, ItemLevel, &local::encodeDigitalDisplayString,
                                           FieldList<UnusedDevice, Selector, Item, DisplayText<28>, In<20>, InBit<24>>>;
using GetElevatorTrimLimits =
    Request<44, AnyLevel, &local::getElevatorTrimLimits, FieldList<OutBytes<4, kTrimLimitsSize>>>;
using SetElevatorTrimTravelTime =
    Request<45, ItemLevel, modelRun<&VormelDevices::setElevatorTrimTravelTime>, FieldList<In<12, std::uint16_t>>>;
using SetElevatorTrimHandTurns = Request<46, ItemLevel, modelRun<&VormelDevices::setElevatorTrimHandTurns>,
                                         FieldList<In<12, std::uint16_t>>, kAcknowledgedTrimSend>;
using SetElevatorTrimTakeoffRange = Request<47, ItemLevel, modelRun<&VormelDevices::setElevatorTrimTakeoffRange>,
                                            FieldList<In<12>, In<16>>, kAcknowledgedTrimSend>;
using SetAnalogDisplay = Request<67, ItemLevel, modelRun<&VormelDevices::setAnalogDisplay>, FieldList<Selector, Item, In<20>>>;
using SetMetadata =
    Request<73, ItemLevel, modelRun<&VormelDevices::setMetadata>, FieldList<In<12, std::uint8_t>, In<16, std::uint8_t>>>;
using SetAnalogDisplaySegment =
    Request<76, ItemLevel, modelRun<&VormelDevices::setAnalogDisplaySegment>, FieldList<Selector, Item, In<20>, In<24>>>;
using GetAnalogDisplayLimits =
    Request<77, ItemLevel, &local::getAnalogDisplayLimits,
            FieldList<Selector, Item, LimitPairs<20, 4, 104, kForwardedLimitPairs>>>;
// 112 follows the specified codes: the gauge ends of one device, which a
// program needs to drive one panel's gauge with SetHidCommand.
using GetAnalogDisplayLimitsForDevice =
    Request<112, ItemLevel, modelRun<&VormelDevices::getAnalogDisplayLimitsForDevice>,
            FieldList<Device, Selector, Item, Out<4, std::int32_t>, Out<8, std::int32_t>>>;
using GetElevatorTrimTravelTime = Request<78, ItemLevel, modelRun<&VormelDevices::getElevatorTrimTravelTime>, FieldList<OutWord<4>>>;
using GetElevatorTrimHandTurns = Request<79, ItemLevel, modelRun<&VormelDevices::getElevatorTrimHandTurns>, FieldList<OutWord<4>>>;
using GetElevatorTrimTakeoffRange =
    Request<80, ItemLevel, modelRun<&VormelDevices::getElevatorTrimTakeoffRange>, FieldList<Out<4>, Out<8>>>;
using SetAnalogControlClipping = Request<81, ItemLevel, modelRun<&VormelDevices::setAnalogControlClipping>, FieldList<InBit<12>>>;

inline constexpr auto kOutputEntries =
    serverEntries<SetLandingGearIndicators, TurnOnIndicator, TurnOffIndicator, SetMarkerBeaconIndicators,
                  SetIndicator, TurnOnAnnunciator, TurnOffAnnunciator, BlankDevice, TestDevice, SetActuator,
                  SetElevatorTrim, EncodeDigitalDisplay, TripCircuitBreaker, ResetCircuitBreaker,
                  ClearCircuitBreaker, SetIlluminator, EncodeDigitalDisplayString, GetElevatorTrimLimits,
                  SetElevatorTrimTravelTime, SetElevatorTrimHandTurns, SetElevatorTrimTakeoffRange,
                  SetAnalogDisplay, SetMetadata, SetAnalogDisplaySegment, GetAnalogDisplayLimits,
                  GetElevatorTrimTravelTime, GetElevatorTrimHandTurns, GetElevatorTrimTakeoffRange,
                  SetAnalogControlClipping, GetAnalogDisplayLimitsForDevice>();

}  // namespace requests

}  // namespace axo
