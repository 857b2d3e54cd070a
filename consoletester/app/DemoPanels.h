#pragma once
// The emulated cockpit that Consolo runs on when AXO_HID is "emulated", so
// that it can be tried without the hardware:
//   0xC200 Main Avionics Board: COM1 and NAV1 radios (frequency encoders,
//          active/standby buttons), heading and altitude knobs;
//   0xD001 Turbo Master Panel: battery, alternator, avionics and light switches;
//   0xD014 Joystick with Actuator Switches: a yoke with elevator trim, pitch
//          trim switch and autopilot disconnect button, whose joystick report
//          (its axes slowly sweeping) comes once a second.
// Each panel answers the full report (items, their supported reports and its
// firmware date and version) and the ping, and records the other commands.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hid/EmulatedBackend.h"
#include "testing/EmulatedPanel.h"

namespace axo {

class DemoPanels {
public:
    static constexpr std::chrono::milliseconds kJoystickPeriod{1000};

    // Plugs the panels into the backend.
    explicit DemoPanels(hid::EmulatedBackend& backend);
    // Unplugs them.
    ~DemoPanels();
    DemoPanels(const DemoPanels&) = delete;
    DemoPanels& operator=(const DemoPanels&) = delete;

private:
    void moveYoke(std::stop_token stop);

    std::vector<std::unique_ptr<testing::EmulatedPanel>> panels_;
    testing::EmulatedPanel* yoke_ = nullptr;
    std::mutex mutex_;
    std::condition_variable_any stopped_;
    std::jthread yokeThread_;
};

}  // namespace axo
