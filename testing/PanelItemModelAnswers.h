#pragma once
// What an emulated panel needs for the item model's tests beyond items and
// full reports: the announcement and firmware records of
// democockpit/PanelRecords.h under their test names, and answers to the trim
// commands (limits, hand turns, takeoff range) as a device of the family
// sends them.

#include "democockpit/PanelRecords.h"
#include "testing/EmulatedPanel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace axo::testing {

using demo::addFirmwareUnit;
using demo::announce;
using demo::announceItems;
using demo::supportedAction;
using demo::supportedGauge;
using demo::supportedItem;
using demo::supportedOperatedNotice;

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
