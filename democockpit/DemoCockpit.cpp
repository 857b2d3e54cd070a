#include "democockpit/DemoCockpit.h"

#include <algorithm>
#include <array>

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

// COM1 and NAV1 radios (frequency encoders, active/standby buttons),
// heading and altitude knobs.
constexpr PanelItem kAvionicsBoard[] = {
    encoder(ENCODER_COM1_COARSE_FREQUENCY), encoder(ENCODER_COM1_FINE_FREQUENCY),
    encoder(ENCODER_NAV1_COARSE_FREQUENCY), encoder(ENCODER_NAV1_FINE_FREQUENCY),
    encoder(ENCODER_HDG),                   encoder(ENCODER_ALT),
    digital(BUTTON_COM1_ACTIVE_STANDBY, 0), digital(BUTTON_NAV1_ACTIVE_STANDBY, 0),
};

// Battery, alternator, avionics and light switches.
constexpr PanelItem kSwitchPanel[] = {
    digital(SWITCH_BATTERY_MASTER, 1), digital(SWITCH_ALTERNATOR, 1), digital(SWITCH_AVIONICS_MASTER, 0),
    digital(SWITCH_NAV, 1),            digital(SWITCH_STROBE, 0),     digital(SWITCH_BEACON, 1),
    digital(SWITCH_LANDING_LIGHT, 0),  digital(SWITCH_TAXI_LIGHT, 0),
};

// A yoke: elevator trim, pitch trim switch, autopilot disconnect button.
constexpr PanelItem kYoke[] = {
    analog(CONTROLS_ELEVATOR_TRIM, 512),
    digital(SWITCH_PITCH_TRIM, 0),
    digital(BUTTON_AP_DISCONNECT, 0),
};

constexpr DemoPanelRow kRows[] = {
    {0xC200, kAvionicsBoard, {2024, 3, 18, 2, 7}, false},  // Main Avionics Board
    {0xD001, kSwitchPanel, {2024, 3, 18, 1, 12}, false},   // Turbo Master Panel
    {0xD014, kYoke, {2024, 3, 18, 3, 1}, true},            // Joystick with Actuator Switches
};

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
    const FirmwareStamp& f = row.firmware;
    addFirmwareUnit(spec, row.productId, f.year, f.month, f.day, f.major, f.minor);
    return spec;
}

DemoCockpit::DemoCockpit(std::shared_ptr<hid::EmulatedBackend> backend) : backend_(std::move(backend)) {
    for (const DemoPanelRow& row : demoPanelRows()) {
        panels_.push_back(std::make_unique<EmulatedPanel>(*backend_, panelSpecOf(row)));
        if (row.sweepsJoystick) sweeping_.push_back(panels_.back().get());
    }
    if (!sweeping_.empty()) sweepThread_ = std::jthread([this](std::stop_token stop) { sweepJoysticks(stop); });
}

DemoCockpit::~DemoCockpit() {
    sweepThread_.request_stop();
    if (sweepThread_.joinable()) sweepThread_.join();
    panels_.clear();  // before the backend they sit in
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

std::unique_ptr<DemoCockpit> plugInDemoCockpit() {
    auto emulated = std::dynamic_pointer_cast<hid::EmulatedBackend>(hid::sharedBackend());
    if (!emulated) return nullptr;
    return std::make_unique<DemoCockpit>(std::move(emulated));
}

}  // namespace axo::demo
