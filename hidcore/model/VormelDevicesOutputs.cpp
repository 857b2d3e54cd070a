// The item model's write side: every output command goes to each device
// that carries the item, over a snapshot of the item's device list.

#include "hidcore/model/VormelDevices.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/DigitalDisplayEncoding.h"

#include <algorithm>
#include <array>

namespace axo {

// The messages of one kind of send, and what a listed slot without a
// device adds to the result.
struct SendFailureMessages {
    const char* badIndex;
    const char* noDevice;
    int noDeviceResult;
};

namespace {

constexpr std::uint16_t kLandingGearIndicator = 1;  // INDICATOR_LANDING_GEAR_STATUS
constexpr std::uint16_t kMarkerBeaconIndicator = 3; // INDICATOR_MARKER_BEACON_STATUS
constexpr std::uint16_t kPitchTrimControl = 1;      // ACTUATOR_PITCH_TRIM_CONTROL
constexpr std::uint16_t kPitchTrimServo = 2;        // ACTUATOR_PITCH_TRIM_SERVO

constexpr SendFailureMessages kListMessages{"sendCommandToList: FAILURE: device index: %d",
                                                    "sendCommandToList: FAILURE: hid_device[%d] = NULL",
                                                    kDeviceFailed};
constexpr SendFailureMessages kEventListMessages{"sendEventCommandToList: FAILURE: device index: %d",
                                                         "sendEventCommandToList: FAILURE: hid_device[%d] = NULL",
                                                         0};
constexpr SendFailureMessages kGaugeMessages{"sendCommandToList: FAILURE: idx = %d",
                                                     "sendCommandToList: FAILURE: hid_device[%d] = NULL",
                                                     kDeviceFailed};

}  // namespace

// Under the mutex: true when the slot holds a device; otherwise reports the
// slot and ORs what its kind of send adds for it into result.
bool VormelDevices::deviceReady(int slot, const SendFailureMessages& messages, int& result) {
    if (slot < 0 || slot >= capacity()) {
        debugMessage(messages.badIndex, slot);
        return false;
    }
    if (!slotHoldsDevice(slot)) {
        if (firstTellOfAbsence(slot)) debugMessage(messages.noDevice, slot);
        result |= messages.noDeviceResult;
        return false;
    }
    absenceTold_.reset(static_cast<std::size_t>(slot));
    return true;
}

// Under the mutex, for a slot that holds a device.
int VormelDevices::sendBytes(int slot, const HidCommand& command, int length, HidDevice::WriterWake wake) {
    const auto bytes = std::span<const std::uint8_t>(command.bytes).first(
        static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kHidCommandSize))));
    return queueCommand(slots_[static_cast<std::size_t>(slot)], bytes, wake);
}

int VormelDevices::sendToSlot(int slot, const HidCommand& command, int length, const SendFailureMessages& messages) {
    AXOLock lock(mutex_);
    int result = 0;
    if (deviceReady(slot, messages, result)) result = sendBytes(slot, command, length);
    return result;
}

int VormelDevices::sendCommandToList(std::span<const int> slots, const HidCommand& command, int length) {
    // Kept also when no device carries the output: a panel that comes later shows it.
    if (length == kHidCommandSize) shown_.note(command);
    return sendToList(slots, command, length);
}

int VormelDevices::sendToList(std::span<const int> slots, const HidCommand& command, int length) {
    if (slots.empty()) return 0;  // most outputs of a pass: no lock for them
    AXOLock lock(mutex_);          // once for the list; each send's own taking is then the holder's
    int result = 0;
    for (int slot : slots) result |= sendToSlot(slot, command, length, kListMessages);
    return result;
}

int VormelDevices::sendEventCommandToList(std::span<const int> slots, AXOEvent& acknowledgement,
                                          const HidCommand& command, int length) {
    // Only the polling thread decodes the answer: it must not wait for it,
    // and it leaves the event alone, which a caller may be waiting on (the
    // poller re-sends the take-off range while a caller sets it).
    const bool waits = !onPollingThread();
    int result = 0;
    for (int slot : slots) {
        if (!sendForAcknowledgement(slot, waits ? &acknowledgement : nullptr, command, length, result,
                                    waits ? HidDevice::WriterWake::kNow : HidDevice::WriterWake::kLater))
            continue;
        if (waits && acknowledgement.wait(kAcknowledgementTimeoutMs) == AXOEvent::kTimeout) result |= 1;
    }
    return result;
}

bool VormelDevices::sendForAcknowledgement(int slot, AXOEvent* acknowledgement, const HidCommand& command,
                                           int length, int& result, HidDevice::WriterWake wake) {
    AXOLock lock(mutex_);
    if (!deviceReady(slot, kEventListMessages, result)) return false;
    if (acknowledgement) acknowledgement->reset();
    result |= sendBytes(slot, command, length, wake);
    return true;
}

int VormelDevices::sendToItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item,
                              const HidCommand& command, Shown shown) {
    if (shown == Shown::kKept && isItemAddress(itemClass, selector, item)) shown_.note(command);
    // A pass sends to items hundreds of times: the list is copied onto the
    // stack, not allocated. A slot is listed once, so a list fits there; a
    // longer one (copyInto says so) takes the allocated copy.
    const DeviceListTable* lists = itemClass == CLASS_ANALOG_DISPLAY ? nullptr : state_.tables.devicesOf(itemClass);
    if (lists && isItemAddress(itemClass, selector, item)) {
        std::array<int, HidIOMgr::kMaxDevices> room;
        const std::size_t count = lists->copyInto(itemIndex(itemClass, selector, item), room);
        if (count <= room.size()) return sendToList(std::span<const int>(room.data(), count), command);
    }
    return sendToList(itemDeviceList(itemClass, selector, item), command);
}

int VormelDevices::sendToOpenDevices(const HidCommand& command) { return sendToEveryDevice(command.bytes); }

// --- class outputs -----------------------------------------------------------

int VormelDevices::turnOnAnnunciator(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_ANNUNCIATOR, selector, item, annunciatorCommand(selector, item, true));
}

int VormelDevices::turnOffAnnunciator(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_ANNUNCIATOR, selector, item, annunciatorCommand(selector, item, false));
}

int VormelDevices::turnOnIndicator(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_INDICATOR, selector, item, indicatorCommand(selector, item, 1));
}

int VormelDevices::turnOffIndicator(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_INDICATOR, selector, item, indicatorCommand(selector, item, 0));
}

int VormelDevices::setIndicator(int, std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return sendToItem(CLASS_INDICATOR, selector, item, indicatorCommand(selector, item, value));
}

int VormelDevices::setIndicatorByItem(int, std::uint8_t item, std::uint8_t selector, int value) {
    // A value up to 255 goes as a byte, a wider one as 16 bits; the command
    // builder lays out both.
    const auto word = (value & 0xFF00) != 0 ? static_cast<std::uint16_t>(value) : static_cast<std::uint8_t>(value);
    return sendToItem(CLASS_INDICATOR, selector, item, indicatorCommand(selector, item, word));
}

int VormelDevices::setLandingGearIndicators(int device, int a, int b, int c) {
    const int value = static_cast<std::uint16_t>(a | b | c);
    return setIndicatorByItem(device, kLandingGearIndicator, 0, value) |
           setIndicatorByItem(device, kLandingGearIndicator, 1, value);
}

int VormelDevices::setMarkerBeaconIndicators(int, std::uint8_t value) {
    return sendToItem(CLASS_INDICATOR, 0, kMarkerBeaconIndicator, indicatorCommand(0, kMarkerBeaconIndicator, value));
}

int VormelDevices::setIlluminator(int, std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    return sendToItem(CLASS_ILLUMINATOR, selector, item, illuminatorCommand(selector, item, value));
}

int VormelDevices::notifyDigitalControlOperated(int, std::uint8_t selector, std::uint16_t illuminatorItem,
                                                std::uint16_t digitalItem, std::uint8_t value) {
    return sendToItem(CLASS_ILLUMINATOR, selector, illuminatorItem,
                      digitalControlOperatedCommand(selector, illuminatorItem, value, digitalItem), Shown::kNotice);
}

int VormelDevices::setActuator(int, std::uint8_t selector, std::uint16_t item, std::uint16_t value) {
    return sendToItem(CLASS_ACTUATOR, selector, item, actuatorCommand(selector, item, value));
}

int VormelDevices::setActuatorWord(int device, std::uint16_t item, std::uint8_t selector, std::uint16_t value) {
    return setActuator(device, selector, item, value);
}

int VormelDevices::setPitchTrimControl(int device, std::uint16_t value) {
    return setActuator(device, 0, kPitchTrimControl, value);
}

int VormelDevices::setElevatorTrim(int device, std::uint16_t value) {
    return setActuator(device, 0, kPitchTrimServo, value);
}

int VormelDevices::tripCircuitBreaker(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_CIRCUIT_BREAKER, selector, item, circuitBreakerCommand(selector, item, kBreakerTrip));
}

int VormelDevices::resetCircuitBreaker(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_CIRCUIT_BREAKER, selector, item, circuitBreakerCommand(selector, item, kBreakerReset));
}

int VormelDevices::clearCircuitBreaker(int, std::uint8_t selector, std::uint16_t item) {
    return sendToItem(CLASS_CIRCUIT_BREAKER, selector, item, circuitBreakerCommand(selector, item, kBreakerClear));
}

int VormelDevices::encodeDigitalDisplay(int, std::uint8_t selector, std::uint16_t item, int number,
                                        int digitCount, int decimalPosition, std::uint8_t flag) {
    return sendToItem(CLASS_DIGITAL_DISPLAY, selector, item,
                      digitalDisplayNumberCommand(selector, item, number, digitCount, decimalPosition, flag != 0));
}

int VormelDevices::encodeDigitalDisplayString(int, std::uint8_t selector, std::uint16_t item,
                                              std::string_view text, int decimalPosition, std::uint8_t flag) {
    return sendToItem(CLASS_DIGITAL_DISPLAY, selector, item,
                      digitalDisplayTextCommand(selector, item, text, decimalPosition, flag != 0));
}

int VormelDevices::blankDevice(int, std::uint8_t blankIndex) {
    return sendCommandToList(state_.tables.blankLists.snapshot(blankIndex),
                             metadataCommand(METADATA_BLANK_DEVICE, blankIndex));
}

int VormelDevices::testDevice(int, std::uint8_t testIndex) {
    return sendToList(state_.tables.testLists.snapshot(testIndex), metadataCommand(METADATA_TEST_DEVICE, testIndex));
}

// --- gauges ----------------------------------------------------------------

int VormelDevices::setAnalogDisplay(std::uint8_t selector, std::uint16_t item, int perMille) {
    if (isItemAddress(CLASS_ANALOG_DISPLAY, selector, item)) shown_.noteGauge(selector, item, perMille);
    return sendGauge(selector, item, perMille, nullptr);
}

int VormelDevices::sendGauge(std::uint8_t selector, std::uint16_t item, int perMille, const ReplaySlots* only) {
    int result = 0;
    for (const AnalogDisplayLimit& entry : analogDisplayLimits(selector, item))
        if (!only || isReplayedTo(*only, entry.slot))
            result |= sendToSlot(entry.slot,
                                 analogDisplayCommand(selector, item, gaugeRaw(entry.min, entry.max, perMille)),
                                 kHidCommandSize, kGaugeMessages);
    return result;
}

int VormelDevices::setAnalogDisplaySegment(std::uint8_t selector, std::uint16_t item, int n, int raw) {
    const AnalogDisplayList entries = analogDisplayLimits(selector, item);
    if (entries.empty()) return 0;
    // n counts from 0; a position beyond the entries (or below 0) means the first.
    const bool inRange = n >= 0 && static_cast<std::size_t>(n) < entries.size();
    const AnalogDisplayLimit& entry = entries[inRange ? static_cast<std::size_t>(n) : 0];
    return sendToSlot(entry.slot, analogDisplayCommand(selector, item, raw), kHidCommandSize, kGaugeMessages);
}

// --- every device ------------------------------------------------------------

int VormelDevices::setMetadata(std::uint8_t subCode, std::uint8_t value) {
    return sendToOpenDevices(metadataCommand(subCode, value));
}

int VormelDevices::pingDevices() { return sendToOpenDevices(metadataCommand(METADATA_PING)); }

}  // namespace axo
