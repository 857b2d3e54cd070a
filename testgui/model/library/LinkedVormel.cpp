/*
 * Implements the interface on the linked library by calling the global C function of the same name
 * and returning its result unchanged. Extra arguments that the C functions take and the interface
 * does not offer are filled with 0 here, and references become pointers. Queries, setup and filter
 * calls go straight through. Commands to the hardware mostly pass through sent(), which reports
 * the call and its result to commandLog_ when a log is set. That log is the only state used here;
 * everything else is kept by the library, so it is not separate for two objects of this class.
 */
#include "testgui/model/library/LinkedVormel.h"

#include "hidcore/base/TextFormat.h"
#include "hidlib/Vormel.h"

namespace axo::testgui {

// Replaces the earlier log. An empty callable turns reporting off, because sent() and
// SetHidCommand test it before building any text.
void LinkedVormel::setCommandLog(CommandLog log) { commandLog_ = std::move(log); }

// Receives the result of a library call that has already been made: the call stands in the
// argument list, so it finishes before this body starts. It reports that call as text and hands
// the result back, which lets a command be written as one return statement. The body is in this
// source file, so only code here can instantiate it. Values must be types std::to_string accepts;
// 8-bit ones are promoted to int and print as numbers, so 65 gives "65" and not "A".
template <typename... Values>
int LinkedVormel::sent(const char* name, int result, Values... values) const {
    // Leaving early keeps the cost of string building away from commands when nobody listens.
    if (!commandLog_) return result;
    std::string call = std::string(name) + "(";
    // The fold below appends the values from left to right. The separator is empty for the first
    // and ", " from then on, so no comma leads or trails: SetIndicator with selector 0, item 5 and
    // value 1 becomes "SetIndicator(0, 5, 1)".
    const char* separator = "";
    ((call += separator + std::to_string(values), separator = ", "), ...);
    // The log runs on the calling thread before the command returns, so a slow log holds up the
    // caller. Failing results are reported like good ones.
    commandLog_(call + ")", result);
    return result;
}

// The leading :: is essential in all these methods. Without it the name would be looked up in the
// class first, and the method would call itself or fail to match the argument list.
int LinkedVormel::SetVormelLogfileName(const char* name) {
    return ::SetVormelLogfileName(name);
}
int LinkedVormel::OpenVormel(int mode, int standalone, int maxDevices) {
    return ::OpenVormel(mode, standalone, maxDevices);
}
int LinkedVormel::CloseVormel(int force) {
    return ::CloseVormel(force);
}
int LinkedVormel::SetAXODebugLevel(int level) {
    return ::SetAXODebugLevel(level);
}
// The interface offers no arguments for this call, so both of the library's are fixed at 0.
int LinkedVormel::StartPollingDevices() {
    return ::StartPollingDevices(0, 0);
}

// The status comes back uninterpreted, as with the other calls here; telling the outcomes apart is
// left to the caller.
int LinkedVormel::WaitForDeviceNews(int seen, int timeoutMs) { return ::WaitForDeviceNews(seen, timeoutMs); }
int LinkedVormel::WakeDeviceNewsWaiters() { return ::WakeDeviceNewsWaiters(); }
int LinkedVormel::AbandonFullReports() { return ::AbandonFullReports(); }
// kind, text and size reach the library as given. Nothing is checked on the way, so size must
// match the real length of the text buffer.
int LinkedVormel::TakeVormelNotice(int* kind, char* text, int size) { return ::TakeVormelNotice(kind, text, size); }
// The last argument of the library call is fixed at 0, a pattern that runs through most of the
// calls below. The value is not visible to callers or to the command log.
int LinkedVormel::SetAnalogControlClipping(std::uint8_t on) {
    return ::SetAnalogControlClipping(on, 0);
}
int LinkedVormel::AddAllVormelDevices(std::uint8_t requestEnumeration) {
    return ::AddAllVormelDevices(requestEnumeration, 0);
}
// The library writes straight into the caller's array, and no length is passed along with it.
int LinkedVormel::AddAllVidDevices(int vendorId, int productId, int* indices) {
    return ::AddAllVidDevices(vendorId, productId, indices, 0);
}
int LinkedVormel::AddVidDeviceInstance(int vendorId, int productId, int instance) {
    return ::AddVidDeviceInstance(vendorId, productId, instance, 0);
}
int LinkedVormel::AddVidEnumerationRequest(int vendorId, int productId) {
    return ::AddVidEnumerationRequest(vendorId, productId, 0);
}
int LinkedVormel::CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance) {
    return ::CheckForVidDeviceEnumeration(vendorId, productId, instance, 0);
}
// The pointer goes through as it is, and the status decides whether it was filled: with no device
// open the library returns -300, which the test beside this class expects.
int LinkedVormel::CheckForDeviceRemoval(int* deviceIndex) {
    return ::CheckForDeviceRemoval(deviceIndex, 0);
}
int LinkedVormel::RemoveDevice(int deviceIndex) {
    return ::RemoveDevice(deviceIndex, 0);
}
int LinkedVormel::GetDeviceCount() {
    return ::GetDeviceCount(0);
}
int LinkedVormel::GetPid(int deviceIndex) {
    return ::GetPid(deviceIndex, 0);
}
int LinkedVormel::GetFullReportFromDevice(int deviceIndex) {
    return ::GetFullReportFromDevice(deviceIndex, 0);
}
int LinkedVormel::GetLayoutOfDevice(int deviceIndex) {
    return ::GetLayoutOfDevice(deviceIndex, 0);
}
int LinkedVormel::GetDeviceSelector(int deviceIndex) {
    return ::GetDeviceSelector(deviceIndex, 0);
}
// For inputs and outputs there are two separate library functions; this one and
// GetSelectorForOutput must not be swapped, as the library answers for outputs only through the
// latter.
int LinkedVormel::GetSelectorForItem(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    return ::GetSelectorForItem(deviceIndex, itemClass, item, 0);
}

int LinkedVormel::GetSelectorForOutput(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
    return ::GetSelectorForOutput(deviceIndex, itemClass, item, 0);
}
// In the firmware calls the output buffer comes before the device index, while GetJoystick has
// them the other way round. The types differ, so a swap fails to compile.
int LinkedVormel::GetFwVersion(std::uint8_t* record, int deviceIndex) {
    return ::GetFwVersion(record, deviceIndex, 0);
}
int LinkedVormel::GetFwDate(std::uint8_t* record, int deviceIndex) {
    return ::GetFwDate(record, deviceIndex, 0);
}
int LinkedVormel::GetSlaveCount(int deviceIndex) {
    return ::GetSlaveCount(deviceIndex, 0);
}
int LinkedVormel::GetSlaveFwVersion(std::uint8_t* record, int deviceIndex, int slave) {
    return ::GetSlaveFwVersion(record, deviceIndex, slave, 0);
}
int LinkedVormel::GetSlaveFwDate(std::uint8_t* record, int deviceIndex, int slave) {
    return ::GetSlaveFwDate(record, deviceIndex, slave, 0);
}
int LinkedVormel::QueueInput(int deviceIndex) {
    return ::QueueInput(deviceIndex, 0);
}
int LinkedVormel::DiscardInput(int deviceIndex) {
    return ::DiscardInput(deviceIndex, 0);
}
int LinkedVormel::QueueJoystickInput(int deviceIndex) {
    return ::QueueJoystickInput(deviceIndex, 0);
}
int LinkedVormel::DiscardJoystickInput(int deviceIndex) {
    return ::DiscardJoystickInput(deviceIndex, 0);
}
int LinkedVormel::GetJoystickAxisCount(int deviceIndex) {
    return ::GetJoystickAxisCount(deviceIndex, 0);
}
int LinkedVormel::GetJoystickAxisSize(int deviceIndex) {
    return ::GetJoystickAxisSize(deviceIndex, 0);
}
int LinkedVormel::GetJoystickButtonCount(int deviceIndex) {
    return ::GetJoystickButtonCount(deviceIndex, 0);
}
// The record is a bare byte pointer without a length; the caller must know the size the library
// fills.
int LinkedVormel::GetJoystick(int deviceIndex, std::uint8_t* record) {
    return ::GetJoystick(deviceIndex, record, 0);
}
// Builds its log line by hand because the command is a byte array, which sent() cannot print. The
// order is the same as there: library first, then log, then the unchanged result.
int LinkedVormel::SetHidCommand(int deviceIndex, const std::uint8_t* command) {
    const int result = ::SetHidCommand(deviceIndex, command, 0);
    // A null command is still passed to the library, but is not logged, since the loop below would
    // read through it.
    if (commandLog_ && command) {
        std::string call = "SetHidCommand(" + std::to_string(deviceIndex);
        // Reads exactly ten bytes, so a non-null command must have that many. The first one
        // carries the comma that ends the device index and the others only a space: device 3 with
        // bytes 1, 10 and then zeros starts as "SetHidCommand(3, 01 0A 00".
        for (int byte = 0; byte < 10; ++byte) call += formatText(byte == 0 ? ", %02X" : " %02X", command[byte]);
        commandLog_(call + ")", result);
    }
    return result;
}
// The interface takes references where the library takes pointers, so the library gets a real
// address here and callers have no null case to think of. The same holds for the other control
// reads below.
int LinkedVormel::GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item,
                                             std::uint8_t& presses) {
    return ::GetDigitalControlAsAButton(selector, item, &presses);
}
int LinkedVormel::GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item,
                                             std::uint8_t& position) {
    return ::GetDigitalControlAsASwitch(selector, item, &position);
}
// Takes the closing 0 that the plain switch, Xtra, button and encoder reads do not have. These C
// signatures differ, so check the argument list before copying one line to another.
int LinkedVormel::GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item,
                                                   std::uint8_t& position, std::uint8_t& row,
                                                   std::uint8_t& column) {
    return ::GetDigitalControlAsASwitchRowCol(selector, item, &position, &row, &column, 0);
}
int LinkedVormel::GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item,
                                                 std::uint8_t& position, std::uint8_t& extra) {
    return ::GetDigitalControlAsASwitchXtra(selector, item, &position, &extra);
}
int LinkedVormel::GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) {
    return ::GetDigitalEncoder(selector, item, &countA, &countB);
}
int LinkedVormel::GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                          std::uint8_t& row, std::uint8_t& column) {
    return ::GetCircuitBreakerRowCol(selector, item, &state, &row, &column, 0);
}
// Six outputs of the same type are passed by position. Swapping two of them compiles without
// complaint, so the order here has to follow the library's exactly.
int LinkedVormel::GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                   std::uint16_t& kind, std::uint16_t& minimum, std::uint16_t& maximum,
                                   std::uint16_t& bandLow, std::uint16_t& bandHigh) {
    return ::GetAnalogControl(selector, item, &value, &kind, &minimum, &maximum, &bandLow, &bandHigh, 0);
}
// capacity is the number of entries in each of the two arrays, not of both together.
int LinkedVormel::GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums,
                                         int* maximums, int capacity) {
    return ::GetAnalogDisplayLimits(selector, item, minimums, maximums, capacity, 0);
}
// Unlike the call above, this one writes a single pair for one device, so no capacity is needed.
int LinkedVormel::GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item,
                                                  int* minimum, int* maximum) {
    return ::GetAnalogDisplayLimitsForDevice(deviceIndex, selector, item, minimum, maximum, 0);
}
int LinkedVormel::GetElevatorTrimLimits(std::uint8_t* limits) {
    return ::GetElevatorTrimLimits(limits, 0);
}
int LinkedVormel::GetChangeStatusForClass(std::uint8_t itemClass) {
    return ::GetChangeStatusForClass(itemClass, 0);
}
int LinkedVormel::IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsIndicatorSupported(selector, item, 0);
}
int LinkedVormel::IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsAnnunciatorSupported(selector, item, 0);
}
int LinkedVormel::IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsIlluminatorSupported(selector, item, 0);
}
int LinkedVormel::IsActuatorSupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsActuatorSupported(selector, item, 0);
}
int LinkedVormel::IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsDigitalDisplaySupported(selector, item, 0);
}
int LinkedVormel::IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) {
    return ::IsAnalogDisplaySupported(selector, item, 0);
}
int LinkedVormel::IsBlankingSupported(std::uint16_t blankId) {
    return ::IsBlankingSupported(blankId, 0);
}
int LinkedVormel::IsTestingSupported(std::uint16_t testId) {
    return ::IsTestingSupported(testId, 0);
}
// Between the name and the logged values stands the real library call, with its fixed leading and
// closing 0. Those two are left out of the log, which shows just what the caller passed. The
// following commands are built the same way, so an added parameter has to be written twice: once
// for the library and once for the log.
int LinkedVormel::SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return sent("SetIndicator", ::SetIndicator(0, selector, item, value, 0), selector, item, value);
}
int LinkedVormel::TurnOnIndicator(std::uint8_t selector, std::uint16_t item) {
    return sent("TurnOnIndicator", ::TurnOnIndicator(0, selector, item, 0), selector, item);
}
int LinkedVormel::TurnOffIndicator(std::uint8_t selector, std::uint16_t item) {
    return sent("TurnOffIndicator", ::TurnOffIndicator(0, selector, item, 0), selector, item);
}
int LinkedVormel::TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return sent("TurnOnAnnunciator", ::TurnOnAnnunciator(0, selector, item, 0), selector, item);
}
int LinkedVormel::TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) {
    return sent("TurnOffAnnunciator", ::TurnOffAnnunciator(0, selector, item, 0), selector, item);
}
int LinkedVormel::SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return sent("SetIlluminator", ::SetIlluminator(0, selector, item, value, 0), selector, item, value);
}
// The library takes an unsigned short, so the value is reduced modulo 65536 on the way: 70000
// arrives as 4464 and -1 as 65535. The log shows the int as the caller gave it.
int LinkedVormel::SetActuator(std::uint8_t selector, std::uint16_t item, int value) {
    return sent("SetActuator", ::SetActuator(0, selector, item, static_cast<unsigned short>(value), 0), selector, item, value);
}
// Narrowed like the actuator value, with the full int in the log.
int LinkedVormel::SetElevatorTrim(int value) {
    return sent("SetElevatorTrim", ::SetElevatorTrim(0, static_cast<unsigned short>(value), 0), value);
}
int LinkedVormel::TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return sent("TripCircuitBreaker", ::TripCircuitBreaker(0, selector, item, 0), selector, item);
}
int LinkedVormel::ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) {
    return sent("ClearCircuitBreaker", ::ClearCircuitBreaker(0, selector, item, 0), selector, item);
}
// The three legs go out in one library call and so make one log line.
int LinkedVormel::SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) {
    return sent("SetLandingGearIndicators", ::SetLandingGearIndicators(0, leg1, leg2, leg3, 0), leg1, leg2, leg3);
}
int LinkedVormel::SetMarkerBeaconIndicators(std::uint8_t value) {
    return sent("SetMarkerBeaconIndicators", ::SetMarkerBeaconIndicators(0, value, 0), value);
}
// All six values are logged in the order of the parameters, flagBit last and printed as a number.
int LinkedVormel::EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                                       int decimalPosition, std::uint8_t flagBit) {
    return sent("EncodeDigitalDisplay", ::EncodeDigitalDisplay(0, selector, item, value, digitCount, decimalPosition, flagBit, 0), selector, item, value, digitCount, decimalPosition, flagBit);
}
// The text argument is why this one bypasses sent(): std::to_string has no form for a C string.
// The call goes straight to the library and makes no command log line.
int LinkedVormel::EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                             int decimalPosition, std::uint8_t flagBit) {
    return ::EncodeDigitalDisplayString(0, selector, item, text, decimalPosition, flagBit, 0);
}
// This library function has no leading 0 argument, unlike the indicator and actuator commands
// above; only the closing one is added.
int LinkedVormel::SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) {
    return sent("SetAnalogDisplay", ::SetAnalogDisplay(selector, item, permille, 0), selector, item, permille);
}
// Here the caller supplies a raw value for one segment, while SetAnalogDisplay takes permille for
// the item. Neither is converted or range checked at this level.
int LinkedVormel::SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment,
                                          int rawValue) {
    return sent("SetAnalogDisplaySegment", ::SetAnalogDisplaySegment(selector, item, segment, rawValue, 0), selector, item, segment, rawValue);
}
int LinkedVormel::BlankDevice(std::uint8_t blankId) {
    return sent("BlankDevice", ::BlankDevice(0, blankId, 0), blankId);
}
int LinkedVormel::TestDevice(std::uint8_t testId) {
    return sent("TestDevice", ::TestDevice(0, testId, 0), testId);
}
// From here to the takeoff range the commands name no selector or item, and so the log lines carry
// just their one or two values.
int LinkedVormel::SetMetadata(std::uint8_t subCode, std::uint8_t value) {
    return sent("SetMetadata", ::SetMetadata(subCode, value, 0), subCode, value);
}
int LinkedVormel::SetElevatorTrimHandTurns(std::uint16_t turns) {
    return sent("SetElevatorTrimHandTurns", ::SetElevatorTrimHandTurns(turns, 0), turns);
}
int LinkedVormel::SetElevatorTrimTravelTime(std::uint16_t time) {
    return sent("SetElevatorTrimTravelTime", ::SetElevatorTrimTravelTime(time, 0), time);
}
int LinkedVormel::SetElevatorTrimTakeoffRange(int low, int high) {
    return sent("SetElevatorTrimTakeoffRange", ::SetElevatorTrimTakeoffRange(low, high, 0), low, high);
}
// Two output buffers without lengths: both have to be as large as the library's own contract asks.
int LinkedVormel::GetInputData(int deviceIndex, char* rawOut, char* textOut) {
    return ::GetInputData(deviceIndex, rawOut, textOut, 0);
}
int LinkedVormel::IsClassOK(int itemClass) {
    return ::IsClassOK(itemClass, 0);
}
// The filter calls take effect inside the library and are not reported to the command log. As the
// filters are the library's, a setting made through one object also holds for another one in the
// same process.
int LinkedVormel::ResetClassFilter() {
    return ::ResetClassFilter(0);
}
int LinkedVormel::SetClassFilter(int itemClass) {
    return ::SetClassFilter(itemClass, 0);
}
int LinkedVormel::ResetSelectorFilter() {
    return ::ResetSelectorFilter(0);
}
int LinkedVormel::SetSelectorFilter(int selector) {
    return ::SetSelectorFilter(selector, 0);
}
int LinkedVormel::ResetAnalogControlFilter() {
    return ::ResetAnalogControlFilter(0);
}
int LinkedVormel::SetAnalogControlFilter(int item) {
    return ::SetAnalogControlFilter(item, 0);
}
int LinkedVormel::ResetDigitalControlFilter() {
    return ::ResetDigitalControlFilter(0);
}
int LinkedVormel::SetDigitalControlFilter(int item) {
    return ::SetDigitalControlFilter(item, 0);
}
int LinkedVormel::ResetEncoderFilter() {
    return ::ResetEncoderFilter(0);
}
int LinkedVormel::SetEncoderFilter(int item) {
    return ::SetEncoderFilter(item, 0);
}
int LinkedVormel::ResetAnnunciatorFilter() {
    return ::ResetAnnunciatorFilter(0);
}
int LinkedVormel::SetAnnunciatorFilter(int item) {
    return ::SetAnnunciatorFilter(item, 0);
}
int LinkedVormel::ResetIndicatorFilter() {
    return ::ResetIndicatorFilter(0);
}
int LinkedVormel::SetIndicatorFilter(int item) {
    return ::SetIndicatorFilter(item, 0);
}
int LinkedVormel::ResetIlluminatorFilter() {
    return ::ResetIlluminatorFilter(0);
}
int LinkedVormel::SetIlluminatorFilter(int item) {
    return ::SetIlluminatorFilter(item, 0);
}
int LinkedVormel::ResetActuatorFilter() {
    return ::ResetActuatorFilter(0);
}
int LinkedVormel::SetActuatorFilter(int item) {
    return ::SetActuatorFilter(item, 0);
}
int LinkedVormel::ResetCircuitBreakerFilter() {
    return ::ResetCircuitBreakerFilter(0);
}
int LinkedVormel::SetCircuitBreakerFilter(int item) {
    return ::SetCircuitBreakerFilter(item, 0);
}
int LinkedVormel::ResetDigitalDisplayFilter() {
    return ::ResetDigitalDisplayFilter(0);
}
int LinkedVormel::SetDigitalDisplayFilter(int item) {
    return ::SetDigitalDisplayFilter(item, 0);
}
int LinkedVormel::ResetAnalogDisplayFilter() {
    return ::ResetAnalogDisplayFilter(0);
}
int LinkedVormel::SetAnalogDisplayFilter(int item) {
    return ::SetAnalogDisplayFilter(item, 0);
}
int LinkedVormel::ResetCalibrationFilter() {
    return ::ResetCalibrationFilter(0);
}
int LinkedVormel::SetCalibrationFilter(int item) {
    return ::SetCalibrationFilter(item, 0);
}
int LinkedVormel::ResetMetadataFilter() {
    return ::ResetMetadataFilter(0);
}
int LinkedVormel::SetMetadataFilter(int item) {
    return ::SetMetadataFilter(item, 0);
}

}  // namespace axo::testgui
