#include "calibration/CalibrationMgr.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "calibration/CalimarLog.h"
#include "hidcore/base/LittleEndian.h"
#include "hidcore/base/TextFormat.h"

namespace axo {
namespace {

constexpr int kPollStepMs = 10;
constexpr int kActionStepMs = 10;
constexpr std::uint8_t kSuccessByte = 1;
constexpr const char* kNoPrompt = "<NULL>";

std::atomic<std::uint8_t> gLastEquipmentStatus{CalibrationMgr::kNoEquipmentStatus};

bool noProcedureKind(std::uint16_t kind) {
    return kind == CALIBRATE_FACTORY_DEFAULTS || (kind >= 20 && kind <= 49) || kind == CALIBRATE_TRIM_PARAMETERS;
}

}  // namespace

bool isEventSet(AXOEvent& event) {
    if (event.wait(0) != AXOEvent::kSignalled) return false;
    event.set();  // keep it set for the next look
    return true;
}

// An item whose first point was never sent is not begun on the device:
// nothing to abort (listing leaves the last item current).
CalibrationMgr::~CalibrationMgr() {
    if (currentItem() && calibrating_.load()) abortItem();
    if (inCalibrationMode()) {
        leaveCalibrationMode();
    } else if (modeOnUnanswered_.load()) {
        takeBackModeOn();
    }
    calimarLog("Stop HIDIO polling.");
    pollThread_.stop();
    calimarLog("HIDIO polling should be stopped.");
    items_.clear();
}

std::uint8_t CalibrationMgr::lastEquipmentStatus() { return gLastEquipmentStatus.load(); }
void CalibrationMgr::forgetEquipmentStatus() { gLastEquipmentStatus.store(kNoEquipmentStatus); }

int CalibrationMgr::startPolling(HidIOMgr* ioMgr, int deviceIndex) {
    if (!ioMgr) return kNoManager;
    ioMgr_ = ioMgr;
    deviceIndex_ = deviceIndex;
    for (AXOEvent* event :
         {&doneEvent_, &modeEvent_, &responseEvent_, &fullReportEvent_, &actionEvent_, &pointEndedEvent_}) {
        event->init(0);
    }
    calimarLog("Start HIDIO polling.");
    pollStopEvent_.init(0);
    return pollThread_.start(&CalibrationMgr::reportThread, this, &pollStopEvent_);
}

std::uint32_t CalibrationMgr::reportThread(void* manager) {
    static_cast<CalibrationMgr*>(manager)->pollReports();
    return 0;
}

// One record per pass, a pass every 10 ms.
void CalibrationMgr::pollReports() {
    calimarLog("Enter HIDIO Polling thread");
    do {
        InputRecord record;
        if (ioMgr_->getHidControl(deviceIndex_, record) == 0) dispatchReport(record);
    } while (pollStopEvent_.wait(kPollStepMs) == AXOEvent::kTimeout);
    calimarLog("Leave HIDIO polling thred.");
}

void CalibrationMgr::dispatchReport(const InputRecord& record) {
    switch (record.itemClass()) {
        case CLASS_ANALOG_CONTROL:
            if (record.selector() == commandNow().number() && record.itemId() == valueItemId_.load()) {
                valueCurrent_.store(le::getU16(record.bytes, 4));
            }
            break;
        case CLASS_METADATA:
            if (record.subCode() == METADATA_FULL_REPORT) fullReportEvent_.set();
            if (record.subCode() == METADATA_EQUIP_ADDED_REMOVED) noteEquipment(record.bytes[3]);
            break;
        case CLASS_CALIBRATE:
            dispatchCalibration(record);
            break;
        default:
            break;
    }
}

void CalibrationMgr::noteEquipment(std::uint8_t status) {
    const std::uint8_t last = gLastEquipmentStatus.exchange(status);
    if (status != last && last != kNoEquipmentStatus) equipmentChanged_.store(true);
}

void CalibrationMgr::dispatchCalibration(const InputRecord& record) {
    const std::uint16_t kind = recordKind(record);
    const std::uint8_t number = record.bytes[calrec::kNumber];
    if (isTextRecord(record)) {
        // Text belongs to a listed item; one for any other item is never
        // read as a descriptor, whose fields its characters would fill.
        if (CalibrationItem* item = findItem(kind, number)) {
            item->applyTextRecord(record);
        } else {
            calimarLog(formatText("Text record for the unlisted item %d of kind %d ignored.", number, kind));
        }
        return;
    }
    switch (kind) {
        case CALIBRATE_REPORT_LIST:
            doneEvent_.set();
            return;
        case CALIBRATE_MODE:
            modeState_.store(record.bytes[calrec::kValue]);
            if (!fullReportPending_.load()) modeEvent_.set();
            return;
        case CALIBRATE_RESPONSE: {
            std::lock_guard lock(mutex_);
            std::copy_n(record.bytes.begin(), response_.size(), response_.begin());
        }
            responseEvent_.set();
            return;
        default:
            break;
    }
    if (isSelectionKind(kind) && !findItem(kind, number)) addItem(record, number, 1);
    if (isAnalogKind(kind)) addAnalogItems(record);
}

void CalibrationMgr::addAnalogItems(const InputRecord& record) {
    const std::uint16_t kind = recordKind(record);
    const int count = record.bytes[calrec::kValue];
    const std::uint16_t mask = le::getU16(record.bytes, calrec::kMask);
    const int points = record.bytes[calrec::kPoints];
    // One walk of the list for the whole record, however many items it names.
    std::bitset<256> listed = listedNumbers(kind);
    for (int n = 0; n < (count != 0 ? count : 16); ++n) {
        if (count == 0 && (mask & (1u << n)) == 0) continue;
        if (listed[static_cast<std::size_t>(n)]) continue;
        addItem(record, static_cast<std::uint8_t>(n), points);
        listed.set(static_cast<std::size_t>(n));
    }
}

std::bitset<256> CalibrationMgr::listedNumbers(std::uint16_t kind) const {
    return items_.locked([kind](const auto& items) {
        std::bitset<256> numbers;
        for (const std::shared_ptr<CalibrationItem>& item : items) {
            if (item && item->kind() == kind) numbers.set(item->number());
        }
        return numbers;
    });
}

void CalibrationMgr::addItem(const InputRecord& record, std::uint8_t number, std::int32_t pointCount) {
    const std::uint16_t kind = recordKind(record);
    CalibrationDescriptor descriptor{
        .kind = kind,
        .currentValue = isAnalogKind(kind) ? le::getU16(record.bytes, calrec::kCurrent) : std::uint16_t{0},
        .selection = record.bytes[calrec::kValue],
        .number = number,
        .calibrationType = record.bytes[calrec::kType],
        .format = record.bytes[calrec::kFormat],
        .pointCount = pointCount,
    };
    auto item = std::make_shared<CalibrationItem>();
    item->setFromDescriptor(descriptor);
    items_.pushFront(std::move(item));
}

// One walk of the list, under its lock once.
CalibrationItem* CalibrationMgr::findItem(std::uint16_t kind, std::uint8_t number) const {
    return items_.locked([&](const auto& items) -> CalibrationItem* {
        for (const std::shared_ptr<CalibrationItem>& item : items) {
            if (item && item->kind() == kind && item->number() == number) return item.get();
        }
        return nullptr;
    });
}

CalibrationItem* CalibrationMgr::itemAt(int position) const { return items_.getAt(position).get(); }

CalibrationCommand CalibrationMgr::commandNow() const {
    std::lock_guard lock(mutex_);
    return command_;
}

int CalibrationMgr::send(const CalibrationCommand& command) {
    {
        std::lock_guard lock(mutex_);
        command_ = command;
    }
    return ioMgr_ ? ioMgr_->setHidCommand(deviceIndex_, command.bytes) : HidIOMgr::kNothing;
}

// A mode-on that a newer device choice abandoned ends at once; one the
// device confirmed all the same counts, so that the mode is left later.
bool CalibrationMgr::switchMode(bool on) {
    calimarLog(on ? "Send the CALIBRATE_MODE command with CALIBRATE_MODE_ON"
                  : "Send the CALIBRATE_MODE command with CALIBRATE_MODE_OFF.");
    const auto abandoned = [&] {
        if (!on || !setupAbandoned_.load() || modeState_.load() == 1) return false;
        calimarLog("CALIBRATE_MODE command abandoned: another device was chosen.");
        return true;
    };
    modeEvent_.reset();
    if (abandoned()) return false;  // checked after the reset: an abandon from now on sets the event
    // Marked before the send: from then on the device may take it, and a
    // mode-on left without an answer is taken back at the end.
    modeOnUnanswered_.store(on);
    if (send(CalibrationCommand::make(0, CALIBRATE_MODE, on ? 1 : 0)) != 0 ||
        modeEvent_.wait(answerWaitMs_.load()) != AXOEvent::kSignalled) {
        calimarLog("CALIBRATE_MODE command timeout.");
        return false;
    }
    if (abandoned()) return false;
    modeOnUnanswered_.store(false);
    if ((modeState_.load() == 1) != on) {
        calimarLog(on ? "CALIBRATE_MODE command returned, but still not in calibration mode."
                      : "CALIBRATE_MODE command returned, but still in calibration mode.");
        return false;
    }
    calimarLog(on ? "Successfully went into calibration mode." : "Successfully came out of calibration mode.");
    inCalibrationMode_.store(on);
    return true;
}

// The device takes its commands in order: one that answers the mode-on
// late, even after this manager is gone, then leaves calibration mode. No
// answer is waited for, as nothing would take it.
void CalibrationMgr::takeBackModeOn() {
    calimarLog("CALIBRATE_MODE_ON went unanswered: send CALIBRATE_MODE_OFF for whenever the device takes it.");
    send(CalibrationCommand::make(0, CALIBRATE_MODE, 0));
    modeOnUnanswered_.store(false);
}

bool CalibrationMgr::enterCalibrationMode() { return switchMode(true); }
bool CalibrationMgr::leaveCalibrationMode() { return switchMode(false); }

bool CalibrationMgr::listItems() {
    doneEvent_.reset();
    const bool ended = !setupAbandoned_.load() && send(CalibrationCommand::make(0, CALIBRATE_REPORT_LIST, 0)) == 0 &&
                       doneEvent_.wait(answerWaitMs_.load()) == AXOEvent::kSignalled && !setupAbandoned_.load();
    itemCount_.store(items_.count());
    return ended && itemCount_.load() != 0;
}

void CalibrationMgr::abandonSetup() {
    setupAbandoned_.store(true);
    modeEvent_.set();
    doneEvent_.set();
}

void CalibrationMgr::resetValueRange() {
    valueCurrent_.store(-1);
    valueMin_.store(0);
    valueMax_.store(kDefaultValueMax);
}

void CalibrationMgr::setValueRange(const CalibrationItem& item) {
    valueMin_.store(0);
    valueMax_.store(valueRangeMax(item.kind(), item.descriptor().format));
}

int CalibrationMgr::firstItem() {
    itemIndex_.store(0);
    return nextItem();
}

int CalibrationMgr::nextItem() {
    if (currentItem() && calibrating_.load()) return SOFTWARE_FAIL_ITEM_ALREADY_SET;
    const int index = ++itemIndex_;
    return makeCurrent(index <= itemCount_.load() ? itemAt(index) : nullptr);
}

int CalibrationMgr::selectItem(std::uint16_t kind, std::uint8_t number) {
    if (currentItem() && calibrating_.load()) return SOFTWARE_FAIL_ITEM_ALREADY_SET;
    for (int position = 1; position <= items_.count(); ++position) {
        CalibrationItem* item = itemAt(position);
        if (item && item->kind() == kind && item->number() == number) {
            itemIndex_.store(position);
            return makeCurrent(item);
        }
    }
    return makeCurrent(nullptr);
}

int CalibrationMgr::makeCurrent(CalibrationItem* item) {
    if (!item) {
        resetValueRange();
        valueItemId_.store(0);
        return SOFTWARE_FAIL_NULL_ITEM;
    }
    currentItem_.store(item);
    setValueRange(*item);
    const CalibrationDescriptor& d = item->descriptor();
    const int first = d.kind == CALIBRATE_TURBO_THROTTLE ? d.pointCount - 1 : 0;  // its points run downwards
    std::lock_guard lock(mutex_);
    command_ = CalibrationCommand::make(d.number, d.kind, static_cast<std::uint8_t>(first));
    return 0;
}

const char* CalibrationMgr::itemLabel() {
    CalibrationItem* item = currentItem();
    if (!item) return nullptr;
    valueItemId_.store(valueItemOf(item->kind(), ValueItemUse::kLabel));
    label_ = item->label();
    return label_.c_str();
}

int CalibrationMgr::requestFullReport() {
    HidCommand command;
    command.bytes[0] = CLASS_METADATA;
    command.bytes[1] = METADATA_FULL_REPORT;
    fullReportPending_.store(true);
    fullReportEvent_.reset();
    const int result = ioMgr_ ? ioMgr_->setHidCommand(deviceIndex_, command) : HidIOMgr::kNothing;
    if (result == 0) fullReportEvent_.wait(answerWaitMs_.load());
    fullReportPending_.store(false);
    return result;
}

int CalibrationMgr::nextPrompt(CalibrationItem*& item, char* text, int& value, int textSize) {
    CalibrationItem* current = currentItem();
    if (!current) return SOFTWARE_FAIL_NULL_ITEM;
    if (!text || textSize < 1) return SOFTWARE_FAIL_NULL_BUFFER;
    const CalibrationDescriptor& d = current->descriptor();
    const int point = commandNow().point();
    if (isSelectionKind(d.kind) ? calibrating_.load() : point >= d.pointCount) return kNoFurtherPoint;
    if (d.calibrationType >= kFirstInvalidCalibrationType) return SOFTWARE_FAIL_WRONG_CALIB_TYPE;
    item = current;
    value = 0;
    actionEvent_.reset();
    valueItemId_.store(valueItemOf(d.kind, ValueItemUse::kPrompt));
    if (d.kind == CALIBRATE_BACKLIGHT_SCALING || d.kind == CALIBRATE_MISC_PARAMETERS) value = d.currentValue;
    if (noProcedureKind(d.kind)) {
        valueItemId_.store(0);
        return kNoProcedure;
    }
    const std::string prompt = current->prompt(point + 1).value_or(kNoPrompt);
    const std::size_t length = std::min(prompt.size(), static_cast<std::size_t>(textSize - 1));
    std::memcpy(text, prompt.data(), length);
    text[length] = '\0';
    return 0;
}

int CalibrationMgr::responseResult() const {
    std::lock_guard lock(mutex_);
    if (response_[calrec::kValue] == kSuccessByte) return CALIBRATE_SUCCESS;
    const int code = response_[calrec::kType];
    return code == CALIBRATE_FAIL_FINALIZE ? CALIBRATE_FLASH_SUCCEEDED + response_[calrec::kPoints] : code;
}

void CalibrationMgr::dropCurrentItem() {
    currentItem_.store(nullptr);
    calibrating_.store(false);
}

std::optional<int> CalibrationMgr::requestResult(const CalibrationCommand& command) {
    std::lock_guard request(requestMutex_);
    if (sendRequest(command) != 0) return std::nullopt;
    return awaitResponse();
}

int CalibrationMgr::sendRequest(const CalibrationCommand& command) {
    responseEvent_.reset();
    return send(command);
}

std::optional<int> CalibrationMgr::awaitResponse() {
    if (responseEvent_.wait(answerWaitMs_.load()) != AXOEvent::kSignalled) return std::nullopt;
    return responseResult();
}

int CalibrationMgr::calibratePoint() {
    CalibrationItem* current = currentItem();
    if (!current) return SOFTWARE_FAIL_NULL_ITEM;
    pointEndedEvent_.reset();
    actionEvent_.set();  // wakes the waiting procedure, which then waits for this point's end
    return endPoint(sendPoint(*current));
}

// The point moves on under the request's lock, before an abort that waits
// for it can mark the command as aborted. A point the device took but did
// not answer in time leaves the item current, so that the abort that
// follows reaches the device, which may hold the item half calibrated; one
// that could not be queued drops it.
int CalibrationMgr::sendPoint(CalibrationItem& current) {
    std::lock_guard request(requestMutex_);
    if (sendRequest(commandNow()) != 0) {
        currentItem_.store(nullptr);
        return SOFTWARE_FAIL_FW_TIMEOUT;
    }
    const std::optional<int> result = awaitResponse();
    calibrating_.store(true);
    if (!result) return SOFTWARE_FAIL_FW_TIMEOUT;
    if (*result != CALIBRATE_SUCCESS) return *result;
    std::lock_guard lock(mutex_);
    const int step = current.kind() == CALIBRATE_TURBO_THROTTLE ? -1 : 1;
    command_.setPoint(static_cast<std::uint8_t>(command_.point() + step));
    return CALIBRATE_SUCCESS;
}

int CalibrationMgr::endPoint(int result) {
    pointResult_.store(result);
    pointEndedEvent_.set();
    return result;
}

// The point's own request ends within two answer waits (another request's,
// then its own); the bound beyond them only guards against a point that was
// never sent.
int CalibrationMgr::waitForPoint(AXOEvent& stopEvent) {
    while (!isEventSet(stopEvent) && actionEvent_.wait(kActionStepMs) != AXOEvent::kSignalled) {
    }
    if (isEventSet(stopEvent) || commandNow().point() == kAbortPoint) return kCalibrationCancelled;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * answerWaitMs_.load());
    while (pointEndedEvent_.wait(kActionStepMs) != AXOEvent::kSignalled) {
        if (isEventSet(stopEvent)) return kCalibrationCancelled;
        if (std::chrono::steady_clock::now() > bound) return SOFTWARE_FAIL_FW_TIMEOUT;
    }
    return pointResult_.load() == CALIBRATE_SUCCESS ? 0 : SOFTWARE_FAIL_FW_TIMEOUT;
}

// Sends the current item's finalize or abort: its result, none when it was
// not answered in time.
std::optional<int> CalibrationMgr::itemCommand(CalibrationItem& current, std::uint8_t point) {
    return requestResult(CalibrationCommand::make(current.number(), current.kind(), point));
}

int CalibrationMgr::finalizeItem() {
    CalibrationItem* current = currentItem();
    if (!current) return SOFTWARE_FAIL_NULL_ITEM;
    const std::optional<int> result = itemCommand(*current, kFinalizePoint);
    if (!result) {
        dropCurrentItem();
        return SOFTWARE_FAIL_FW_TIMEOUT;
    }
    if (*result == CALIBRATE_SUCCESS) dropCurrentItem();  // a failed one stays, to be aborted
    return *result;
}

int CalibrationMgr::abortItem() {
    CalibrationItem* current = currentItem();
    if (!current) return SOFTWARE_FAIL_NULL_ITEM;
    const std::optional<int> result = itemCommand(*current, kAbortPoint);
    actionEvent_.set();  // wakes the waiting procedure, which finds the abort
    // Without a fresh answer the previous response says nothing of this abort.
    if (!result) return SOFTWARE_FAIL_FW_TIMEOUT;
    if (*result == CALIBRATE_SUCCESS) dropCurrentItem();
    return *result;
}

int CalibrationMgr::setPoint(int point) {
    std::lock_guard lock(mutex_);
    command_.setPoint(static_cast<std::uint8_t>(point));
    return 0;
}

int CalibrationMgr::sendItemCommand(std::uint8_t itemClass, std::uint16_t item, int value) {
    HidCommand command;
    command.bytes[0] = itemClass;
    command.bytes[1] = commandNow().number();
    le::putU16(command.bytes, 2, item);
    command.bytes[4] = static_cast<std::uint8_t>(value);
    if (ioMgr_) ioMgr_->setHidCommand(deviceIndex_, command);
    return 0;
}

}  // namespace axo
