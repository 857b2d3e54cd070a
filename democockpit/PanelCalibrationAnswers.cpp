/*
 * Takes calibration commands from the panel's log on its own thread and sends the answering
 * records back through the panel. Mode, list and item requests take separate branches, each gated
 * by its answering flag. A selection point is parked until its finalize, which writes the choice
 * into the stored list records. The mutex guards the refusals, list records, request log and
 * parked choice, while the mode and the answering flags are atomics, so tests can change the
 * behaviour while the thread runs.
 */
#include "democockpit/PanelCalibrationAnswers.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "hidcore/base/LittleEndian.h"
#include "democockpit/PanelCommandWatch.h"

namespace axo::demo {

namespace {

constexpr std::uint16_t kListKind = 1;
constexpr std::uint16_t kModeKind = 2;
constexpr std::uint16_t kResponseKind = 4;
constexpr std::uint8_t kFinalizePoint = 0xFF;
constexpr std::uint8_t kAbortPoint = 0xFE;
constexpr std::uint8_t kTextMarkerByte = 19;

// The kinds whose one point is the chosen selection.
bool isSelectionKind(std::uint16_t kind) { return (kind >= 5 && kind <= 17) || kind == 19; }

// Lays down the head that the builders below share: class in byte 0, number in byte 1, kind in
// bytes 2 and 3. Their own fields start at byte 4.
InputRecord calibrationRecord(std::uint8_t number, std::uint16_t kind) {
    InputRecord record;
    record.bytes[0] = CLASS_CALIBRATE;
    record.bytes[1] = number;
    le::putU16(record.bytes, 2, kind);
    return record;
}

}  // namespace

InputRecord selectionDescriptor(std::uint16_t kind, std::uint8_t number, std::uint8_t selection, std::uint8_t type,
                                std::uint8_t format) {
    InputRecord record = calibrationRecord(number, kind);
    record.bytes[4] = selection;
    record.bytes[5] = type;
    record.bytes[7] = format;
    return record;
}

InputRecord analogDescriptor(std::uint16_t kind, std::uint8_t count, std::uint8_t type, std::uint8_t points,
                             std::uint8_t format, std::uint16_t mask, std::uint16_t currentValue) {
    InputRecord record = calibrationRecord(0, kind);
    record.bytes[4] = count;
    record.bytes[5] = type;
    record.bytes[6] = points;
    record.bytes[7] = format;
    le::putU16(record.bytes, 8, mask);
    le::putU16(record.bytes, 10, currentValue);
    return record;
}

InputRecord textRecord(std::uint16_t kind, std::uint8_t number, std::uint8_t marker, bool append,
                       std::string_view text) {
    InputRecord record = calibrationRecord(number, kind);
    // Cut at 14 characters, which fill bytes 4 to 17, so the text can't run into the append flag
    // and the marker behind it.
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 14), record.bytes.begin() + 4);
    record.bytes[18] = append ? 1 : 0;
    record.bytes[19] = marker;
    return record;
}

InputRecord calibrationModeRecord(std::uint8_t mode) {
    InputRecord record = calibrationRecord(0, kModeKind);
    record.bytes[4] = mode;
    return record;
}

InputRecord calibrationResponse(std::uint8_t number, bool success, std::uint8_t error, std::uint8_t flashError) {
    InputRecord record = calibrationRecord(number, kResponseKind);
    record.bytes[4] = success ? 1 : 0;
    record.bytes[5] = error;
    record.bytes[6] = flashError;
    return record;
}

// ---------------------------------------------------------------------------

PanelCalibrationAnswers::PanelCalibrationAnswers(EmulatedPanel& panel, std::vector<InputRecord> listRecords,
                                                 std::function<void()> modeChanged)
    : panel_(panel), modeChanged_(std::move(modeChanged)), listRecords_(std::move(listRecords)) {
    // Started in the constructor's body, when the other members are already built, because the
    // thread uses them at once.
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

PanelCalibrationAnswers::~PanelCalibrationAnswers() {
    thread_.request_stop();
    // Waits for a command in progress, including a modeChanged_ call, so that callback must not
    // destroy this object.
    if (thread_.joinable()) thread_.join();
}

void PanelCalibrationAnswers::refuse(Request request, Refusal refusal) {
    std::lock_guard lock(mutex_);
    refusals_[request] = refusal;
}

void PanelCalibrationAnswers::setListRecords(std::vector<InputRecord> records) {
    std::lock_guard lock(mutex_);
    listRecords_ = std::move(records);
}

std::vector<CalibrationRequest> PanelCalibrationAnswers::itemRequests() const {
    std::lock_guard lock(mutex_);
    return itemRequests_;
}

PanelCalibrationAnswers::Refusal PanelCalibrationAnswers::refusalOf(Request request) const {
    // The refusal is copied out under the lock, so callers send their records without holding it.
    // It also means they must not already hold mutex_, which isn't recursive.
    std::lock_guard lock(mutex_);
    return refusals_[request];
}

void PanelCalibrationAnswers::run(std::stop_token stop) {
    watchCommands(panel_, stop, [this](const HidCommand& command) { handle(command); });
}

void PanelCalibrationAnswers::handle(const HidCommand& command) {
    if (command.itemClass() != CLASS_CALIBRATE) return;
    const std::uint16_t kind = le::getU16(command.bytes, 2);
    const std::uint8_t number = command.bytes[1];
    const std::uint8_t point = command.bytes[4];
    if (kind == kModeKind) {
        // Only 1 asks for the mode to go on; every other value is handled as a request to turn it
        // off.
        const Request request = point == 1 ? kModeOn : kModeOff;
        if (!answering_[request]) return;
        const bool wasOn = mode_;
        // The reply reports the mode in force afterwards, not the one asked for. With the mode
        // off, a refused request to turn it on is answered with 0, and modeChanged_ isn't called.
        if (refusalOf(request).error == 0) mode_ = point == 1;
        panel_.sendRecord(calibrationModeRecord(mode_ ? 1 : 0));
        if (mode_ != wasOn && modeChanged_) modeChanged_();
    } else if (kind == kListKind) {
        if (!answering_[kList]) return;
        std::vector<InputRecord> records;
        {
            // Copied so that the lock is free while the records go out; a setListRecords during
            // the sending takes effect from the next list.
            std::lock_guard lock(mutex_);
            records = listRecords_;
        }
        for (const InputRecord& record : records) panel_.sendRecord(record);
        // The bare list record marks the end, so an empty list is answered with this one alone.
        panel_.sendRecord(calibrationRecord(0, kListKind));
    } else {
        {
            std::lock_guard lock(mutex_);
            // Logged before the answering flag is looked at, so itemRequests() also shows requests
            // that got no answer or were refused.
            itemRequests_.push_back({number, kind, point});
        }
        const Request request = point == kFinalizePoint ? kFinalize : point == kAbortPoint ? kAbort : kPoint;
        // Only a request answered with success touches the parked choice: after a refused finalize
        // the host can finalize again without repeating the point.
        if (answerItem(request, number)) keepChoice(request, number, kind, point);
    }
}

// A selection item keeps the choice it stored, as a device does: the next
// list reports it.
void PanelCalibrationAnswers::keepChoice(Request request, std::uint8_t number, std::uint16_t kind,
                                         std::uint8_t point) {
    if (!isSelectionKind(kind)) return;
    std::lock_guard lock(mutex_);
    if (request == kPoint) {
        pendingChoice_ = CalibrationRequest{number, kind, point};
        return;
    }
    // Finalize and abort both empty the parked choice, so a later finalize stores nothing without
    // a new point. A finalize for another number or kind discards it too.
    const std::optional<CalibrationRequest> choice = std::exchange(pendingChoice_, std::nullopt);
    if (request != kFinalize || !choice || choice->number != number || choice->kind != kind) return;
    for (InputRecord& record : listRecords_) {
        // A text record has its characters from byte 4 on, so records with a nonzero marker are
        // passed over. Point 3 for number 2, kind 5, once finalized, puts 3 into byte 4 of the
        // descriptor with that number and kind.
        if (record.bytes[kTextMarkerByte] == 0 && record.bytes[1] == number && le::getU16(record.bytes, 2) == kind) {
            record.bytes[4] = choice->point;
        }
    }
}

bool PanelCalibrationAnswers::answerItem(Request request, std::uint8_t number) {
    if (!answering_[request]) return false;
    const Refusal refusal = refusalOf(request);
    panel_.sendRecord(calibrationResponse(number, refusal.error == 0, refusal.error, refusal.flashError));
    return refusal.error == 0;
}

}  // namespace axo::demo
