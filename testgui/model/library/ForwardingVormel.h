/*
 * Wraps one VormelApi in another, so that a subclass can override the few calls it wants to change
 * and leave the others to the wrapped object. The wrapped object is given at construction and
 * reached through a reference that cannot be pointed elsewhere later. Control runs from the caller
 * through this object's virtual call to the same call on the wrapped one, and the int result comes
 * back the same way. Because both sides share the interface, such views can be stacked, each
 * taking the one below it as its inner.
 */
#pragma once
// The library interface handed on to another one call by call: the base of
// a view of the library that changes a few calls and passes the rest.

#include <utility>

#include "testgui/model/library/VormelApi.h"

namespace axo::testgui {

// The reference is the only data here, so whatever is remembered between calls, such as counts,
// filters or the installed log, lives in the inner object or in a subclass. The reference member
// also deletes assignment: a view stays with the inner it was built on.
class ForwardingVormel : public VormelApi {
public:
    // Nothing is owned or checked: the inner object must outlive this one. Pass it typed as
    // VormelApi&, because an argument whose static type is ForwardingVormel or a subclass matches
    // the copy constructor better, which would share that object's inner instead of wrapping the
    // object itself.
    explicit ForwardingVormel(VormelApi& inner) : inner_(inner) {}

    // A subclass uses this to reach the inner call from its own override; calling its own method
    // of the same name there would recurse. The result is non-const even on a const view, since
    // constness does not pass through a reference member.
    VormelApi& inner() const { return inner_; }

    // The view adds no locking and no state, so the inner's answer holds for it. A subclass with
    // mutable state of its own has to consider whether that answer still fits.
    bool callableFromAnyThread() const override { return inner_.callableFromAnyThread(); }
    // The log is installed in the inner object, so it hears commands in the form in which they
    // arrive there: one rewritten by a subclass shows up rewritten, and one that a subclass
    // answers itself does not reach it by this route. The move avoids a second copy of the
    // callable.
    void setCommandLog(CommandLog log) override { inner_.setCommandLog(std::move(log)); }
    int TakeVormelNotice(int* kind, char* text, int size) override { return inner_.TakeVormelNotice(kind, text, size); }
    // From here on, override ties each declaration to the interface: if a signature changes in
    // VormelApi, compilation stops here instead of leaving a separate method that is no longer
    // called through the base.
    int SetVormelLogfileName(const char* name) override;
    int OpenVormel(int mode, int standalone, int maxDevices) override;
    int CloseVormel(int force) override;
    int SetAXODebugLevel(int level) override;
    int StartPollingDevices() override;
    int WaitForDeviceNews(int seen, int timeoutMs) override;
    int WakeDeviceNewsWaiters() override;
    int SetAnalogControlClipping(std::uint8_t on) override;
    int AddAllVormelDevices(std::uint8_t requestEnumeration) override;
    // No capacity travels with indices, so the caller has to provide an array big enough for the
    // implementation; ScriptedVormel may write up to VORMEL_MAX_VID_INSTANCES entries.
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
    // The control reads return their values through references and their status as the int. An
    // override has to keep both in step: ScriptedVormel, for one, leaves the references untouched
    // when it returns 0 for an absent item.
    int GetDigitalControlAsAButton(std::uint8_t selector, std::uint16_t item, std::uint8_t& presses) override;
    int GetDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) override;
    int GetDigitalControlAsASwitchRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                         std::uint8_t& row, std::uint8_t& column) override;
    int GetDigitalControlAsASwitchXtra(std::uint8_t selector, std::uint16_t item, std::uint8_t& position,
                                       std::uint8_t& extra) override;
    int GetDigitalEncoder(std::uint8_t selector, std::uint16_t item, int& countA, int& countB) override;
    int GetCircuitBreakerRowCol(std::uint8_t selector, std::uint16_t item, std::uint8_t& state, std::uint8_t& row,
                                std::uint8_t& column) override;
    int GetAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& kind,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& bandLow,
                         std::uint16_t& bandHigh) override;
    // Both arrays are paired by index and need room for capacity entries each.
    int GetAnalogDisplayLimits(std::uint8_t selector, std::uint16_t item, int* minimums, int* maximums,
                               int capacity) override;
    int GetAnalogDisplayLimitsForDevice(int deviceIndex, std::uint8_t selector, std::uint16_t item, int* minimum,
                                        int* maximum) override;
    int GetElevatorTrimLimits(std::uint8_t* limits) override;
    int GetChangeStatusForClass(std::uint8_t itemClass) override;
    int IsIndicatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsAnnunciatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsIlluminatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsActuatorSupported(std::uint8_t selector, std::uint16_t item) override;
    int IsDigitalDisplaySupported(std::uint8_t selector, std::uint16_t item) override;
    int IsAnalogDisplaySupported(std::uint8_t selector, std::uint16_t item) override;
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
    int EncodeDigitalDisplay(std::uint8_t selector, std::uint16_t item, int value, int digitCount, int decimalPosition,
                             std::uint8_t flagBit) override;
    int EncodeDigitalDisplayString(std::uint8_t selector, std::uint16_t item, const char* text, int decimalPosition,
                                   std::uint8_t flagBit) override;
    int SetAnalogDisplay(std::uint8_t selector, std::uint16_t item, int permille) override;
    int SetAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int segment, int rawValue) override;
    int BlankDevice(std::uint8_t blankId) override;
    int TestDevice(std::uint8_t testId) override;
    int SetMetadata(std::uint8_t subCode, std::uint8_t value) override;
    int SetElevatorTrimHandTurns(std::uint16_t turns) override;
    int SetElevatorTrimTravelTime(std::uint16_t time) override;
    int SetElevatorTrimTakeoffRange(int low, int high) override;
    int GetInputData(int deviceIndex, char* rawOut, char* textOut) override;
    int IsClassOK(int itemClass) override;
    // The filters come in pairs, a Reset without arguments and a Set taking one id, for each kind
    // of thing filtered. A subclass that changes one half should look at the other too, as both
    // act on the same filter.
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
    // Not owned, and bound for the life of the object; destroying the view leaves the inner one
    // alone.
    VormelApi& inner_;
};

}  // namespace axo::testgui
