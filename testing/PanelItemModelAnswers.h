#pragma once
// What an emulated panel needs for the item model's tests beyond items and
// full reports: the supported-report records that announce its items,
// outputs, blank and test ids; the firmware reports of its units; and
// answers to the trim commands (limits, hand turns, takeoff range) as a
// device of the family sends them.
//
// Announcements and firmware reports go into PanelSpec::firmwareRecords, so
// the panel sends them with every full report, before the completion.

#include "testing/EmulatedPanel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace axo::testing {

InputRecord supportedItem(std::uint8_t itemClass, std::uint8_t selector, std::uint16_t item);
InputRecord supportedGauge(std::uint8_t selector, std::uint16_t item, std::int32_t rawMin, std::int32_t rawMax);
// action METADATA_BLANK_DEVICE or METADATA_TEST_DEVICE with its id.
InputRecord supportedAction(std::uint8_t selector, std::uint8_t action, std::uint8_t id);
// The illuminator MODE_DIGITAL_CONTROL_OPERATED that wants to hear of digitalItem.
InputRecord supportedOperatedNotice(std::uint8_t selector, std::uint16_t digitalItem);

// Adds records to the panel's full report.
void announce(PanelSpec& spec, std::initializer_list<InputRecord> records);
// Announces every item of spec.items with a supported report.
void announceItems(PanelSpec& spec);
// Adds the date and version reports of one unit (main unit: its product id,
// above 0x1000; slave unit: its kind number).
void addFirmwareUnit(PanelSpec& spec, std::uint16_t unitId, std::uint16_t year, std::uint8_t month,
                     std::uint8_t day, std::uint8_t major, std::uint8_t minor);

// Answers a panel's trim commands from a thread of its own, as the device:
//   limits {255, 4, min, max}          -> its elevator limits report;
//   hand turns {255, 18, turns, id}    -> the limits report of that axis;
//   takeoff range {255, 19, low, high} -> {255, 19, low, high}.
// The limits report carries the panel's takeoff range.
class PanelTrimAnswers {
public:
    enum Command { kLimits, kHandTurns, kTakeoffRange, kCommandCount };

    explicit PanelTrimAnswers(EmulatedPanel& panel);
    ~PanelTrimAnswers();
    PanelTrimAnswers(const PanelTrimAnswers&) = delete;
    PanelTrimAnswers& operator=(const PanelTrimAnswers&) = delete;

    // False: the command is received but not answered.
    void answer(Command command, bool on) { answering_[command] = on; }
    // The limits the panel reports for the trim id (0 elevator, 1 rudder, 2 aileron).
    void setLimits(const TrimLimits& limits);
    TrimLimits limits(std::uint8_t trimId) const;

private:
    void run(std::stop_token stop);
    void handle(const HidCommand& command);

    EmulatedPanel& panel_;
    std::array<std::atomic<bool>, kCommandCount> answering_{true, true, true};
    mutable std::mutex mutex_;
    std::array<TrimLimits, 3> limits_;
    std::jthread thread_;
};

}  // namespace axo::testing
