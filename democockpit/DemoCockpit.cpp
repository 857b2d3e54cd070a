#include "democockpit/DemoCockpit.h"

#include <algorithm>
#include <array>

#include "democockpit/DemoCockpitControl.h"
#include "democockpit/PanelRecords.h"
#include "hidcore/device/HidDevice.h"
#include "hidcore/names/ItemIds.h"

namespace axo::demo {

namespace {

constexpr PanelItem digital(std::uint16_t item, std::uint16_t value) {
    return {CLASS_DIGITAL_CONTROL, 0, item, value};
}
constexpr PanelItem encoder(std::uint16_t item) { return {CLASS_ENCODER, 0, item, 0}; }
constexpr PanelItem analog(std::uint16_t item, std::uint16_t value) { return {CLASS_ANALOG_CONTROL, 0, item, value}; }

constexpr PanelItem output(std::uint8_t itemClass, std::uint16_t item) { return {itemClass, 0, item, 0}; }

// COM1 and NAV1 radios (frequency encoders, active/standby buttons),
// heading and altitude knobs, the autopilot's engage and heading buttons
// and the altitude preselector's selector and knob.
constexpr PanelItem kAvionicsBoard[] = {
    encoder(ENCODER_COM1_COARSE_FREQUENCY), encoder(ENCODER_COM1_FINE_FREQUENCY),
    encoder(ENCODER_NAV1_COARSE_FREQUENCY), encoder(ENCODER_NAV1_FINE_FREQUENCY),
    encoder(ENCODER_HDG),                   encoder(ENCODER_ALT),
    digital(BUTTON_COM1_ACTIVE_STANDBY, 0), digital(BUTTON_NAV1_ACTIVE_STANDBY, 0),
    digital(BUTTON_AP_ENGAGE, 0),           digital(BUTTON_AP_HDG, 0),
    digital(SWITCH_ALT_PRESELECT_ALT_VS, 0), encoder(ENCODER_ALT_PRESELECT_SET_ALT),
};
// Its COM1 displays, the autopilot's AP and HDG lamps and the preselector's
// displays.
constexpr PanelItem kAvionicsBoardOutputs[] = {
    output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_LEFT), output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_COM1_RIGHT),
    output(CLASS_INDICATOR, INDICATOR_AUTOPILOT_AP),          output(CLASS_INDICATOR, INDICATOR_AUTOPILOT_HDG),
    output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT),       output(CLASS_DIGITAL_DISPLAY, DIGITAL_DISPLAY_ALT_VS_COMBO),
};

// Battery, alternator, avionics and light switches.
constexpr PanelItem kSwitchPanel[] = {
    digital(SWITCH_BATTERY_MASTER, 1), digital(SWITCH_ALTERNATOR, 1), digital(SWITCH_AVIONICS_MASTER, 0),
    digital(SWITCH_NAV, 1),            digital(SWITCH_STROBE, 0),     digital(SWITCH_BEACON, 1),
    digital(SWITCH_LANDING_LIGHT, 0),  digital(SWITCH_TAXI_LIGHT, 0),
};
// Its bus lamp and master warning.
constexpr PanelItem kSwitchPanelOutputs[] = {
    output(CLASS_ILLUMINATOR, ILLUMINATOR_POWER),
    output(CLASS_ANNUNCIATOR, ANN_MAST_WARN),
};

// A yoke: elevator trim, pitch trim switch, autopilot disconnect button.
constexpr PanelItem kYoke[] = {
    analog(CONTROLS_ELEVATOR_TRIM, 512),
    digital(SWITCH_PITCH_TRIM, 0),
    digital(BUTTON_AP_DISCONNECT, 0),
};

// A throttle and a flaps lever, calibratable.
constexpr PanelItem kFlapThrottleConsole[] = {
    analog(CONTROLS_THROTTLES, 300),
    analog(CONTROLS_FLAPS, 0),
};

// Kinds, types and formats of the calibration records.
constexpr std::uint16_t kCalibrateThrottle = 61;
constexpr std::uint16_t kCalibrateFlaps = 68;
constexpr std::uint16_t kCalibrateFlapsInverted = 14;
constexpr std::uint8_t kTypeLimits = 0;
constexpr std::uint8_t kTypeMultiple = 2;
constexpr std::uint8_t kTenBits = 0x20 | 10;

// Its calibratable items: the throttle (minimum, maximum, stop), the flaps
// lever (four positions) and the flaps style (normal or inverted).
std::vector<InputRecord> flapThrottleCalibration() {
    return {analogDescriptor(kCalibrateThrottle, 1, kTypeMultiple, 3, kTenBits, 0, 300),
            analogDescriptor(kCalibrateFlaps, 1, kTypeMultiple, 4, kTenBits),
            selectionDescriptor(kCalibrateFlapsInverted, 0, 0, kTypeLimits)};
}

constexpr DemoPanelRow kRows[] = {
    {0xC200, kAvionicsBoard, {2024, 3, 18, 2, 7}, false, nullptr, kAvionicsBoardOutputs},  // Main Avionics Board
    {0xD001, kSwitchPanel, {2024, 3, 18, 1, 12}, false, nullptr, kSwitchPanelOutputs},     // Turbo Master Panel
    {0xD014, kYoke, {2024, 3, 18, 3, 1}, true},            // Joystick with Actuator Switches
    {0xD02A, kFlapThrottleConsole, {2024, 5, 6, 1, 4}, false, flapThrottleCalibration},  // Cessna Flap and Throttle Console
};

constexpr int kLeverStep = 31;
constexpr int kLeverTravel = 1023;

// A lever going back and forth over its travel, each at its own offset.
std::uint16_t leverPosition(int step, std::size_t lever) {
    const int at = (step * kLeverStep + static_cast<int>(lever) * 400) % (2 * kLeverTravel);
    return static_cast<std::uint16_t>(at <= kLeverTravel ? at : 2 * kLeverTravel - at);
}

constexpr int kAxes = 8;  // the family's joystick report: 8 axes of 16 bits
constexpr int kAxisSize = 2;
constexpr int kSweepStep = 0x0800;

// Axis i sweeps at its own pace; button 1 is held every other report.
std::array<std::uint8_t, 1 + kJoystickRecordSize> joystickReport(int step) {
    JoystickRecord record;
    for (int axis = 0; axis < kAxes; ++axis)
        setJoystickAxis(record, axis, kAxisSize, ((axis + 1) * step * kSweepStep) & 0xFFFF);
    setJoystickButton(record, kAxes, kAxisSize, 0, step % 2 == 1);
    std::array<std::uint8_t, 1 + kJoystickRecordSize> report{kJoystickReportId};
    std::copy(record.bytes.begin(), record.bytes.end(), report.begin() + 1);
    return report;
}

}  // namespace

std::span<const DemoPanelRow> demoPanelRows() { return kRows; }

PanelSpec panelSpecOf(const DemoPanelRow& row) {
    PanelSpec spec;
    spec.productId = row.productId;
    spec.selector = 0;
    spec.items.assign(row.items.begin(), row.items.end());
    announceItems(spec);
    for (const PanelItem& out : row.outputs) spec.firmwareRecords.push_back(supportedItem(out.itemClass, out.selector, out.item));
    const FirmwareStamp& f = row.firmware;
    addFirmwareUnit(spec, row.productId, f.year, f.month, f.day, f.major, f.minor);
    return spec;
}

DemoCockpit::DemoCockpit(std::shared_ptr<hid::EmulatedBackend> backend) : backend_(std::move(backend)) {
    for (const DemoPanelRow& row : demoPanelRows()) {
        panels_.push_back(std::make_unique<EmulatedPanel>(*backend_, panelSpecOf(row)));
        if (row.sweepsJoystick) sweeping_.push_back(panels_.back().get());
        if (row.calibrationItems) {
            calibrationAnswers_.push_back(
                std::make_unique<PanelCalibrationAnswers>(*panels_.back(), row.calibrationItems()));
            levers_.push_back(calibrationAnswers_.back().get());
        }
    }
    if (!sweeping_.empty()) sweepThread_ = std::jthread([this](std::stop_token stop) { sweepJoysticks(stop); });
    if (!levers_.empty()) leverThread_ = std::jthread([this](std::stop_token stop) { moveLevers(stop); });
    announceDemoCockpit(this);
}

DemoCockpit::~DemoCockpit() {
    announceDemoCockpit(nullptr);
    for (std::jthread* thread : {&sweepThread_, &leverThread_}) {
        thread->request_stop();
        if (thread->joinable()) thread->join();
    }
    calibrationAnswers_.clear();  // before their panels
    panels_.clear();              // before the backend they sit in
}

void DemoCockpit::sweepJoysticks(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (int step = 0;; ++step) {
        // Wakes early only when stopped.
        stopped_.wait_for(lock, stop, kJoystickPeriod, [] { return false; });
        if (stop.stop_requested()) return;
        // While nobody holds a panel open its report is dropped.
        for (EmulatedPanel* panel : sweeping_) panel->device().injectInput(joystickReport(step));
    }
}

void DemoCockpit::moveLevers(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    for (int step = 0;; ++step) {
        stopped_.wait_for(lock, stop, kLeverPeriod, [] { return false; });
        if (stop.stop_requested()) return;
        for (PanelCalibrationAnswers* answers : levers_) {
            if (!answers->inCalibrationMode()) continue;
            EmulatedPanel& panel = answers->panel();
            const std::vector<PanelItem> items = panel.items();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].itemClass != CLASS_ANALOG_CONTROL) continue;
                PanelItem moved = items[i];
                moved.value = leverPosition(step, i);
                panel.operate(moved);
            }
        }
    }
}

std::unique_ptr<DemoCockpit> plugInDemoCockpit() {
    auto emulated = std::dynamic_pointer_cast<hid::EmulatedBackend>(hid::sharedBackend());
    if (!emulated) return nullptr;
    return std::make_unique<DemoCockpit>(std::move(emulated));
}

}  // namespace axo::demo
