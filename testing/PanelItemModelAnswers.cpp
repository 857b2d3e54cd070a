/*
 * Answers the trim commands a panel receives, from a thread that runs until destruction. It passes
 * each command to handle, which updates the stored limits where the command changes them, then
 * sends the report unless that answer is switched off. A mutex guards the limits, so a test can
 * read or replace them meanwhile.
 */
#include "testing/PanelItemModelAnswers.h"

#include "hidcore/base/LittleEndian.h"
#include "democockpit/PanelCommandWatch.h"

#include <chrono>

namespace axo::testing {

namespace {

constexpr std::uint8_t kTrimIds[] = {kElevatorTrimId, kRudderTrimId, kAileronTrimId};

}  // namespace

PanelTrimAnswers::PanelTrimAnswers(EmulatedPanel& panel) : panel_(panel) {
    for (std::uint8_t trimId : kTrimIds) limits_[trimId] = TrimLimits::make(0, 1023, 511, 562, trimId);
    // Started once the table is filled, since the thread may read it at once.
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

PanelTrimAnswers::~PanelTrimAnswers() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void PanelTrimAnswers::setLimits(const TrimLimits& limits) {
    std::lock_guard lock(mutex_);
    // An id of 3 or more is dropped here, while limits() answers it with entry 0.
    if (limits.trimId() < limits_.size()) limits_[limits.trimId()] = limits;
}

TrimLimits PanelTrimAnswers::limits(std::uint8_t trimId) const {
    std::lock_guard lock(mutex_);
    return limits_[trimId < limits_.size() ? trimId : 0];
}

void PanelTrimAnswers::run(std::stop_token stop) {
    demo::watchCommands(panel_, stop, [this](const HidCommand& command) { handle(command); });
}

void PanelTrimAnswers::handle(const HidCommand& command) {
    if (command.itemClass() != CLASS_METADATA) return;
    const auto field = [&](std::size_t at) { return le::getU16(command.bytes, at); };
    switch (command.subCode()) {
        case METADATA_TRIM_CONTROL_LIMITS: {
            const TrimLimits old = limits(kElevatorTrimId);
            // The takeoff range is kept: on a fresh panel, limits 100 and 900 give a report of 100
            // to 900 with takeoff 511 to 562.
            setLimits(TrimLimits::make(field(2), field(4), old.takeoffMin(), old.takeoffMax(), kElevatorTrimId));
            if (answering_[kLimits]) panel_.sendRecord(limits(kElevatorTrimId).report());
            break;
        }
        case METADATA_TRIM_CONTROL_SENSITIVITY:
            if (answering_[kHandTurns]) panel_.sendRecord(limits(command.bytes[4]).report());
            break;
        case METADATA_ELEVATOR_TAKEOFF_RANGE: {
            const TrimLimits old = limits(kElevatorTrimId);
            // Stored even when the answer is off, so later elevator limits reports carry the new
            // range.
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
