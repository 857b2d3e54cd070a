#pragma once
// A scripted libVormel for the item model's tests. The input getters read a
// small item table that the test fills, with the library's rules: a switch,
// breaker or analog read reports a change when the value differs from the one the
// previous read returned or when the item's change mark is set, and the read
// clears the mark and remembers the value; a button read returns and clears
// the latched presses; an encoder read returns and clears both counts. An
// item the test has not put there is absent (result 0, outputs unwritten).
// Every other call is logged as "Name(arguments)" and returns the result the
// test set for that name (0 unless set).

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testgui/model/library/VormelApi.h"

namespace axo::testgui {

class ScriptedVormel : public VormelApi {
public:
    // The item table (class codes as the library's: 2 digital control, 3
    // encoder, 10 circuit breaker).
    void setSwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t position, std::uint8_t row = 0,
                   std::uint8_t column = 0, std::uint8_t extra = 0);
    void press(std::uint8_t selector, std::uint16_t item, std::uint8_t presses = 1);
    void turn(std::uint8_t selector, std::uint16_t item, int countA, int countB);
    void setBreaker(std::uint8_t selector, std::uint16_t item, std::uint8_t state, std::uint8_t row = 0,
                    std::uint8_t column = 0);
    // An analog control (class 1): a read reports a change when the value
    // differs from the previous read's or the change mark is set.
    void setAnalog(std::uint8_t selector, std::uint16_t item, std::uint16_t value, std::uint16_t minimum,
                   std::uint16_t maximum, std::uint16_t bandLow = 0, std::uint16_t bandHigh = 0);
    // AddAllVidDevices writes this many indices (0, 1, ...), as far as the
    // library can: at most VORMEL_MAX_VID_INSTANCES.
    int vidInstances = 0;
    // The mark a full report or a record of the item leaves.
    void markChanged(int itemClass, std::uint8_t selector, std::uint16_t item);
    // Makes every read of the item return result (a negative library code, say).
    void forceResult(int itemClass, std::uint8_t selector, std::uint16_t item, int result);
    // The output items some open device carries (classes 6 annunciator, 7
    // indicator, 8 illuminator, 9 actuator, 11 analog display, 12 digital display).
    // Every device carries such an output (GetSelectorForOutput answers for it)
    // unless setSupportedOn names the devices that do.
    void setSupported(int itemClass, std::uint8_t selector, std::uint16_t item);
    void setSupportedOn(int deviceIndex, int itemClass, std::uint8_t selector, std::uint16_t item);
    // The devices that carry an input (GetSelectorForItem answers its lowest
    // selector for them and -1 for the others). Until one is named, every
    // device carries every input at selector 0.
    void carryInputOn(int deviceIndex, int itemClass, std::uint8_t selector, std::uint16_t item) {
        inputCarriers_[{itemClass, selector, item}].insert(deviceIndex);
    }
    void setResult(const std::string& name, int result) { results_[name] = result; }
    // The limits of an analog display, one pair per device that carries it
    // (a limits read then returns the number of pairs written).
    void setDisplayLimits(std::uint16_t item, std::vector<std::pair<int, int>> limits) {
        displayLimits_[item] = std::move(limits);
    }

    bool callableFromAnyThread() const override { return false; }

    // The logged calls, getters and capability queries excepted.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // A line of the test's own among the logged calls (a pause, a repaint).
    void note(std::string line) { calls_.push_back(std::move(line)); }
    // Number of input-getter reads so far.
    int reads() const { return reads_; }

    // Scripted getters and capability queries.
    int GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) override;
    int GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item,
                                   std::uint8_t& position) override;
    int GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                         std::uint8_t& row, std::uint8_t& column) override;
    int GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                       std::uint8_t& extra) override;
    int GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) override;
    int GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state,
                                std::uint8_t& row, std::uint8_t& column) override;
    int IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsActuatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) override;
    int IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) override;

    // Logged calls.
    int SetVormelLogfileName(const char* name) override;
    int OpenVormel(int mode, int standalone, int maxDevices) override;
    int CloseVormel(int force) override;
    int SetAXODebugLevel(int level) override;
    int StartPollingDevices() override;
    // Not logged: a scripted library has no news (VORMEL_WRONG_LEVEL), so
    // the test GUI's tick keeps its full pace.
    int WaitForDeviceNews(int seen, int timeoutMs) override;
    int WakeDeviceNewsWaiters() override;
    int SetAnalogControlClipping(std::uint8_t on) override;
    int AddAllVormelDevices(std::uint8_t requestEnumeration) override;
    int AddAllVidDevices(int vendorId, int productId, int* indices) override;
    int AddVidDeviceInstance(int vendorId, int productId, int instance) override;
    int AddVidEnumerationRequest(int vendorId, int productId) override;
    int CheckForVidDeviceEnumeration(int* vendorId, int* productId, int* instance) override;
    int CheckForDeviceRemoval(int* deviceIndex) override;
    int RemoveDevice(int deviceIndex) override;
    int GetDeviceCount() override;
    int GetPid(int deviceIndex) override;
    int GetFullReportFromDevice(int deviceIndex) override;
    int GetLayoutOfDevice(int deviceIndex) override;
    int GetDeviceSelector(int deviceIndex) override;
    int GetSelectorForItem(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) override;
    int GetSelectorForOutput(int deviceIndex, std::uint8_t itemClass, std::uint16_t item) override;
    int GetFwVersion(std::uint8_t* record, int deviceIndex) override;
    int GetFwDate(std::uint8_t* record, int deviceIndex) override;
    int GetSlaveCount(int deviceIndex) override;
    int GetSlaveFwVersion(std::uint8_t* record, int deviceIndex, int slave) override;
    int GetSlaveFwDate(std::uint8_t* record, int deviceIndex, int slave) override;
    int QueueInput(int deviceIndex) override;
    int DiscardInput(int deviceIndex) override;
    int QueueJoystickInput(int deviceIndex) override;
    int DiscardJoystickInput(int deviceIndex) override;
    int GetJoystickAxisCount(int deviceIndex) override;
    int GetJoystickAxisSize(int deviceIndex) override;
    int GetJoystickButtonCount(int deviceIndex) override;
    int GetJoystick(int deviceIndex, std::uint8_t* record) override;
    int SetHidCommand(int deviceIndex, const std::uint8_t* command) override;
    int GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& kind,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& bandLow,
                         std::uint16_t& bandHigh) override;
    int GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums, int* maximums,
                               int capacity) override;
    int GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item, int* minimum,
                                        int* maximum) override;
    int GetElevatorTrimLimits(std::uint8_t* limits) override;
    // By default every class reads as changed on every call, so that every
    // poll pass runs; with classStatusFollowsItems a class reads 2 only after
    // a setter of the class (a device record), as the library's does.
    int GetChangeStatusForClass(std::uint8_t itemClass) override;
    bool classStatusFollowsItems = false;
    int IsBlankingSupported(std::uint16_t blankId) override;
    int IsTestingSupported(std::uint16_t testId) override;
    int SetIndicator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) override;
    int TurnOnIndicator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOffIndicator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOnAnnunciator(std::uint8_t selector, std::uint16_t item) override;
    int TurnOffAnnunciator(std::uint8_t selector, std::uint16_t item) override;
    int SetIlluminator(std::uint8_t selector, std::uint16_t item, std::uint8_t value) override;
    int SetActuator(std::uint8_t selector, std::uint16_t item, int value) override;
    int SetElevatorTrim(int value) override;
    int TripCircuitBreaker(std::uint8_t selector, std::uint16_t item) override;
    int ClearCircuitBreaker(std::uint8_t selector, std::uint16_t item) override;
    int SetLandingGearIndicators(std::uint16_t leg1, std::uint16_t leg2, std::uint16_t leg3) override;
    int SetMarkerBeaconIndicators(std::uint8_t value) override;
    int EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount,
                             int decimalPosition, std::uint8_t flagBit) override;
    int EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text,
                                   int decimalPosition, std::uint8_t flagBit) override;
    int SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) override;
    int SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment,
                                int rawValue) override;
    int BlankDevice(std::uint8_t blankId) override;
    int TestDevice(std::uint8_t testId) override;
    int SetMetadata(std::uint8_t subCode, std::uint8_t value) override;
    int SetElevatorTrimHandTurns(std::uint16_t turns) override;
    int SetElevatorTrimTravelTime(std::uint16_t time) override;
    int SetElevatorTrimTakeoffRange(int low, int high) override;
    int GetInputData(int deviceIndex, char* rawOut, char* textOut) override;
    int IsClassOK(int itemClass) override;
    int ResetClassFilter() override;
    int SetClassFilter(int itemClass) override;
    int ResetSelectorFilter() override;
    int SetSelectorFilter(int selector) override;
    int ResetAnalogControlFilter() override;
    int SetAnalogControlFilter(int item) override;
    int ResetDigitalControlFilter() override;
    int SetDigitalControlFilter(int item) override;
    int ResetEncoderFilter() override;
    int SetEncoderFilter(int item) override;
    int ResetAnnunciatorFilter() override;
    int SetAnnunciatorFilter(int item) override;
    int ResetIndicatorFilter() override;
    int SetIndicatorFilter(int item) override;
    int ResetIlluminatorFilter() override;
    int SetIlluminatorFilter(int item) override;
    int ResetActuatorFilter() override;
    int SetActuatorFilter(int item) override;
    int ResetCircuitBreakerFilter() override;
    int SetCircuitBreakerFilter(int item) override;
    int ResetDigitalDisplayFilter() override;
    int SetDigitalDisplayFilter(int item) override;
    int ResetAnalogDisplayFilter() override;
    int SetAnalogDisplayFilter(int item) override;
    int ResetCalibrationFilter() override;
    int SetCalibrationFilter(int item) override;
    int ResetMetadataFilter() override;
    int SetMetadataFilter(int item) override;

private:
    using Key = std::tuple<int, std::uint8_t, std::uint16_t>;
    struct Item {
        std::uint8_t value = 0;  // switch position or breaker state
        std::uint8_t lastRead = 0;
        bool changeMark = false;
        std::uint8_t presses = 0;
        int countA = 0;
        int countB = 0;
        std::uint8_t row = 0;
        std::uint8_t column = 0;
        std::uint8_t extra = 0;
        int forced = 0;  // non-zero: the result of every read
        std::uint16_t analog = 0;
        std::uint16_t analogLastRead = 0;
        std::uint16_t minimum = 0;
        std::uint16_t maximum = 0;
        std::uint16_t bandLow = 0;
        std::uint16_t bandHigh = 0;
    };

    Item* find(int itemClass, std::uint8_t selector, std::uint16_t item);
    int readLatched(Item& entry);
    int supported(int itemClass, std::uint8_t selector, std::uint16_t item) const;
    bool carries(int deviceIndex, const Key& output) const;
    int logged(const char* name, std::initializer_list<std::string> arguments);

    std::map<Key, Item> items_;
    std::set<Key> supported_;
    std::map<Key, std::set<int>> carriers_;  // an output's devices, where not every device
    std::map<Key, std::set<int>> inputCarriers_;
    std::map<std::string, int> results_;
    std::map<std::uint16_t, std::vector<std::pair<int, int>>> displayLimits_;
    std::vector<std::string> calls_;
    int reads_ = 0;
    std::set<int> changedClasses_;
};

}  // namespace axo::testgui
