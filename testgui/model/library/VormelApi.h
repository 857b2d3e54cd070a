#pragma once
// The exports of libVormel that the test GUI calls, as one interface, so that
// the item model can be tested against a scripted library. The test GUI
// calls every export with device 0 and forwarding flag 0; the interface
// leaves both out and the linked implementation passes them.

#include <cstdint>
#include <functional>
#include <string>

#include "hidcore/names/ItemClass.h"

namespace axo::testgui {

class VormelApi {
public:
    virtual ~VormelApi() = default;

    // Whether any thread may call, as the linked library allows; a scripted
    // table belongs to its test's thread (its calls answer at once).
    virtual bool callableFromAnyThread() const { return true; }
    // Told of every command sent to the devices ("Name(arguments)") with its
    // result, on the thread that sent it; the linked library tells, a scripted one need not.
    using CommandLog = std::function<void(const std::string& call, int result)>;
    virtual void setCommandLog(CommandLog) {}

    // Library
    virtual int SetVormelLogfileName(const char* name) = 0;
    virtual int OpenVormel(int mode, int standalone, int maxDevices) = 0;
    virtual int CloseVormel(int force) = 0;
    virtual int SetAXODebugLevel(int level) = 0;
    virtual int StartPollingDevices() = 0;
    // The device news count, once it is no longer seen or timeoutMs passed;
    // negative where the library cannot tell (any thread may wait).
    virtual int WaitForDeviceNews(int seen, int timeoutMs) = 0;
    // Ends every news wait under way at once (any thread); negative where
    // the library cannot tell of news.
    virtual int WakeDeviceNewsWaiters() = 0;
    // Ends every full report under way, and every later one, at once (any
    // thread): for a program that stops.
    virtual int AbandonFullReports() { return 0; }
    virtual int SetAnalogControlClipping(std::uint8_t on) = 0;
    // What the user should be told (a refused device, a configuration kept
    // aside): one notice's kind and text, 0 when there is none.
    virtual int TakeVormelNotice(int* /*kind*/, char* /*text*/, int /*size*/) { return 0; }

    // Devices
    virtual int AddAllVormelDevices(std::uint8_t requestEnumeration) = 0;
    virtual int AddAllVidDevices(int vendorId, int productId, int* indices) = 0;
    virtual int AddVidDeviceInstance(int vendorId, int productId, int instance) = 0;
    virtual int AddVidEnumerationRequest(int vendorId, int productId) = 0;
    virtual int CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance) = 0;
    virtual int CheckForDeviceRemoval(int* deviceIndex) = 0;
    virtual int RemoveDevice(int deviceIndex) = 0;
    virtual int GetDeviceCount() = 0;
    virtual int GetPid(int deviceIndex) = 0;
    virtual int GetFullReportFromDevice(int deviceIndex) = 0;
    // The layout selection the device's own report carried; negative: none.
    virtual int GetLayoutOfDevice(int deviceIndex) = 0;
    virtual int GetDeviceSelector(int deviceIndex) = 0;
    virtual int GetSelectorForItem(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) = 0;
    virtual int GetSelectorForOutput(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) = 0;
    // The selector under which the device carries an input or announced an output; -1.
    int selectorOnDevice(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) {
        return isInputClass(itemClass) ? GetSelectorForItem(deviceIndex, itemClass, item)
                                       : GetSelectorForOutput(deviceIndex, itemClass, item);
    }
    virtual int GetFwVersion(std::uint8_t* record, int deviceIndex) = 0;
    virtual int GetFwDate(std::uint8_t* record, int deviceIndex) = 0;
    virtual int GetSlaveCount(int deviceIndex) = 0;
    virtual int GetSlaveFwVersion(std::uint8_t* record, int deviceIndex, int slave) = 0;
    virtual int GetSlaveFwDate(std::uint8_t* record, int deviceIndex, int slave) = 0;
    virtual int QueueInput(int deviceIndex) = 0;
    virtual int DiscardInput(int deviceIndex) = 0;
    virtual int QueueJoystickInput(int deviceIndex) = 0;
    virtual int DiscardJoystickInput(int deviceIndex) = 0;
    virtual int GetJoystickAxisCount(int deviceIndex) = 0;
    virtual int GetJoystickAxisSize(int deviceIndex) = 0;
    virtual int GetJoystickButtonCount(int deviceIndex) = 0;
    virtual int GetJoystick(int deviceIndex, std::uint8_t* record) = 0;
    virtual int SetHidCommand(int deviceIndex, const std::uint8_t* command) = 0;

    // Item getters
    virtual int GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item,
                                           std::uint8_t& presses) = 0;
    virtual int GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item,
                                           std::uint8_t& position) = 0;
    virtual int GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item,
                                                 std::uint8_t& position, std::uint8_t& row,
                                                 std::uint8_t& column) = 0;
    virtual int GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item,
                                               std::uint8_t& position, std::uint8_t& extra) = 0;
    virtual int GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) = 0;
    virtual int GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                        std::uint8_t& row, std::uint8_t& column) = 0;
    virtual int GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                 std::uint16_t& kind, std::uint16_t& minimum, std::uint16_t& maximum,
                                 std::uint16_t& bandLow, std::uint16_t& bandHigh) = 0;
    virtual int GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums,
                                       int* maximums, int capacity) = 0;
    // The ends the device announced for its gauge: 1 with them, or 0 (both 0)
    // where it did not announce the gauge under the selector.
    virtual int GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item,
                                                int* minimum, int* maximum) = 0;
    virtual int GetElevatorTrimLimits(std::uint8_t* limits) = 0;
    // 2 when an input of the class (1, 2, 3, 10) changed since the last call.
    virtual int GetChangeStatusForClass(std::uint8_t itemClass) = 0;

    // Capability queries
    virtual int IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsActuatorSupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int IsBlankingSupported(std::uint16_t blankId) = 0;
    virtual int IsTestingSupported(std::uint16_t testId) = 0;

    // Outputs (device 0)
    virtual int SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) = 0;
    virtual int TurnOnIndicator(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int TurnOffIndicator(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) = 0;
    virtual int SetActuator(std::uint8_t selector, std::uint16_t item, int value) = 0;
    virtual int SetElevatorTrim(int value) = 0;
    virtual int TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) = 0;
    virtual int SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) = 0;
    virtual int SetMarkerBeaconIndicators(std::uint8_t value) = 0;
    virtual int EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                                     int decimalPosition, std::uint8_t flagBit) = 0;
    virtual int EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                           int decimalPosition, std::uint8_t flagBit) = 0;
    virtual int SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) = 0;
    virtual int SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment,
                                        int rawValue) = 0;
    virtual int BlankDevice(std::uint8_t blankId) = 0;
    virtual int TestDevice(std::uint8_t testId) = 0;
    virtual int SetMetadata(std::uint8_t subCode, std::uint8_t value) = 0;
    virtual int SetElevatorTrimHandTurns(std::uint16_t turns) = 0;
    virtual int SetElevatorTrimTravelTime(std::uint16_t time) = 0;
    virtual int SetElevatorTrimTakeoffRange(int low, int high) = 0;

    // Text mode
    virtual int GetInputData(int deviceIndex, char* rawOut, char* textOut) = 0;
    virtual int IsClassOK(int itemClass) = 0;
    virtual int ResetClassFilter() = 0;
    virtual int SetClassFilter(int itemClass) = 0;
    virtual int ResetSelectorFilter() = 0;
    virtual int SetSelectorFilter(int selector) = 0;
    virtual int ResetAnalogControlFilter() = 0;
    virtual int SetAnalogControlFilter(int item) = 0;
    virtual int ResetDigitalControlFilter() = 0;
    virtual int SetDigitalControlFilter(int item) = 0;
    virtual int ResetEncoderFilter() = 0;
    virtual int SetEncoderFilter(int item) = 0;
    virtual int ResetAnnunciatorFilter() = 0;
    virtual int SetAnnunciatorFilter(int item) = 0;
    virtual int ResetIndicatorFilter() = 0;
    virtual int SetIndicatorFilter(int item) = 0;
    virtual int ResetIlluminatorFilter() = 0;
    virtual int SetIlluminatorFilter(int item) = 0;
    virtual int ResetActuatorFilter() = 0;
    virtual int SetActuatorFilter(int item) = 0;
    virtual int ResetCircuitBreakerFilter() = 0;
    virtual int SetCircuitBreakerFilter(int item) = 0;
    virtual int ResetDigitalDisplayFilter() = 0;
    virtual int SetDigitalDisplayFilter(int item) = 0;
    virtual int ResetAnalogDisplayFilter() = 0;
    virtual int SetAnalogDisplayFilter(int item) = 0;
    virtual int ResetCalibrationFilter() = 0;
    virtual int SetCalibrationFilter(int item) = 0;
    virtual int ResetMetadataFilter() = 0;
    virtual int SetMetadataFilter(int item) = 0;
};

}  // namespace axo::testgui
