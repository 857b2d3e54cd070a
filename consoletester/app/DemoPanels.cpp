/*
 * Three panel descriptions are built from fixed item lists and plugged into the emulated backend
 * by the constructor. A thread then injects one joystick report per period into the last of them,
 * numbering the reports so that axes and button change from one to the next. The destructor stops
 * that thread while the panels it writes to still exist.
 */
#include "consoletester/app/DemoPanels.h"

#include <array>
#include <cstdint>

#include "hidcore/device/HidDevice.h"
#include "hidcore/names/ItemIds.h"
#include "testing/PanelItemModelAnswers.h"

namespace axo {

namespace {

using testing::PanelItem;
using testing::PanelSpec;

constexpr int kYokeAxes = 8;       // the family's joystick report: 8 axes of 16 bits
constexpr int kYokeAxisSize = 2;
constexpr int kSweepStep = 0x0800;

PanelItem digital(std::uint16_t item, std::uint16_t value) { return {CLASS_DIGITAL_CONTROL, 0, item, value}; }
PanelItem encoder(std::uint16_t item) { return {CLASS_ENCODER, 0, item, 0}; }

PanelSpec panel(std::uint16_t productId, std::vector<PanelItem> items, std::uint8_t major, std::uint8_t minor) {
    PanelSpec spec;
    spec.productId = productId;
    spec.selector = 0;
    spec.items = std::move(items);
    testing::announceItems(spec);
    testing::addFirmwareUnit(spec, productId, 2024, 3, 18, major, minor);
    return spec;
}

PanelSpec avionicsBoard() {
    return panel(0xC200,
                 {encoder(ENCODER_COM1_COARSE_FREQUENCY), encoder(ENCODER_COM1_FINE_FREQUENCY),
                  encoder(ENCODER_NAV1_COARSE_FREQUENCY), encoder(ENCODER_NAV1_FINE_FREQUENCY),
                  encoder(ENCODER_HDG), encoder(ENCODER_ALT), digital(BUTTON_COM1_ACTIVE_STANDBY, 0),
                  digital(BUTTON_NAV1_ACTIVE_STANDBY, 0)},
                 2, 7);
}

PanelSpec switchPanel() {
    return panel(0xD001,
                 {digital(SWITCH_BATTERY_MASTER, 1), digital(SWITCH_ALTERNATOR, 1),
                  digital(SWITCH_AVIONICS_MASTER, 0), digital(SWITCH_NAV, 1), digital(SWITCH_STROBE, 0),
                  digital(SWITCH_BEACON, 1), digital(SWITCH_LANDING_LIGHT, 0), digital(SWITCH_TAXI_LIGHT, 0)},
                 1, 12);
}

PanelSpec yoke() {
    return panel(0xD014,
                 {{CLASS_ANALOG_CONTROL, 0, CONTROLS_ELEVATOR_TRIM, 512}, digital(SWITCH_PITCH_TRIM, 0),
                  digital(BUTTON_AP_DISCONNECT, 0)},
                 3, 1);
}

// Axis i sweeps at its own pace; button 1 is held every other report.
std::array<std::uint8_t, 1 + kJoystickRecordSize> joystickReport(int step) {
    JoystickRecord record;
    // The mask wraps each axis within 16 bits. Axis 0 gains 0x0800 a step and is back at 0 after
    // 32 steps; axis 7 gains 0x4000 and is back after 4.
    for (int axis = 0; axis < kYokeAxes; ++axis)
        setJoystickAxis(record, axis, kYokeAxisSize, ((axis + 1) * step * kSweepStep) & 0xFFFF);
    setJoystickButton(record, kYokeAxes, kYokeAxisSize, 0, step % 2 == 1);
    std::array<std::uint8_t, 1 + kJoystickRecordSize> report{kJoystickReportId};
    // Byte 0 holds the report id, so the record starts at byte 1.
    std::copy(record.bytes.begin(), record.bytes.end(), report.begin() + 1);
    return report;
}

}  // namespace

DemoPanels::DemoPanels(hid::EmulatedBackend& backend) {
    for (PanelSpec spec : {avionicsBoard(), switchPanel(), yoke()})
        panels_.push_back(std::make_unique<testing::EmulatedPanel>(backend, std::move(spec)));
    // The yoke has to stay last in the list above, and this pointer has to be set before the
    // thread starts, because moveYoke uses it without a check.
    yoke_ = panels_.back().get();
    yokeThread_ = std::jthread([this](std::stop_token stop) { moveYoke(stop); });
}

DemoPanels::~DemoPanels() {
    // The stop request also ends the wait in moveYoke, so the join need not last a whole period.
    yokeThread_.request_stop();
    if (yokeThread_.joinable()) yokeThread_.join();
}

void DemoPanels::moveYoke(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The wait comes before the report, so step 0, with its axes at 0 and the button up, goes out
    // one period after the start.
    for (int step = 0;; ++step) {
        // Wakes early only when stopped.
        stopped_.wait_for(lock, stop, kJoystickPeriod, [] { return false; });
        if (stop.stop_requested()) return;
        // While nobody holds the yoke open the report is dropped.
        yoke_->device().injectInput(joystickReport(step));
    }
}

}  // namespace axo
