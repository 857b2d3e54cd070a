#pragma once
// The demo cockpit: the emulated panels that every program runs on when
// AXO_HID is "emulated", so that the suite can be tried without the
// hardware. The library plugs it in when it is loaded, the programs at their
// start; each process has its own copy, alike in every program.
//
// The panels are data (demoPanelRows): a new panel is one row and its item
// list. Each answers the full report (its items, their supported reports
// and its firmware date and version) and the ping, and records every other
// command; a panel that sweeps its joystick sends a joystick report once a
// second, its axes slowly moving.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "democockpit/EmulatedPanel.h"
#include "democockpit/PanelCalibrationAnswers.h"
#include "platform/hid/EmulatedBackend.h"

namespace axo::demo {

struct FirmwareStamp {
    std::uint16_t year = 2024;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t major = 1;
    std::uint8_t minor = 0;
};

// An output a panel announces as supported: an indicator, actuator or
// display by class and id (an analog display with its ends), or a blank or test id (class CLASS_METADATA, the
// action's sub-code as item, the id as parameter).
struct PanelOutput {
    std::uint8_t itemClass = 0;
    std::uint16_t item = 0;
    std::uint8_t parameter = 0;
    // An analog display's ends, as the panel reports them.
    std::int32_t rawMin = 0;
    std::int32_t rawMax = 0;
};

// One panel of the demo cockpit.
struct DemoPanelRow {
    std::uint16_t productId = 0;
    std::span<const PanelItem> items;  // announced and sent with every full report
    FirmwareStamp firmware;
    bool sweepsJoystick = false;
    // Every panel answers the calibration protocol: these are its calibratable
    // items (descriptor records, PanelCalibrationAnswers.h); null for none. While
    // it is in calibration mode its analog items move, as levers a user works.
    std::vector<InputRecord> (*calibrationItems)() = nullptr;
    std::span<const PanelOutput> outputs;  // announced with every full report, after the items
};

// Every panel, in the order they are plugged in.
std::span<const DemoPanelRow> demoPanelRows();

// The panel of a row, ready to plug in.
PanelSpec panelSpecOf(const DemoPanelRow& row);

class DemoCockpit {
public:
    // The test GUI's device slots: the all-pages panels of one group fill
    // what the cockpit's own panels leave of them.
    static constexpr std::size_t kTestGuiDeviceSlots = 50;

    static constexpr std::chrono::milliseconds kJoystickPeriod{1000};
    static constexpr std::chrono::milliseconds kLeverPeriod{200};

    // Plugs every row's panel into the backend, which it keeps alive, then
    // the all-pages panels of group allPagesGroup (none for 0).
    explicit DemoCockpit(std::shared_ptr<hid::EmulatedBackend> backend, int allPagesGroup = 0);
    // Unplugs them.
    ~DemoCockpit();
    DemoCockpit(const DemoCockpit&) = delete;
    DemoCockpit& operator=(const DemoCockpit&) = delete;

    // Unplugs the all-pages panels plugged in and plugs in those of `group`
    // (none for 0); the number of all-pages panels now in.
    std::size_t plugAllPagesGroup(int group);

    // Plugs in `count` more panels identical to the cockpit's own panel of
    // the product id, as a hub of them: copies 1, 2, ... after those plugged
    // so far. The number plugged in (0: no panel of that product).
    std::size_t plugCopies(std::uint16_t productId, std::size_t count);
    // The cockpit's own panel of the product id (copy 0), or one of its
    // copies; null when there is none.
    EmulatedPanel* panelOf(std::uint16_t productId, std::size_t copy = 0);

    std::size_t panelCount() const { return panels_.size(); }
    // The panel of row `index` of demoPanelRows; the all-pages panels follow.
    EmulatedPanel& panel(std::size_t index) { return *panels_.at(index); }

private:
    void sweepJoysticks(std::stop_token stop);
    // Asleep while no lever panel is in calibration mode.
    void moveLevers(std::stop_token stop);
    bool anyLeverInCalibration() const;
    void leverModeChanged();

    std::shared_ptr<hid::EmulatedBackend> backend_;
    std::vector<std::unique_ptr<EmulatedPanel>> panels_;  // the rows' panels, then the all-pages panels
    std::size_t ownPanels_ = 0;
    // Copies of the own panels, in the order plugged, with their product ids.
    std::vector<std::pair<std::uint16_t, std::unique_ptr<EmulatedPanel>>> copies_;
    std::vector<EmulatedPanel*> sweeping_;
    std::vector<std::unique_ptr<PanelCalibrationAnswers>> calibrationAnswers_;
    std::vector<PanelCalibrationAnswers*> levers_;
    std::mutex mutex_;
    std::condition_variable_any stopped_;  // also told of a lever panel's mode switch
    std::jthread sweepThread_;
    std::jthread leverThread_;
};

// The demo cockpit in the process's HID backend when AXO_HID chose the
// emulated one, with the all-pages group AXO_DEMO asks for; null for real
// devices. A program calls it once at its start
// and holds the cockpit for its life.
std::unique_ptr<DemoCockpit> plugInDemoCockpit();
// For a program whose standard error nobody may read (a GUI started from a
// desktop): the line that refuses the process's AXO_DEMO when the demo
// cockpit runs and the value names no group; empty otherwise.
std::string demoSettingProblem();

}  // namespace axo::demo
