/*
 * Answers a host over an emulated HID device from a list of held items. One thread reads output
 * reports, acts on each command, then records it and wakes the waiting readers. Test or demo code
 * changes the items from other threads, so the items, delays, trim state and command log are
 * shared under one mutex. That mutex is not recursive: methods copy what they need under it and
 * release it before they wait out a delay or send a record. Commands are answered strictly one at
 * a time, so a delayed answer holds back the ones behind it.
 */
#include "democockpit/EmulatedPanel.h"

#include "democockpit/PanelBreakers.h"
#include "democockpit/PanelTrimMotor.h"
#include "hidcore/device/HidDevice.h"
#include "hidcore/base/LittleEndian.h"
#include "hidcore/names/ItemIds.h"

#include <algorithm>

namespace axo::demo {

// The held value is 16 bits wide, but some classes report fewer: a digital control or breaker
// sends the low byte, and an encoder reads that byte as signed, so a held 65535 goes out as a
// count of -1.
InputRecord itemRecord(const PanelItem& item) {
    switch (item.itemClass) {
        case CLASS_ANALOG_CONTROL:
            return pack(AnalogControlRecord{
                .selector = item.selector, .item = item.item, .value = item.value, .format = item.format});
        case CLASS_DIGITAL_CONTROL:
            return pack(DigitalControlRecord{
                .selector = item.selector, .item = item.item, .value = static_cast<std::uint8_t>(item.value)});
        case CLASS_ENCODER:
            return pack(EncoderRecord{
                .selector = item.selector, .item = item.item, .count = static_cast<std::int8_t>(item.value)});
        case CLASS_CIRCUIT_BREAKER:
            return pack(CircuitBreakerRecord{.selector = item.selector,
                                             .item = item.item,
                                             .state = static_cast<std::uint8_t>(item.value),
                                             .flags = item.row || item.column ? std::uint8_t{0x02} : std::uint8_t{0},
                                             .row = item.row,
                                             .column = item.column});
        // A class without a layout of its own gets the plain one: class, selector, then item and
        // value as little-endian 16-bit numbers at bytes 2 and 4.
        default: {
            InputRecord record;
            record.bytes[0] = item.itemClass;
            record.bytes[1] = item.selector;
            le::putU16(record.bytes, 2, item.item);
            le::putU16(record.bytes, 4, item.value);
            return record;
        }
    }
}

CommandMatch isMetadata(std::uint8_t subCode) {
    // The sub-code is captured by value, so the matcher stays valid after this call returns.
    return [subCode](const HidCommand& command) {
        return command.itemClass() == CLASS_METADATA && command.subCode() == subCode;
    };
}

// ---------------------------------------------------------------------------
// EmulatedPanel

EmulatedPanel::EmulatedPanel(hid::EmulatedBackend& backend, PanelSpec spec)
    : backend_(backend), spec_(std::move(spec)), breakers_(std::make_unique<PanelBreakers>()) {
    hid::EmulatedDeviceSpec device;
    device.vendorId = spec_.vendorId;
    device.productId = spec_.productId;
    device_ = backend_.addDevice(device);
    // The thread reads from device_ as soon as it runs, so the device must have been added before
    // this line.
    thread_ = std::jthread([this](std::stop_token stop) { answerLoop(stop); });
    if (spec_.runsTrimMotor) trimMotor_ = std::make_unique<PanelTrimMotor>([this](int step) { return turnTrimWheel(step); });
}

EmulatedPanel::~EmulatedPanel() {
    // The motor goes first because its callback uses this panel's items and device. The answering
    // thread is joined next, and only then is the device it reads from removed. A delay under way
    // does not hold this up, as waitOut ends on the stop request.
    trimMotor_.reset();
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    backend_.removeDevice(device_);
}

const std::string& EmulatedPanel::path() const { return device_->path(); }

PanelItem EmulatedPanel::setItem(const PanelItem& item) {
    std::lock_guard lock(mutex_);
    // The breaker state is shared with moveBreaker on the answering thread, so it is told of the
    // hand's move under the same lock that covers the item change.
    breakers_->handMoved(item);
    if (trimMotor_ && item.itemClass == CLASS_DIGITAL_CONTROL && item.item == SWITCH_PITCH_TRIM)
        trimMotor_->switchMoved(item.value);
    // Class, selector and item number together identify an item; value, place and format do not
    // take part. The same number under another selector is therefore a separate item.
    auto same = [&](const PanelItem& held) {
        return held.itemClass == item.itemClass && held.selector == item.selector && held.item == item.item;
    };
    const auto held = std::find_if(spec_.items.begin(), spec_.items.end(), same);
    if (held == spec_.items.end()) {
        spec_.items.push_back(item);
        return item;
    }
    // A control moved by a hand that names no place stays where it is on
    // the panel (a breaker keeps its row and column).
    const bool placeKept = item.row == 0 && item.column == 0;
    // A lever keeps its converter's resolution.
    const PanelItem kept{item.itemClass,  item.selector, item.item, item.value, placeKept ? held->row : item.row,
                         placeKept ? held->column : item.column, held->format};
    *held = kept;
    return kept;
}

// setItem has released the mutex by the time the record is sent. The record is built from the item
// as held, so it carries the kept place and format even if the caller gave none.
bool EmulatedPanel::operate(const PanelItem& item) { return sendRecord(itemRecord(setItem(item))); }

std::vector<PanelItem> EmulatedPanel::items() const {
    std::lock_guard lock(mutex_);
    return spec_.items;
}

bool EmulatedPanel::sendRecord(const InputRecord& record) {
    // The report ID takes the first byte, which shifts the record by one.
    std::array<std::uint8_t, 1 + kInputRecordSize> report{kItemReportId};
    std::copy(record.bytes.begin(), record.bytes.end(), report.begin() + 1);
    return device_->injectInput(report);
}

void EmulatedPanel::answerFullReports(bool answer) {
    std::lock_guard lock(mutex_);
    answerFullReports_ = answer;
}

int EmulatedPanel::fullReportsAnswered() const {
    std::lock_guard lock(mutex_);
    return fullReportsAnswered_;
}

void EmulatedPanel::delayAnswers(std::chrono::milliseconds fullReport, std::chrono::milliseconds acknowledgements) {
    {
        std::lock_guard lock(mutex_);
        // Negative delays count as 0.
        fullReportDelay_ = std::max(fullReport, std::chrono::milliseconds{0});
        acknowledgementDelay_ = std::max(acknowledgements, std::chrono::milliseconds{0});
    }
    delayChanged_.notify_all();
}

// A delay changed meanwhile counts from the same start (0 answers at once).
bool EmulatedPanel::waitOut(std::chrono::milliseconds EmulatedPanel::*delay, std::stop_token stop) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // The delay is read afresh on each pass through the member pointer. If 100 ms becomes 300
        // ms after 50 ms, the end moves to 300 ms from the start and 250 ms remain; if it becomes
        // 0, the end is already past and the wait is over.
        const auto held = this->*delay;
        const auto end = start + held;
        if (std::chrono::steady_clock::now() >= end) return true;
        // The wait gives up the mutex, so delayAnswers can get in. The predicate watches only this
        // delay, so a change to the other one does not end the wait.
        delayChanged_.wait_until(lock, stop, end, [&] { return this->*delay != held; });
    }
    return false;
}

std::vector<HidCommand> EmulatedPanel::commands() const {
    std::lock_guard lock(mutex_);
    return commands_.entries();
}

std::vector<HidCommand> EmulatedPanel::commandsFrom(std::size_t first) const {
    std::lock_guard lock(mutex_);
    return commands_.from(first);
}

EmulatedPanel::CommandsSince EmulatedPanel::commandsSince(std::size_t first) const {
    std::lock_guard lock(mutex_);
    // Both values are taken under one lock, so no command can arrive between the copy and the
    // number to go on from.
    return {commands_.from(first), commands_.total()};
}

std::size_t EmulatedPanel::commandCount() const {
    std::lock_guard lock(mutex_);
    return commands_.total();
}

std::size_t EmulatedPanel::countMatching(const CommandMatch& match) const {
    // The caller must hold mutex_. The matcher runs under it too, so it must not call back into
    // the panel's locking methods. Commands already dropped from the tail are not counted.
    return static_cast<std::size_t>(std::ranges::count_if(commands_.entries(), match));
}

bool EmulatedPanel::waitForCommands(const CommandMatch& match, std::size_t count,
                                    std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return received_.wait_for(lock, timeout, [&] { return countMatching(match) >= count; });
}

std::size_t EmulatedPanel::waitWhileCommandCountIs(std::size_t count, std::stop_token stop) const {
    std::unique_lock lock(mutex_);
    // The test is for a different number, not a larger one, so that clearing the log also ends the
    // wait. After a stop the count returned may be unchanged.
    received_.wait(lock, stop, [&] { return commands_.total() != count; });
    return commands_.total();
}

void EmulatedPanel::clearCommands() {
    {
        std::lock_guard lock(mutex_);
        commands_.clear();
    }
    received_.notify_all();
}

void EmulatedPanel::unplug() { device_->unplug(); }
void EmulatedPanel::plug() { device_->plug(); }
bool EmulatedPanel::isPlugged() const { return device_->isPlugged(); }
bool EmulatedPanel::isOpen() const { return device_->isOpen(); }

void EmulatedPanel::answerLoop(std::stop_token stop) {
    while (!stop.stop_requested()) {
        const std::optional<std::vector<std::uint8_t>> report = device_->readOutput(stop);
        // The check for an empty report also keeps size() - 1 below from wrapping around.
        if (!report || report->empty() || (*report)[0] != kCommandReportId) continue;
        HidCommand command;
        // A report longer than a command is cut, and a shorter one fills only the leading bytes.
        std::copy_n(report->begin() + 1, std::min(report->size() - 1, command.bytes.size()), command.bytes.begin());
        answer(command, stop);
        {
            // Recorded after the answer, so that a test that waited for the
            // command also finds the answer sent.
            std::lock_guard lock(mutex_);
            commands_.append(command);
        }
        received_.notify_all();
    }
}

void EmulatedPanel::answer(const HidCommand& command, std::stop_token stop) {
    if (command.itemClass() == CLASS_CIRCUIT_BREAKER) moveBreaker(command);
    constexpr std::size_t kValueByte = 4;
    if (trimMotor_ && command.itemClass() == CLASS_ACTUATOR && command.itemId() == ACTUATOR_PITCH_TRIM_CONTROL)
        trimMotor_->commanded(command.bytes[kValueByte]);
    // Breaker and actuator commands end here without an acknowledgement of their own; what the
    // host sees is the record of a breaker or wheel that moved.
    if (command.itemClass() != CLASS_METADATA) return;
    if (command.subCode() == METADATA_PING) sendRecord(metadataRecord(METADATA_PING));
    if (command.subCode() == METADATA_FULL_REPORT) sendFullReport(stop);
    if (spec_.answersTrim) answerTrim(command, stop);
}

namespace {

// The trim control item of each trim id, as the host numbers the axes.
std::uint16_t trimControlOf(std::uint8_t trimId) {
    switch (trimId) {
        case 0: return CONTROLS_ELEVATOR_TRIM;
        case 1: return CONTROLS_RUDDER_TRIM;
        case 2: return CONTROLS_AILERON_TRIM;
        // 0 stands for an unknown axis, and answerTrim refuses to match it.
        default: return 0;
    }
}

// A device report of the command's layout from byte 2 on.
InputRecord reportOf(const HidCommand& command) {
    InputRecord record{};
    std::copy(command.bytes.begin(), command.bytes.end(), record.bytes.begin());
    return record;
}

}  // namespace

void EmulatedPanel::answerTrim(const HidCommand& command, std::stop_token stop) {
    // A limits command names no axis here, so its answer goes out for id 0, the elevator.
    std::uint8_t trimId = 0;
    switch (command.subCode()) {
        case METADATA_TRIM_CONTROL_SENSITIVITY: trimId = command.bytes[4]; break;
        case METADATA_TRIM_CONTROL_LIMITS: {
            std::lock_guard lock(mutex_);
            // The bounds are little-endian: bytes 0xFF and 0x03 give 255 + 3 * 256 = 1023.
            trimMin_ = static_cast<std::uint16_t>(command.bytes[2] | (command.bytes[3] << 8));
            trimMax_ = static_cast<std::uint16_t>(command.bytes[4] | (command.bytes[5] << 8));
            break;
        }
        case METADATA_ELEVATOR_TAKEOFF_RANGE: {
            // The answer is the range the yoke now holds: a bound of 0 is not
            // taken, and reporting it would ask the host to send it again.
            TakeoffRange held;
            {
                std::lock_guard lock(mutex_);
                const TakeoffRange range = unpackTakeoffRange(reportOf(command));
                // Each bound is taken on its own. With 511 to 562 held, a range of 0 to 600 leaves
                // 511 to 600.
                if (range.min != 0) takeoffMin_ = range.min;
                if (range.max != 0) takeoffMax_ = range.max;
                held.min = takeoffMin_;
                held.max = takeoffMax_;
            }
            // waitOut locks mutex_ itself, so the lock above must have ended by now.
            if (waitOut(&EmulatedPanel::acknowledgementDelay_, stop)) sendRecord(reportOf(pack(held)));
            return;
        }
        default: return;
    }
    const std::uint16_t control = trimControlOf(trimId);
    bool carried = false;
    TrimLimits limits;
    {
        std::lock_guard lock(mutex_);
        // Without the check for 0, an analog item numbered 0 would pass as the control of an
        // unknown axis.
        for (const PanelItem& item : spec_.items)
            if (item.itemClass == CLASS_ANALOG_CONTROL && item.item == control && control != 0) carried = true;
        limits = TrimLimits::make(trimMin_, trimMax_, takeoffMin_, takeoffMax_, trimId);
    }
    if (carried && waitOut(&EmulatedPanel::acknowledgementDelay_, stop)) sendRecord(limits.report());
}

void EmulatedPanel::moveBreaker(const HidCommand& command) {
    std::optional<PanelItem> moved;
    {
        std::lock_guard lock(mutex_);
        // The result is empty when the command moved nothing, and then nothing is sent.
        moved = breakers_->answer(spec_.items, command);
    }
    if (moved) sendRecord(itemRecord(*moved));
}

bool EmulatedPanel::turnTrimWheel(int direction) {
    std::optional<PanelItem> turned;
    {
        std::lock_guard lock(mutex_);
        for (PanelItem& held : spec_.items) {
            if (held.itemClass != CLASS_ANALOG_CONTROL || held.item != CONTROLS_ELEVATOR_TRIM) continue;
            // The wheel's whole travel is its converter's (format 0: 16 bits).
            const int top = (1 << (held.format == 0 ? 16 : held.format)) - 1;
            // At least 1, so that a converter with fewer values than the motor has ticks still
            // moves.
            const int step = std::max(1, top / PanelTrimMotor::kTicksEndToEnd);
            // Computed as a signed int, so a step below 0 is clamped instead of wrapping. With
            // format 10 the top is 1023: a step up from there stays at 1023, leaves turned empty
            // and returns false.
            const int to = std::clamp(static_cast<int>(held.value) + direction * step, 0, top);
            if (to == held.value) break;
            held.value = static_cast<std::uint16_t>(to);
            turned = held;
            break;
        }
    }
    return turned && sendRecord(itemRecord(*turned));
}

void EmulatedPanel::sendFullReport(std::stop_token stop) {
    // The wait comes before the items are read, so a change made during the delay is in the
    // report, and answerFullReports(false) called meanwhile still suppresses it.
    if (!waitOut(&EmulatedPanel::fullReportDelay_, stop)) return;
    std::vector<InputRecord> records;
    {
        std::lock_guard lock(mutex_);
        if (!answerFullReports_) return;
        if (spec_.selector) records.push_back(metadataRecord(METADATA_DEVICE_SELECTOR, *spec_.selector));
        for (const PanelItem& item : spec_.items) records.push_back(itemRecord(item));
        records.insert(records.end(), spec_.firmwareRecords.begin(), spec_.firmwareRecords.end());
    }
    // The completion goes last, as it tells the host that the items and firmware records before it
    // are the whole report.
    records.push_back(metadataRecord(METADATA_FULL_REPORT));
    for (const InputRecord& record : records) sendRecord(record);
    // Counted after the sending loop, so a reader that sees the new count knows the loop has
    // finished.
    std::lock_guard lock(mutex_);
    ++fullReportsAnswered_;
}

}  // namespace axo::demo
