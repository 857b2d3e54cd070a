// The item model's frame: creation, the polling thread, decoding and device
// removal.

#include "hidcore/model/VormelDevices.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "hidcore/base/AXODebug.h"
#include "hidcore/model/SharedSwitch.h"
#include "hidcore/names/ItemNames.h"

#include <new>

namespace axo {

namespace {

// Counts the polling passes of every item model of the process.
std::atomic<int> pollPassCounter{0};

// A turn takes what the device has queued; its queue holds at most this many.
constexpr int kRecordsPerTurn = kItemQueueLimit;
// Raw-record lists are capped like the device queues they copy, so that a
// text-mode process that never reads them cannot grow without bound.
constexpr int kRawRecordListLimit = kItemQueueLimit;

std::uint32_t pollingRoutine(void* devices) {
    return static_cast<std::uint32_t>(VormelDevices::HIDIOPollingThread(static_cast<VormelDevices*>(devices)));
}

}  // namespace

VormelDevices::VormelDevices(const ConfigurationTables& tables) : HidIOMgr(tables) {
    state_.trim.setDefaults();
    stopEvent_.init(0);
    for (auto& event : trimAcknowledged_) event.init(0);
    takeoffAcknowledged_.init(0);
}

VormelDevices::~VormelDevices() {
    stopPolling();
    // Closed here, while the removal hook still has its tables: the
    // listener's thread may remove devices until it is stopped.
    close();
    clearChangeQueue();
}

int VormelDevices::Create(int maxQueuedChanges) {
    if (capacity() == 0) return kNoDeviceTable;
    stopPolling();  // a second Create starts again on fresh tables
    {
        AXOLock lock(mutex_);
        changeQueueLimit_.store(maxQueuedChanges);
        if (!state_.firmware.create(capacity())) return kNoFirmwareLists;
        state_.clippingEnabled = true;
        state_.tables.resetStates();
        // The trim settings are not reset here: those a program made since
        // the devices opened (before polling started) hold; the close sets
        // the defaults again for the next open.
    }
    for (auto& event : trimAcknowledged_) event.reset();
    takeoffAcknowledged_.reset();
    startPolling();
    return 0;
}

void VormelDevices::startPolling() {
    stopEvent_.reset();
    setRecordsDecoded(true);
    pollingThread_.start(pollingRoutine, this, &stopEvent_);
}

int VormelDevices::stopPolling() {
    pollingStopAsked_.store(true);
    inputSignal()->notify();
    pollingThread_.stop();
    setRecordsDecoded(false);
    pollingStopAsked_.store(false);
    return 0;
}

int VormelDevices::restartPolling() {
    startPolling();
    return 0;
}

bool VormelDevices::onPollingThread() const { return pollingThreadId_.load() == std::this_thread::get_id(); }

int VormelDevices::HIDIOPollingThread(VormelDevices* devices) {
    if (!devices) return 1;
    debugMessage("Enter HIDIOPollingThread");
    devices->pollingThreadId_.store(std::this_thread::get_id());
    devices->runPasses();
    devices->pollingThreadId_.store(std::thread::id{});
    debugMessage("EXIT HIDIOPollingThread");
    return 0;
}

void VormelDevices::runPasses() {
    pollPassCounter.store(0);
    for (;;) {
        // Taken before the pass: whatever a device queues from now on wakes
        // the sleep below.
        const std::uint64_t seen = inputSignal()->generation();
        if (!servePass()) return;
        countPassTowardsPing();
        if (stopEvent_.wait(kPollIntervalMs) != AXOEvent::kTimeout) return;
        if (!sleepUntilARecordComes(seen)) return;
    }
}

void VormelDevices::countPassTowardsPing() {
    if (pollPassCounter.load() == kPingEveryPasses - 1) {
        pingDevices();
        pollPassCounter.store(0);
    } else {
        pollPassCounter.fetch_add(1);
    }
}

// With nothing queued a pass would find nothing: the thread sleeps until a
// device queues a record (or fails) or the ping is due, and the 10 ms steps
// it slept count towards the ping as the passes they stand for. False when
// stop was asked.
bool VormelDevices::sleepUntilARecordComes(std::uint64_t seen) {
    const int stepsLeft = kPingEveryPasses - 1 - pollPassCounter.load();
    if (stepsLeft <= 0) return true;
    const auto start = std::chrono::steady_clock::now();
    inputSignal()->waitPast(seen, std::chrono::milliseconds(stepsLeft * kPollIntervalMs));
    if (pollingStopAsked_.load()) return false;
    const auto slept = std::chrono::steady_clock::now() - start;
    const auto steps = static_cast<int>(slept / std::chrono::milliseconds(kPollIntervalMs));
    pollPassCounter.fetch_add(std::min(steps, stepsLeft));
    return true;
}

// One pass over the slots in order; false when the stop event was seen.
bool VormelDevices::servePass() {
    int served = 0;
    for (int slot = 0;; ++slot) {
        if (stopEvent_.wait(0) != AXOEvent::kTimeout) return false;
        int openDevices = 0;
        {
            AXOLock lock(mutex_);
            if (slot >= capacity()) return true;
            if (!slotHoldsDevice(slot)) continue;
            openDevices = openDeviceCount();
        }
        // Everything the device has queued: one record per pass would let a
        // busy device fall behind by seconds and overflow its queue.
        for (int taken = 0; taken < kRecordsPerTurn && takeRecord(slot) != Take::kNone; ++taken) {}
        if (++served >= openDevices) return true;
    }
}

bool VormelDevices::processInputRecord(int slot) { return takeRecord(slot) == Take::kAccepted; }

VormelDevices::Take VormelDevices::takeRecord(int slot) {
    InputRecord record;
    if (getHidControl(slot, record) != 0) return Take::kNone;
    recordTaken(slot, record);
    // Prepared without the mutex, so that the readers wait only while the
    // record's effect on the states is published.
    const PreparedRecord prepared = prepareRecord(state_.tables, record, slot);
    DecodeOutcome outcome;
    {
        AXOLock lock(mutex_);
        const FullReportAnswer answer = fullReportAnswer(slot);
        outcome = decodeRecord(state_, prepared, slot, answer == FullReportAnswer::kAwaited,
                               answer == FullReportAnswer::kAsked);
    }
    apply(outcome);
    // The report's items and outputs came before its completion record.
    if (record.itemClass() == CLASS_METADATA && record.subCode() == METADATA_FULL_REPORT) {
        AXOLock lock(mutex_);
        noteReported(slot);
    }
    return outcome.accepted ? Take::kAccepted : Take::kRejected;
}

// What a decoded record asks for beyond the tables, done without the mutex.
void VormelDevices::apply(const DecodeOutcome& outcome) {
    if (outcome.curveToBuild) publishCurve(*outcome.curveToBuild);
    if (outcome.change) {
        const ChangeEntry& change = *outcome.change;
        queueChange(change.slot, change.itemClass, change.selector, change.item);
    }
    if (outcome.operatedNotice)
        sendToItem(CLASS_ILLUMINATOR, outcome.operatedNotice->selector(), MODE_DIGITAL_CONTROL_OPERATED,
                   *outcome.operatedNotice, Shown::kNotice);
    if (outcome.acknowledgedAxis) trimAcknowledged_[static_cast<std::size_t>(*outcome.acknowledgedAxis)].set();
    if (outcome.takeoffAcknowledged) takeoffAcknowledged_.set();
    if (outcome.resendTakeoffRange) (void)sendTakeoffRange();
    if (outcome.arrivedElsewhere) logArrivedElsewhere(*outcome.arrivedElsewhere);
}

void VormelDevices::logArrivedElsewhere(const ArrivedElsewhere& arrived) {
    debugMessage("Device 0x%04X (idx %d) arrived with %s at %u where the aircraft flies %u; "
                 "it follows the panel that moves it next",
                 static_cast<unsigned>(getPid(arrived.slot)), arrived.slot,
                 itemName(CLASS_DIGITAL_CONTROL, arrived.item).c_str(), static_cast<unsigned>(arrived.reported),
                 static_cast<unsigned>(arrived.flown));
}

// Built without the mutex, so that no reader waits for it; published under it.
void VormelDevices::publishCurve(const TrimCurveRequest& request) {
    std::unique_ptr<TrimCurve> built = buildTrimCurve(request);
    if (!built) return;
    AXOLock lock(mutex_);
    publishTrimCurve(state_, request.itemId, std::move(built));
}

// Every slot of the table fits an entry's byte.
static_assert(HidIOMgr::kMaxDevices - 1 <= std::numeric_limits<decltype(ChangeEntry::slot)>::max());

void VormelDevices::queueChange(std::uint8_t slot, std::uint8_t itemClass, std::uint8_t selector,
                                std::uint16_t item) {
    ChangeQueue::process().push(ChangeEntry{item, itemClass, slot, selector}, changeQueueLimit_.load());
}

void VormelDevices::clearChangeQueue() { ChangeQueue::process().clear(); }

void VormelDevices::deviceRemoved(int slot) {
    {
        AXOLock lock(mutex_);  // Create may be replacing the lists
        state_.firmware.removeDevice(slot);
        state_.slotLayouts.erase(slot);
        state_.tables.forgetPositionsOf(slot);
        if (slot >= 0 && slot < HidIOMgr::kMaxDevices) reportedSlots_.reset(static_cast<std::size_t>(slot));
    }
    state_.tables.forgetSlot(slot);
}

void VormelDevices::devicesClosed() {
    {
        AXOLock lock(mutex_);
        state_.firmware = FirmwareLists{};
        state_.trim.setDefaults();
        state_.trim.aileronCurve.reset();
        state_.trim.rudderCurve.reset();
        state_.deviceLayout = 0;
        state_.slotLayouts.clear();
        state_.tables.forgetAllPositions();
        reportedSlots_.reset();
        absenceTold_.reset();
    }
    state_.tables.forgetAllSlots();
    shown_.clear();  // the next open's panels start from what its programs send
    for (const std::unique_ptr<RawRecordList>& list : rawRecordLists_) list->clear();
}

int VormelDevices::setItemOwner(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item, int slot) {
    if (changeStatusIndex(itemClass) < 0) return 0;
    if (!isItemAddress(itemClass, selector, item)) return 1;
    AXOLock lock(mutex_);
    ItemTables& tables = state_.tables;
    switch (itemClass) {
        case CLASS_ANALOG_CONTROL: tables.analog.at(selector, item).owner = slot; break;
        case CLASS_DIGITAL_CONTROL: {
            DigitalItemState& control = tables.digital.at(selector, item);
            control.owner = slot;
            control.coOwners.clear();
            if (slot >= 0) keepDevicePositionsOf(control, digitalControlKind(item), std::span<const int>(&slot, 1));
            break;
        }
        case CLASS_ENCODER: tables.encoders.at(selector, item).owner = slot; break;
        default: tables.breakers.at(selector, item).owner = slot; break;
    }
    return 0;
}

int VormelDevices::setDigitalControlOwners(std::uint8_t selector, std::uint16_t item, std::span<const int> slots) {
    if (!isItemAddress(CLASS_DIGITAL_CONTROL, selector, item) || slots.empty()) return 1;
    try {
        std::vector<int> others(slots.begin() + 1, slots.end());
        AXOLock lock(mutex_);
        DigitalItemState& control = state_.tables.digital.at(selector, item);
        control.owner = slots.front();
        control.coOwners = std::move(others);
        keepDevicePositionsOf(control, digitalControlKind(item), slots);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

int VormelDevices::setAnalogControlClipping(std::uint8_t on) {
    AXOLock lock(mutex_);
    state_.clippingEnabled = on != 0;
    return 0;
}

// --- text mode -----------------------------------------------------------

bool VormelDevices::createRawRecordLists() {
    const int count = [this] {
        AXOLock lock(mutex_);
        return capacity();
    }();
    try {
        std::vector<std::unique_ptr<RawRecordList>> lists;
        for (int slot = 0; slot < count; ++slot) lists.push_back(std::make_unique<RawRecordList>());
        rawRecordLists_ = std::move(lists);
    } catch (const std::bad_alloc&) {
        rawRecordLists_.clear();
        return false;
    }
    return true;
}

RawRecordList* VormelDevices::rawRecordList(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= rawRecordLists_.size()) return nullptr;
    return rawRecordLists_[static_cast<std::size_t>(slot)].get();
}

void VormelDevices::recordTaken(int slot, const InputRecord& record) {
    RawRecordList* list = rawRecordList(slot);
    if (!list || list->count() >= kRawRecordListLimit) return;
    try {
        list->append(std::make_unique<InputRecord>(record));
        inputSignal()->notify();  // a text reader may sleep until the list grows
    } catch (const std::bad_alloc&) {}  // the copy is dropped; decoding goes on
}

}  // namespace axo
