#include "hidcore/device/HidDevice.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/device/OpenRefusals.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <iterator>
#include <list>
#include <utility>
#include <new>

namespace axo {

namespace {

// The wait before a failed transfer is tried again, and a writer's wait
// between the reports of a backlog.
constexpr int kIoStepMs = 10;

// A record of the first bytes of a report's payload; null when the payload
// is shorter than the record or memory ran out.
template <typename Record>
std::unique_ptr<Record> copyOf(std::span<const std::uint8_t> payload) {
    if (payload.size() < sizeof(Record::bytes)) return nullptr;
    std::unique_ptr<Record> record(new (std::nothrow) Record{});
    if (record) std::copy_n(payload.begin(), record->bytes.size(), record->bytes.begin());
    return record;
}

template <typename Record>
int popInto(LockedList<std::unique_ptr<Record>>& queue, std::span<std::uint8_t> out) {
    if (out.size() < sizeof(Record::bytes)) return 1;
    std::unique_ptr<Record> record = queue.popFront();
    if (!record) return 1;
    std::copy(record->bytes.begin(), record->bytes.end(), out.begin());
    return 0;
}

template <typename Cap>
int usageCount(const Cap& cap) {
    if (!cap.isRange) return 1;
    return cap.usageMax >= cap.usageMin ? cap.usageMax - cap.usageMin + 1 : 0;
}

// What a path may be opened as instance n: its own recorded position, or a
// free position n claimed for it now.
enum class PathClaim { None, Recorded, Claimed, NoMemory };

// One step under the table's lock, so that adds of other instances on other
// threads, which open their devices at the same time, never record one path
// at two positions. The table grows with free positions to at least n.
PathClaim claimPosition(DevicePathTable& paths, int n, const std::string& path) {
    return paths.locked([&](std::list<std::string>& nodes) {
        try {
            while (static_cast<int>(nodes.size()) < n) nodes.emplace_back();
        } catch (const std::bad_alloc&) {
            return PathClaim::NoMemory;
        }
        int position = 1;
        auto atN = nodes.end();
        for (auto node = nodes.begin(); node != nodes.end(); ++node, ++position) {
            if (position == n) atN = node;
            if (samePath(*node, path)) return position == n ? PathClaim::Recorded : PathClaim::None;
        }
        if (!atN->empty()) return PathClaim::None;  // instance n is another device's
        *atN = upperCased(path);
        return PathClaim::Claimed;
    });
}

// Frees position n again when it still holds the path claimed for it.
void releaseClaim(DevicePathTable& paths, int n, const std::string& path) {
    paths.locked([&](std::list<std::string>& nodes) {
        if (static_cast<int>(nodes.size()) < n) return;
        std::string& node = *std::next(nodes.begin(), n - 1);
        if (samePath(node, path)) node.clear();
    });
}

// A refused AXO_HID value leaves the process without devices: the reason is
// logged once.
void logBackendRefusal() {
    static std::atomic<bool> logged{false};
    const std::string refusal = hid::backendRefusal();
    if (!refusal.empty() && !logged.exchange(true)) debugMessage("HidDevice::open: %s", refusal.c_str());
}

}  // namespace

JoystickLayout joystickLayoutOf(const hid::Capabilities& capabilities) {
    JoystickLayout layout;
    bool first = true;
    for (const hid::ValueCap& value : capabilities.inputValueCaps) {
        if (value.reportId != kJoystickReportId) continue;
        if (first) layout.axisSize = (value.bitSize + 7) / 8;
        first = false;
        layout.axisCount += usageCount(value);
    }
    for (const hid::ButtonCap& button : capabilities.inputButtonCaps) {
        if (button.reportId == kJoystickReportId) layout.buttonCount += usageCount(button);
    }
    return layout;
}

std::string upperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool samePath(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

HidDevice::HidDevice(std::shared_ptr<ChangeSignal> recordQueued) : recordQueued_(std::move(recordQueued)) {}

HidDevice::~HidDevice() { close(); }

int HidDevice::open(std::uint16_t vendorId, std::uint16_t productId, DevicePathTable& paths, int instance) {
    if (opened_) return 0;
    if (instance < 0) return 1;
    logBackendRefusal();
    const int n = instance == 0 ? 1 : instance;
    for (const hid::DeviceInfo& info : hid::backend().enumerate()) {
        if (info.vendorId != vendorId || info.productId != productId) continue;
        const PathClaim claim = claimPosition(paths, n, info.path);
        if (claim == PathClaim::NoMemory) return 1;
        if (claim == PathClaim::None) continue;
        if (openIfMatching(info.path, vendorId, productId)) break;
        if (claim == PathClaim::Claimed) releaseClaim(paths, n, info.path);
    }
    return opened_ ? 0 : 1;
}

// The enumerated ids already matched; a path that cannot be opened, or whose
// open handle reports other ids, does not match after all.
bool HidDevice::openIfMatching(const std::string& path, std::uint16_t vendorId, std::uint16_t productId) {
    hid::OpenResult result = hid::backend().open(path);
    if (!result.handle) {
        // Unplugged since the enumeration: only logged, there is nothing to mend.
        if (result.gone) {
            debugMessage("HidDevice::open: %s: gone before its open", result.error.c_str());
            return false;
        }
        // For example a permission refusal, which names the udev rule that mends it.
        debugMessage("HidDevice::open: %s", result.error.c_str());
        noteOpenRefusal(path, result.error);
        return false;
    }
    const hid::Attributes& attributes = result.handle->attributes();
    if (attributes.vendorId != vendorId || attributes.productId != productId) return false;
    path_ = upperCased(path);
    handle_ = std::move(result.handle);
    opened_ = true;
    const std::optional<hid::Capabilities>& capabilities = handle_->capabilities();
    if (!capabilities) {
        // Nothing could be read or framed: failed from the start, no I/O.
        failure_ = kDeviceFailed;
        if (!result.error.empty()) {
            debugMessage("HidDevice::open: %s", result.error.c_str());
            noteOpenRefusal(path, result.error);
        }
        return true;
    }
    // At least the report id byte, so that every read has somewhere to go.
    inputReport_.assign(std::max<std::size_t>(capabilities->inputReportByteLength, 1), 0);
    layout_ = joystickLayoutOf(*capabilities);
    startThreads();
    return true;
}

void HidDevice::startThreads() {
    reader_.stop();
    writer_.stop();
    readerStop_.init(0);
    if (reader_.start(runReader, this, &readerStop_) != AXOThread::kStarted) failure_ = kDeviceFailed;
    outputQueued_->init(0);
    writerStop_.init(0);
    if (writer_.start(runWriter, this, &writerStop_) != AXOThread::kStarted) failure_ = kDeviceFailed;
}

// Both threads sleep until there is work: each stop event is set first (it
// stays set until its thread looks), then the sleep is woken.
// The handle's interruption also ends a write that waits for room (a device
// that takes nothing): the close never waits for the write's time-out.
void HidDevice::close() {
    if (!opened_) return;
    readerStop_.set();
    writerStop_.set();
    handle_->interruptReads();
    reader_.stop();
    outputQueued_->set();
    writer_.stop();
    handle_.reset();
    itemQueue_.clear();
    joystickQueue_.clear();
    opened_ = false;
}

int HidDevice::send(std::span<const std::uint8_t> command, WriterWake wake) {
    if (isFailed()) return kDeviceFailed;
    OutputReport report{kCommandReportId};
    std::copy_n(command.begin(), std::min(command.size(), kHidCommandSize), report.begin() + 1);
    if (!outputQueue_.push(report)) return 1;
    if (wake == WriterWake::kNow) outputQueued_->set();
    return 0;
}

void HidDevice::watchWrites(WriteWatch watch) {
    std::lock_guard lock(writeWatchLock_);
    writeWatch_ = std::move(watch);
}

void HidDevice::watchQueuedAnswers(AnswerWatch watch) {
    std::lock_guard lock(writeWatchLock_);
    answerWatch_ = std::move(watch);
}

bool HidDevice::endsFullReport(const InputRecord& record) {
    return record.itemClass() == CLASS_METADATA && record.subCode() == METADATA_FULL_REPORT;
}

void HidDevice::tellQueuedAnswer() {
    std::lock_guard lock(writeWatchLock_);
    if (answerWatch_) answerWatch_();
}

void HidDevice::tellWriteOutcome(const OutputReport& report, bool written) {
    std::lock_guard lock(writeWatchLock_);
    if (writeWatch_) writeWatch_(report, written);
}

int HidDevice::popInputRecord(std::span<std::uint8_t> out) {
    if (isFailed()) return kDeviceFailed;
    return popInto(itemQueue_, out);
}

int HidDevice::popJoystickRecord(std::span<std::uint8_t> out) {
    if (isFailed()) return kDeviceFailed;
    if (!queueJoystick_) return 1;
    return popInto(joystickQueue_, out);
}

void HidDevice::countFailure(int& consecutiveFailures) {
    if (++consecutiveFailures <= kFailureLimit) return;
    failure_ = kDeviceFailed;
    signalRecordQueued();  // the consumer removes a failed device on its next take
}

void HidDevice::signalRecordQueued() {
    if (recordQueued_) recordQueued_->notify();
}

// A report shorter than its record is dropped: no byte past what was read
// is ever taken.
void HidDevice::handleReport(std::span<const std::uint8_t> report) {
    const bool discardItems = discardItems_;
    const bool queueJoystick = queueJoystick_;
    if (discardItems) itemQueue_.clear();
    if (!queueJoystick) joystickQueue_.clear();
    if ((discardItems && !queueJoystick) || report.empty()) return;
    switch (report[0]) {
        case kItemReportId:
            if (!discardItems && report.size() > kInputRecordSize && itemQueue_.count() < kItemQueueLimit) {
                if (auto record = copyOf<InputRecord>(report.subspan(1))) {
                    // Read before the append: the consumer may take and free it at once.
                    const bool answerEnds = endsFullReport(*record);
                    itemQueue_.append(std::move(record));
                    if (answerEnds) tellQueuedAnswer();
                    signalRecordQueued();
                }
            }
            break;
        case kJoystickReportId:
            if (queueJoystick && report.size() > kJoystickRecordSize) {
                queueJoystickRecord(report.subspan<1, kJoystickRecordSize>());
            }
            break;
        default: break;  // not ours
    }
}

void HidDevice::queueJoystickRecord(std::span<const std::uint8_t, kJoystickRecordSize> record) {
    if (lastJoystickRecord_ && std::equal(record.begin(), record.end(), lastJoystickRecord_->bytes.begin())) return;
    if (joystickQueue_.count() >= kJoystickQueueLimit) return;
    auto copy = copyOf<JoystickRecord>(record);
    if (!copy) return;
    lastJoystickRecord_ = *copy;
    joystickQueue_.append(std::move(copy));
    signalRecordQueued();
}

std::uint32_t HidDevice::runReader(void* device) {
    auto* self = static_cast<HidDevice*>(device);
    try {
        self->readLoop();
    } catch (...) {
        self->failure_ = kDeviceFailed;  // a thread routine must not let anything escape
    }
    return 0;
}

std::uint32_t HidDevice::runWriter(void* device) {
    auto* self = static_cast<HidDevice*>(device);
    try {
        self->writeLoop();
    } catch (...) {
        self->failure_ = kDeviceFailed;
    }
    return 0;
}

// A read waits until a report comes or close interrupts it. A failed read is
// tried again only after a step's wait on the stop event, and a failed
// device issues no further reads.
void HidDevice::readLoop() {
    int failures = 0;
    while (readerStop_.wait(0) == AXOEvent::kTimeout) {
        if (isFailed()) {
            readerStop_.wait(AXOEvent::kWaitForever);
            return;
        }
        const hid::ReadResult result = handle_->read(inputReport_, std::chrono::milliseconds(-1));
        switch (result.status) {
            case hid::IoStatus::ok:
                failures = 0;
                handleReport(std::span<const std::uint8_t>(inputReport_).first(
                    std::min(result.bytes, inputReport_.size())));
                break;
            case hid::IoStatus::timeout: break;  // interrupted: the stop event is set
            case hid::IoStatus::error:
                countFailure(failures);
                if (readerStop_.wait(kIoStepMs) != AXOEvent::kTimeout) return;
                break;
        }
    }
}

// One report per pass; a report whose write fails stays current and is
// written again on a later pass, after a step's wait on the stop event. With
// nothing queued the writer sleeps until a report is queued or close wakes
// it; a backlog goes out back to back (each write waits for the device to
// take its report), since reports still queued at close are discarded: a
// backlog drained one per step lost the tail of a burst sent just before a
// close (the plug-ins' stop sequence).
void HidDevice::writeLoop() {
    int failures = 0;
    std::optional<OutputReport> current;
    while (writerStop_.wait(0) == AXOEvent::kTimeout) {
        if (isFailed()) {
            writerStop_.wait(AXOEvent::kWaitForever);
            return;
        }
        if (!current) {
            if (outputQueue_.count() == 0) outputQueued_->wait(AXOEvent::kWaitForever);
            OutputReport next;
            if (!outputQueue_.pop(next)) continue;
            current = next;
        }
        switch (handle_->write(*current)) {
            case hid::IoStatus::ok:
                failures = 0;
                tellWriteOutcome(*current, true);
                current.reset();
                break;
            case hid::IoStatus::timeout: break;  // not taken yet (the write waited): again
            case hid::IoStatus::error:
                tellWriteOutcome(*current, false);
                countFailure(failures);
                if (writerStop_.wait(kIoStepMs) != AXOEvent::kTimeout) return;
                break;
        }
    }
}

}  // namespace axo
