#include "testing/PanelItemModelAnswers.h"

#include "hidcore/base/LittleEndian.h"
#include "testing/PanelCommandWatch.h"

#include <chrono>

namespace axo::testing {

namespace {

constexpr std::uint8_t kTrimIds[] = {kElevatorTrimId, kRudderTrimId, kAileronTrimId};

}  // namespace

InputRecord supportedItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item) {
    return pack(SupportedReport{.announcedClass = itemClass, .selector = selector, .itemId = item});
}

InputRecord supportedGauge(std::uint8_t selector, std::uint16_t item, std::int32_t rawMin, std::int32_t rawMax) {
    return pack(SupportedReport{.announcedClass = CLASS_ANALOG_DISPLAY, .selector = selector, .itemId = item,
                                .rawMin = rawMin, .rawMax = rawMax});
}

InputRecord supportedAction(std::uint8_t selector, std::uint8_t action, std::uint8_t id) {
    return pack(SupportedReport{
        .announcedClass = CLASS_METADATA, .selector = selector, .itemId = action, .actionParameter = id});
}

InputRecord supportedOperatedNotice(std::uint8_t selector, std::uint16_t digitalItem) {
    return pack(SupportedReport{.announcedClass = CLASS_ILLUMINATOR, .selector = selector,
                                .itemId = MODE_DIGITAL_CONTROL_OPERATED, .operatedControl = digitalItem});
}

void announce(PanelSpec& spec, std::initializer_list<InputRecord> records) {
    spec.firmwareRecords.insert(spec.firmwareRecords.end(), records);
}

void announceItems(PanelSpec& spec) {
    for (const PanelItem& item : spec.items)
        spec.firmwareRecords.push_back(supportedItem(item.itemClass, item.selector, item.item));
}

void addFirmwareUnit(PanelSpec& spec, std::uint16_t unitId, std::uint16_t year, std::uint8_t month,
                     std::uint8_t day, std::uint8_t major, std::uint8_t minor) {
    spec.firmwareRecords.push_back(FirmwareDateRecord::make(unitId, 1, year, month, day).report());
    spec.firmwareRecords.push_back(FirmwareVersionRecord::make(unitId, 1, major, minor, 0).report());
}

// ---------------------------------------------------------------------------

PanelTrimAnswers::PanelTrimAnswers(EmulatedPanel& panel) : panel_(panel) {
    for (std::uint8_t trimId : kTrimIds) limits_[trimId] = TrimLimits::make(0, 1023, 511, 562, trimId);
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

PanelTrimAnswers::~PanelTrimAnswers() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void PanelTrimAnswers::setLimits(const TrimLimits& limits) {
    std::lock_guard lock(mutex_);
    if (limits.trimId() < limits_.size()) limits_[limits.trimId()] = limits;
}

TrimLimits PanelTrimAnswers::limits(std::uint8_t trimId) const {
    std::lock_guard lock(mutex_);
    return limits_[trimId < limits_.size() ? trimId : 0];
}

void PanelTrimAnswers::run(std::stop_token stop) {
    watchCommands(panel_, stop, [this](const HidCommand& command) { handle(command); });
}

void PanelTrimAnswers::handle(const HidCommand& command) {
    if (command.itemClass() != CLASS_METADATA) return;
    const auto field = [&](std::size_t at) { return le::getU16(command.bytes, at); };
    switch (command.subCode()) {
        case METADATA_TRIM_CONTROL_LIMITS: {
            const TrimLimits old = limits(kElevatorTrimId);
            setLimits(TrimLimits::make(field(2), field(4), old.takeoffMin(), old.takeoffMax(), kElevatorTrimId));
            if (answering_[kLimits]) panel_.sendRecord(limits(kElevatorTrimId).report());
            break;
        }
        case METADATA_TRIM_CONTROL_SENSITIVITY:
            if (answering_[kHandTurns]) panel_.sendRecord(limits(command.bytes[4]).report());
            break;
        case METADATA_ELEVATOR_TAKEOFF_RANGE: {
            const TrimLimits old = limits(kElevatorTrimId);
            setLimits(TrimLimits::make(old.min(), old.max(), field(2), field(4), kElevatorTrimId));
            if (answering_[kTakeoffRange]) {
                InputRecord report = metadataRecord(METADATA_ELEVATOR_TAKEOFF_RANGE);
                le::putU16(report.bytes, 2, field(2));
                le::putU16(report.bytes, 4, field(4));
                panel_.sendRecord(report);
            }
            break;
        }
        default: break;
    }
}

}  // namespace axo::testing
