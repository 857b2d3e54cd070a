/*
 * Passes each library call on to inner_ with the same arguments in the same order and returns its
 * result unchanged. The methods add no checks, locks or stored state, so argument limits, failure
 * codes and the required order of calls are those of inner_, and an exception thrown there passes
 * straight through. Buffers and reference arguments reach inner_ directly and are filled in the
 * caller's own storage. Calls that inner_ makes on itself stay with it and do not come back
 * through this object.
 */
#include "testgui/model/library/ForwardingVormel.h"

namespace axo::testgui {

// No copy of the text is made here, so the caller's string must live for as long as inner_ needs
// it.
int ForwardingVormel::SetVormelLogfileName(const char* name) { return inner_.SetVormelLogfileName(name); }
// Three int arguments in a row: exchanging two of them still compiles, so their order has to be
// compared with the declaration by eye.
int ForwardingVormel::OpenVormel(int mode, int standalone, int maxDevices) {
    return inner_.OpenVormel(mode, standalone, maxDevices);
}
int ForwardingVormel::CloseVormel(int force) { return inner_.CloseVormel(force); }
int ForwardingVormel::SetAXODebugLevel(int level) { return inner_.SetAXODebugLevel(level); }
int ForwardingVormel::StartPollingDevices() { return inner_.StartPollingDevices(); }
// Runs on the caller's thread and lasts as long as the wait in inner_. No lock is held here
// meanwhile, so another thread can get through to WakeDeviceNewsWaiters. A lock shared by both
// methods would keep the wake out until the wait had ended.
int ForwardingVormel::WaitForDeviceNews(int seen, int timeoutMs) { return inner_.WaitForDeviceNews(seen, timeoutMs); }
int ForwardingVormel::WakeDeviceNewsWaiters() { return inner_.WakeDeviceNewsWaiters(); }
int ForwardingVormel::SetAnalogControlClipping(std::uint8_t on) { return inner_.SetAnalogControlClipping(on); }
int ForwardingVormel::AddAllVormelDevices(std::uint8_t requestEnumeration) {
    return inner_.AddAllVormelDevices(requestEnumeration);
}
// indices comes without a length, so the caller must supply an array as large as inner_ requires.
int ForwardingVormel::AddAllVidDevices(int vendorId, int productId, int* indices) {
    return inner_.AddAllVidDevices(vendorId, productId, indices);
}
int ForwardingVormel::AddVidDeviceInstance(int vendorId, int productId, int instance) {
    return inner_.AddVidDeviceInstance(vendorId, productId, instance);
}
int ForwardingVormel::AddVidEnumerationRequest(int vendorId, int productId) {
    return inner_.AddVidEnumerationRequest(vendorId, productId);
}
// Three outputs of the same type, in the order vendor, product, instance. Exchanging two of them
// here would compile and report a different device.
int ForwardingVormel::CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance) {
    return inner_.CheckForVidDeviceEnumeration(vendorId, productId, instance);
}
int ForwardingVormel::CheckForDeviceRemoval(int* deviceIndex) { return inner_.CheckForDeviceRemoval(deviceIndex); }
// The index goes through without translation. This object keeps no device list of its own that
// would have to be updated when a device leaves.
int ForwardingVormel::RemoveDevice(int deviceIndex) { return inner_.RemoveDevice(deviceIndex); }
int ForwardingVormel::GetDeviceCount() { return inner_.GetDeviceCount(); }
int ForwardingVormel::GetPid(int deviceIndex) { return inner_.GetPid(deviceIndex); }
int ForwardingVormel::GetFullReportFromDevice(int deviceIndex) { return inner_.GetFullReportFromDevice(deviceIndex); }
int ForwardingVormel::GetLayoutOfDevice(int deviceIndex) { return inner_.GetLayoutOfDevice(deviceIndex); }
int ForwardingVormel::GetDeviceSelector(int deviceIndex) { return inner_.GetDeviceSelector(deviceIndex); }
// itemClass has 8 bits and item has 16. Exchanging them can compile, with the item cut to its low
// byte: item 300 would arrive as class 44.
int ForwardingVormel::GetSelectorForItem(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    return inner_.GetSelectorForItem(deviceIndex, itemClass, item);
}
// The signature equals that of GetSelectorForItem, so calling the wrong one of the two on inner_
// would not be caught by the compiler.
int ForwardingVormel::GetSelectorForOutput(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    return inner_.GetSelectorForOutput(deviceIndex, itemClass, item);
}
// The record comes first and the device index second, while GetJoystick takes the index first. A
// mix-up does not compile, as an int variable and a pointer do not convert into each other.
int ForwardingVormel::GetFwVersion(std::uint8_t* record, int deviceIndex) {
    return inner_.GetFwVersion(record, deviceIndex);
}
int ForwardingVormel::GetFwDate(std::uint8_t* record, int deviceIndex) { return inner_.GetFwDate(record, deviceIndex); }
int ForwardingVormel::GetSlaveCount(int deviceIndex) { return inner_.GetSlaveCount(deviceIndex); }
// deviceIndex and slave are both int, so nothing but their position tells them apart.
int ForwardingVormel::GetSlaveFwVersion(std::uint8_t* record, int deviceIndex, int slave) {
    return inner_.GetSlaveFwVersion(record, deviceIndex, slave);
}
int ForwardingVormel::GetSlaveFwDate(std::uint8_t* record, int deviceIndex, int slave) {
    return inner_.GetSlaveFwDate(record, deviceIndex, slave);
}
// This layer does not link plain input with joystick input: queueing or discarding one kind sends
// no request for the other.
int ForwardingVormel::QueueInput(int deviceIndex) { return inner_.QueueInput(deviceIndex); }
int ForwardingVormel::DiscardInput(int deviceIndex) { return inner_.DiscardInput(deviceIndex); }
int ForwardingVormel::QueueJoystickInput(int deviceIndex) { return inner_.QueueJoystickInput(deviceIndex); }
int ForwardingVormel::DiscardJoystickInput(int deviceIndex) { return inner_.DiscardJoystickInput(deviceIndex); }
int ForwardingVormel::GetJoystickAxisCount(int deviceIndex) { return inner_.GetJoystickAxisCount(deviceIndex); }
int ForwardingVormel::GetJoystickAxisSize(int deviceIndex) { return inner_.GetJoystickAxisSize(deviceIndex); }
int ForwardingVormel::GetJoystickButtonCount(int deviceIndex) { return inner_.GetJoystickButtonCount(deviceIndex); }
int ForwardingVormel::GetJoystick(int deviceIndex, std::uint8_t* record) {
    return inner_.GetJoystick(deviceIndex, record);
}
int ForwardingVormel::SetHidCommand(int deviceIndex, const std::uint8_t* command) {
    return inner_.SetHidCommand(deviceIndex, command);
}
// presses is a reference all the way down, so inner_ writes the caller's variable. With a by-value
// parameter here, callers would go on reading their old value.
int ForwardingVormel::GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) {
    return inner_.GetDigitalControlAsAButton(selector, item, presses);
}
int ForwardingVormel::GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) {
    return inner_.GetDigitalControlAsASwitch(selector, item, position);
}
// Three references of one type in a row: with row and column exchanged, row 2, column 3 would
// silently come back as row 3, column 2.
int ForwardingVormel::GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item,
                                                       std::uint8_t& position, std::uint8_t& row,
                                                       std::uint8_t& column) {
    return inner_.GetDigitalControlAsASwitchRowCol(selector, item, position, row, column);
}
int ForwardingVormel::GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                                     std::uint8_t& extra) {
    return inner_.GetDigitalControlAsASwitchXtra(selector, item, position, extra);
}
// The counts are int and not 8 bits wide like the press count, so a negative count keeps its sign.
int ForwardingVormel::GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) {
    return inner_.GetDigitalEncoder(selector, item, countA, countB);
}
// One call here makes exactly one read of inner_. That matters where reading takes a change mark,
// since a second read would no longer see the change.
int ForwardingVormel::GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                              std::uint8_t& row, std::uint8_t& column) {
    return inner_.GetCircuitBreakerRowCol(selector, item, state, row, column);
}
// The six 16-bit references look alike to the compiler. After value and kind come two pairs, each
// with its lower limit first.
int ForwardingVormel::GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                       std::uint16_t& kind, std::uint16_t& minimum, std::uint16_t& maximum,
                                       std::uint16_t& bandLow, std::uint16_t& bandHigh) {
    return inner_.GetAnalogControl(selector, item, value, kind, minimum, maximum, bandLow, bandHigh);
}
// One capacity goes with two arrays, so the caller has to size both for it.
int ForwardingVormel::GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums, int* maximums,
                                             int capacity) {
    return inner_.GetAnalogDisplayLimits(selector, item, minimums, maximums, capacity);
}
int ForwardingVormel::GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item,
                                                      int* minimum, int* maximum) {
    return inner_.GetAnalogDisplayLimitsForDevice(deviceIndex, selector, item, minimum, maximum);
}
int ForwardingVormel::GetElevatorTrimLimits(std::uint8_t* limits) { return inner_.GetElevatorTrimLimits(limits); }
int ForwardingVormel::GetChangeStatusForClass(std::uint8_t itemClass) {
    return inner_.GetChangeStatusForClass(itemClass);
}
// Answers to the support queries are not cached. Each query goes to inner_, so a changed answer
// shows on the very next call.
int ForwardingVormel::IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsIndicatorSupported(selector, item);
}
int ForwardingVormel::IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsAnnunciatorSupported(selector, item);
}
int ForwardingVormel::IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsIlluminatorSupported(selector, item);
}
int ForwardingVormel::IsActuatorSupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsActuatorSupported(selector, item);
}
int ForwardingVormel::IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsDigitalDisplaySupported(selector, item);
}
int ForwardingVormel::IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return inner_.IsAnalogDisplaySupported(selector, item);
}
// The id has 16 bits here but 8 in BlankDevice, so a query can name ids that BlankDevice cannot
// carry: 256 would convert to 0 there.
int ForwardingVormel::IsBlankingSupported(std::uint16_t blankId) { return inner_.IsBlankingSupported(blankId); }
int ForwardingVormel::IsTestingSupported(std::uint16_t testId) { return inner_.IsTestingSupported(testId); }
// The value is not reduced to on or off; a 3 reaches inner_ as 3.
int ForwardingVormel::SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return inner_.SetIndicator(selector, item, value);
}
// Forwarded as a call of its own and not as SetIndicator with some value, so inner_ sees which
// call the caller made.
int ForwardingVormel::TurnOnIndicator(std::uint8_t selector, std::uint16_t item) {
    return inner_.TurnOnIndicator(selector, item);
}
int ForwardingVormel::TurnOffIndicator(std::uint8_t selector, std::uint16_t item) {
    return inner_.TurnOffIndicator(selector, item);
}
int ForwardingVormel::TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return inner_.TurnOnAnnunciator(selector, item);
}
int ForwardingVormel::TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return inner_.TurnOffAnnunciator(selector, item);
}
int ForwardingVormel::SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return inner_.SetIlluminator(selector, item, value);
}
// value is an int, while SetIndicator and SetIlluminator take 8 bits, so negative numbers and
// numbers above 255 arrive whole.
int ForwardingVormel::SetActuator(std::uint8_t selector, std::uint16_t item, int value) {
    return inner_.SetActuator(selector, item, value);
}
int ForwardingVormel::SetElevatorTrim(int value) { return inner_.SetElevatorTrim(value); }
// The breaker's present state is not looked at, so a trip is passed on even when the breaker is
// already tripped.
int ForwardingVormel::TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return inner_.TripCircuitBreaker(selector, item);
}
int ForwardingVormel::ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return inner_.ClearCircuitBreaker(selector, item);
}
int ForwardingVormel::SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) {
    return inner_.SetLandingGearIndicators(leg1, leg2, leg3);
}
int ForwardingVormel::SetMarkerBeaconIndicators(std::uint8_t value) { return inner_.SetMarkerBeaconIndicators(value); }
// value, digitCount and decimalPosition are neighbouring ints and are not compared with each
// other. A value with more digits than digitCount goes to inner_ as it is.
int ForwardingVormel::EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                                           int decimalPosition, std::uint8_t flagBit) {
    return inner_.EncodeDigitalDisplay(selector, item, value, digitCount, decimalPosition, flagBit);
}
int ForwardingVormel::EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                                 int decimalPosition, std::uint8_t flagBit) {
    return inner_.EncodeDigitalDisplayString(selector, item, text, decimalPosition, flagBit);
}
int ForwardingVormel::SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) {
    return inner_.SetAnalogDisplay(selector, item, permille);
}
// rawValue is not converted to or from the permille that SetAnalogDisplay takes, so a caller must
// not carry a number from one call to the other.
int ForwardingVormel::SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment, int rawValue) {
    return inner_.SetAnalogDisplaySegment(selector, item, segment, rawValue);
}
int ForwardingVormel::BlankDevice(std::uint8_t blankId) { return inner_.BlankDevice(blankId); }
int ForwardingVormel::TestDevice(std::uint8_t testId) { return inner_.TestDevice(testId); }
int ForwardingVormel::SetMetadata(std::uint8_t subCode, std::uint8_t value) {
    return inner_.SetMetadata(subCode, value);
}
int ForwardingVormel::SetElevatorTrimHandTurns(std::uint16_t turns) { return inner_.SetElevatorTrimHandTurns(turns); }
int ForwardingVormel::SetElevatorTrimTravelTime(std::uint16_t time) { return inner_.SetElevatorTrimTravelTime(time); }
// low is not compared with high; a reversed range is passed on as given.
int ForwardingVormel::SetElevatorTrimTakeoffRange(int low, int high) {
    return inner_.SetElevatorTrimTakeoffRange(low, high);
}
// Two char buffers without lengths, raw before text. The caller sizes both, and exchanging them
// would compile.
int ForwardingVormel::GetInputData(int deviceIndex, char* rawOut, char* textOut) {
    return inner_.GetInputData(deviceIndex, rawOut, textOut);
}
// itemClass is an int here and 8 bits wide in GetChangeStatusForClass, so numbers outside 0 to 255
// reach inner_ uncut.
int ForwardingVormel::IsClassOK(int itemClass) { return inner_.IsClassOK(itemClass); }
// No filter is stored in this layer. Set and reset go to inner_, so any filter state belongs to it
// and is shared with whoever else calls the same object.
int ForwardingVormel::ResetClassFilter() { return inner_.ResetClassFilter(); }
int ForwardingVormel::SetClassFilter(int itemClass) { return inner_.SetClassFilter(itemClass); }
int ForwardingVormel::ResetSelectorFilter() { return inner_.ResetSelectorFilter(); }
int ForwardingVormel::SetSelectorFilter(int selector) { return inner_.SetSelectorFilter(selector); }
// The set and reset pairs from here on differ by name alone: each setter takes one int and each
// reset takes nothing. A wrong name after inner_ would compile and address another kind of item,
// so both halves of a line must match.
int ForwardingVormel::ResetAnalogControlFilter() { return inner_.ResetAnalogControlFilter(); }
int ForwardingVormel::SetAnalogControlFilter(int item) { return inner_.SetAnalogControlFilter(item); }
int ForwardingVormel::ResetDigitalControlFilter() { return inner_.ResetDigitalControlFilter(); }
int ForwardingVormel::SetDigitalControlFilter(int item) { return inner_.SetDigitalControlFilter(item); }
int ForwardingVormel::ResetEncoderFilter() { return inner_.ResetEncoderFilter(); }
int ForwardingVormel::SetEncoderFilter(int item) { return inner_.SetEncoderFilter(item); }
int ForwardingVormel::ResetAnnunciatorFilter() { return inner_.ResetAnnunciatorFilter(); }
int ForwardingVormel::SetAnnunciatorFilter(int item) { return inner_.SetAnnunciatorFilter(item); }
int ForwardingVormel::ResetIndicatorFilter() { return inner_.ResetIndicatorFilter(); }
int ForwardingVormel::SetIndicatorFilter(int item) { return inner_.SetIndicatorFilter(item); }
int ForwardingVormel::ResetIlluminatorFilter() { return inner_.ResetIlluminatorFilter(); }
int ForwardingVormel::SetIlluminatorFilter(int item) { return inner_.SetIlluminatorFilter(item); }
int ForwardingVormel::ResetActuatorFilter() { return inner_.ResetActuatorFilter(); }
int ForwardingVormel::SetActuatorFilter(int item) { return inner_.SetActuatorFilter(item); }
int ForwardingVormel::ResetCircuitBreakerFilter() { return inner_.ResetCircuitBreakerFilter(); }
// This does not affect TripCircuitBreaker or ClearCircuitBreaker in this layer: they are forwarded
// for any item, and inner_ decides what a filter means for them.
int ForwardingVormel::SetCircuitBreakerFilter(int item) { return inner_.SetCircuitBreakerFilter(item); }
int ForwardingVormel::ResetDigitalDisplayFilter() { return inner_.ResetDigitalDisplayFilter(); }
int ForwardingVormel::SetDigitalDisplayFilter(int item) { return inner_.SetDigitalDisplayFilter(item); }
int ForwardingVormel::ResetAnalogDisplayFilter() { return inner_.ResetAnalogDisplayFilter(); }
int ForwardingVormel::SetAnalogDisplayFilter(int item) { return inner_.SetAnalogDisplayFilter(item); }
int ForwardingVormel::ResetCalibrationFilter() { return inner_.ResetCalibrationFilter(); }
int ForwardingVormel::SetCalibrationFilter(int item) { return inner_.SetCalibrationFilter(item); }
int ForwardingVormel::ResetMetadataFilter() { return inner_.ResetMetadataFilter(); }
// The number is passed on without a range check, as in the other setters, so inner_ also receives
// negative numbers and those too large for a 16-bit item.
int ForwardingVormel::SetMetadataFilter(int item) { return inner_.SetMetadataFilter(item); }

}  // namespace axo::testgui
