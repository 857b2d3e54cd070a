// The item model's trim settings and firmware queries. Trim commands go to
// the devices of the axis's trim-wheel item (analog control, selector 0).

#include "hidcore/model/VormelDevices.h"

#include <algorithm>

namespace axo {

namespace {

// A per-mille point of the limits span in raw trim units: 64-bit arithmetic
// truncated toward zero, held to the command's 16 bits.
std::uint16_t takeoffRaw(std::uint16_t min, std::uint16_t max, int perMille) {
    // Multiplying before dividing keeps the fraction until the end: limits 0 to 1023 at 700 per
    // mille give 716100 / 1000 = 716. The per-mille value is not checked here, and 64 bits hold
    // the product of a 16-bit span and any int. A max below min simply gives a negative span.
    const std::int64_t raw = min + (static_cast<std::int64_t>(max) - min) * perMille / 1000;
    // A per-mille value outside 0 to 1000 can leave the 16-bit range: limits 100 and 900 at -200
    // give 100 - 160 = -60. Without the clamp the cast would turn that into 65476; with it the
    // command carries 0.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(raw, 0, 0xFFFF));
}

// The axis is used directly as the row of kTrimAxes, with no bounds check, so the table needs a
// row for each axis in the order of the enum's values.
std::uint16_t trimItemOf(TrimAxis axis) { return kTrimAxes[static_cast<std::size_t>(axis)].item; }
std::uint8_t trimIdOf(TrimAxis axis) { return kTrimAxes[static_cast<std::size_t>(axis)].trimId; }

}  // namespace

// The device list is looked up for each call, so a wheel that has come or gone since the last
// command is taken into account.
int VormelDevices::sendTrimCommand(TrimAxis axis, const HidCommand& command, bool acknowledged) {
    const ItemDeviceList slots = itemDeviceList(CLASS_ANALOG_CONTROL, 0, trimItemOf(axis));
    if (!acknowledged) return sendCommandToList(slots, command);
    // The event is picked by axis, so a sender waits on the event of the axis it set and not on
    // another axis's.
    return sendEventCommandToList(slots, trimAcknowledged_[static_cast<std::size_t>(axis)], command);
}

// --- limits ------------------------------------------------------------------

int VormelDevices::setElevatorTrimLimits(std::uint16_t min, std::uint16_t max) {
    const ItemDeviceList slots = itemDeviceList(CLASS_ANALOG_CONTROL, 0, trimItemOf(kElevatorAxis));
    // Without a device nothing can confirm the limits: like every trim
    // setter it then sends nothing and returns 0.
    if (slots.empty()) return 0;
    // The wanted limits are not written to state_ here. They travel in the command, and the stored
    // limits are compared with them afterwards.
    const int result = sendEventCommandToList(slots, trimAcknowledged_[kElevatorAxis], trimLimitsCommand(min, max));
    const TrimLimits stored = getElevatorTrimLimits();
    // Matching limits pass on the result of the send, which may still report a failure of one
    // device. Any difference gives 1, even when the send itself returned 0.
    return stored.min() == min && stored.max() == max ? result : 1;
}

// Both bounds come from one locked copy, so min and max belong to the same moment.
TrimLimits VormelDevices::getElevatorTrimLimits() { return trimAxisState(kElevatorAxis).limits; }

// --- presets -----------------------------------------------------------------

// Every preset carries its trim id in byte 4, where the elevator's and the
// aileron's need it.
int VormelDevices::setTrimPreset(TrimAxis axis, std::uint16_t preset) {
    // A preset is sent without an acknowledgement and is not kept in state_, so there is no getter
    // for it.
    return sendTrimCommand(axis, trimPresetCommand(preset, trimIdOf(axis)), false);
}

// The unnamed first argument is ignored in all three preset setters; the axis's wheel item decides
// which devices are served.
int VormelDevices::setElevatorTrimPreset(int, std::uint16_t preset) { return setTrimPreset(kElevatorAxis, preset); }
int VormelDevices::setAileronTrimPreset(int, std::uint16_t preset) { return setTrimPreset(kAileronAxis, preset); }
int VormelDevices::setRudderTrimPreset(int, std::uint16_t preset) { return setTrimPreset(kRudderAxis, preset); }

// --- travel times and hand turns ---------------------------------------------

HidCommand VormelDevices::storeTrimTravelTime(TrimAxis axis, std::uint16_t time) {
    // Storing and packing under one lock makes the command carry exactly the value stored by this
    // call, even when another thread sets the same axis. The lock ends with the return, before
    // anything is sent.
    AXOLock lock(mutex_);
    TrimTravelTime& travel = state_.trim.axes[static_cast<std::size_t>(axis)].travelTime;
    // Both times are set to the same value, which is why the getters can read switchTime alone.
    travel.switchTime = travel.servoTime = time;
    return pack(travel);
}

HidCommand VormelDevices::storeTrimHandTurns(TrimAxis axis, std::uint16_t turns) {
    AXOLock lock(mutex_);
    TrimSensitivity& handTurns = state_.trim.axes[static_cast<std::size_t>(axis)].handTurns;
    // Only the turns change; the rest of the stored record is packed as it stands.
    handTurns.handTurns100 = turns;
    return pack(handTurns);
}

int VormelDevices::setTrimTravelTime(TrimAxis axis, std::uint16_t time) {
    // The value is stored before the send, so it is kept even when no device carries the wheel or
    // the send fails.
    return sendTrimCommand(axis, storeTrimTravelTime(axis, time), false);
}

int VormelDevices::setTrimHandTurns(TrimAxis axis, std::uint16_t turns) {
    return sendTrimCommand(axis, storeTrimHandTurns(axis, turns), true);
}

int VormelDevices::setElevatorTrimTravelTime(std::uint16_t time) { return setTrimTravelTime(kElevatorAxis, time); }
int VormelDevices::setAileronTrimTravelTime(std::uint16_t time) { return setTrimTravelTime(kAileronAxis, time); }
int VormelDevices::setRudderTrimTravelTime(std::uint16_t time) { return setTrimTravelTime(kRudderAxis, time); }
int VormelDevices::setElevatorTrimHandTurns(std::uint16_t turns) { return setTrimHandTurns(kElevatorAxis, turns); }
int VormelDevices::setAileronTrimHandTurns(std::uint16_t turns) { return setTrimHandTurns(kAileronAxis, turns); }
int VormelDevices::setRudderTrimHandTurns(std::uint16_t turns) { return setTrimHandTurns(kRudderAxis, turns); }

// Returns a copy made under the lock, so callers can read its fields without holding mutex_.
TrimAxisState VormelDevices::trimAxisState(TrimAxis axis) {
    AXOLock lock(mutex_);
    return state_.trim.axes[static_cast<std::size_t>(axis)];
}

int VormelDevices::getElevatorTrimTravelTime(std::uint16_t& time) {
    time = trimAxisState(kElevatorAxis).travelTime.switchTime;
    return 0;
}

int VormelDevices::getAileronTrimTravelTime(std::uint16_t& time) {
    time = trimAxisState(kAileronAxis).travelTime.switchTime;
    return 0;
}

int VormelDevices::getRudderTrimTravelTime(std::uint16_t& time) {
    time = trimAxisState(kRudderAxis).travelTime.switchTime;
    return 0;
}

int VormelDevices::getElevatorTrimHandTurns(std::uint16_t& turns) {
    turns = trimAxisState(kElevatorAxis).handTurns.handTurns100;
    return 0;
}

int VormelDevices::getAileronTrimHandTurns(std::uint16_t& turns) {
    turns = trimAxisState(kAileronAxis).handTurns.handTurns100;
    return 0;
}

int VormelDevices::getRudderTrimHandTurns(std::uint16_t& turns) {
    turns = trimAxisState(kRudderAxis).handTurns.handTurns100;
    return 0;
}

// --- takeoff range -------------------------------------------------------------

void VormelDevices::storeTakeoffRange(int lowPerMille, int highPerMille) {
    // The range is stored in per mille, not in raw units, so that a later send can convert it with
    // the limits valid by then. One lock for both values keeps a reader from pairing an old low
    // with a new high.
    AXOLock lock(mutex_);
    state_.trim.takeoffLowPerMille = lowPerMille;
    state_.trim.takeoffHighPerMille = highPerMille;
}

int VormelDevices::setElevatorTrimTakeoffRange(int lowPerMille, int highPerMille) {
    storeTakeoffRange(lowPerMille, highPerMille);
    return sendTakeoffRange();
}

// The stored per-mille range converted with the current limits. Sent again
// by the polling thread, it goes out without waiting for the answer.
int VormelDevices::sendTakeoffRange() {
    const HidCommand command = takeoffRangeCommand();
    const ItemDeviceList slots = itemDeviceList(CLASS_ANALOG_CONTROL, 0, trimItemOf(kElevatorAxis));
    return sendEventCommandToList(slots, takeoffAcknowledged_, command);
}

HidCommand VormelDevices::takeoffRangeCommand() {
    // Limits and range are read under one lock, so both ends are converted with the same limits.
    // With limits 100 and 900, a stored 0 and 1000 become 100 and 900.
    AXOLock lock(mutex_);
    const TrimLimits& limits = state_.trim.axes[kElevatorAxis].limits;
    TakeoffRange range;
    range.min = takeoffRaw(limits.min(), limits.max(), state_.trim.takeoffLowPerMille);
    range.max = takeoffRaw(limits.min(), limits.max(), state_.trim.takeoffHighPerMille);
    return pack(range);
}

int VormelDevices::getElevatorTrimTakeoffRange(int& lowPerMille, int& highPerMille) {
    AXOLock lock(mutex_);
    lowPerMille = state_.trim.takeoffLowPerMille;
    highPerMille = state_.trim.takeoffHighPerMille;
    return 0;
}

// --- trim curves ---------------------------------------------------------------

float VormelDevices::trimCurveValue(const std::unique_ptr<TrimCurve>& curve, int position) {
    AXOLock lock(mutex_);  // the polling thread builds the curves
    // The curve arrives as a reference to the pointer, so the pointer itself is first read here,
    // under the lock. Until a curve exists the value is 0.
    return curve ? curve->valueAt(position) : 0.0f;
}

float VormelDevices::aileronTrimCurveValue(int position) {
    return trimCurveValue(state_.trim.aileronCurve, position);
}

float VormelDevices::rudderTrimCurveValue(int position) { return trimCurveValue(state_.trim.rudderCurve, position); }

// --- firmware queries ------------------------------------------------------------

// A copy of the n-th (from 1) entry of the slot's main-unit list (n = 0) or
// slave-unit list (n >= 1), picked by pick; none while the main unit has not
// reported.
template <typename Record, typename Pick>
std::optional<Record> VormelDevices::firmwareRecord(int slot, int n, Pick pick) {
    AXOLock lock(mutex_);  // Create may be replacing the lists
    const FirmwareInfoList* main = state_.firmware.mainUnits(slot);
    if (!main) return std::nullopt;
    // Entries count from 1. The main unit is asked for even when a slave is wanted, so a slot
    // whose main unit is silent yields nothing for its slaves either.
    const auto mainUnit = main->entryAt(1);
    if (!mainUnit) return std::nullopt;
    if (n == 0) return pick(*mainUnit);
    const auto slave = state_.firmware.slaveUnits(slot)->entryAt(n);
    if (!slave) return std::nullopt;
    return pick(*slave);
}

namespace {
// The pickers return by value, so what leaves firmwareRecord is a copy that no longer needs the
// lock.
const auto pickDate = [](const FirmwareInfo& entry) { return entry.date; };
const auto pickVersion = [](const FirmwareInfo& entry) { return entry.version; };
}  // namespace

std::optional<FirmwareDateRecord> VormelDevices::getFwDate(int slot) {
    return firmwareRecord<FirmwareDateRecord>(slot, 0, pickDate);
}

std::optional<FirmwareVersionRecord> VormelDevices::getFwVersion(int slot) {
    return firmwareRecord<FirmwareVersionRecord>(slot, 0, pickVersion);
}

int VormelDevices::getSlaveCount(int slot) {
    // Unlike the record queries this does not ask for the main unit, so a slot can count a slave
    // whose date and version are still withheld.
    AXOLock lock(mutex_);
    const FirmwareInfoList* slaves = state_.firmware.slaveUnits(slot);
    return slaves ? slaves->count() : 0;
}

std::optional<FirmwareDateRecord> VormelDevices::getSlaveFwDate(int slot, int n) {
    // Without this check n = 0 would reach firmwareRecord as a request for the main unit, and its
    // date would be returned as a slave's.
    if (n < 1) return std::nullopt;
    return firmwareRecord<FirmwareDateRecord>(slot, n, pickDate);
}

std::optional<FirmwareVersionRecord> VormelDevices::getSlaveFwVersion(int slot, int n) {
    if (n < 1) return std::nullopt;
    return firmwareRecord<FirmwareVersionRecord>(slot, n, pickVersion);
}

}  // namespace axo
