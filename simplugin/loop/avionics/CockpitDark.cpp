/*
 * Puts the whole cockpit out in one blocking run over the devices. darkenCockpit first blanks the
 * display groups, then goes through the selectors and switches off the annunciators, indicators,
 * listed illuminators and listed actuators that the devices report as supported. Each command goes
 * through sendOnceTaken, which waits while an output queue is full, so the caller's thread may
 * sleep many times before the function returns.
 */
#include "simplugin/loop/avionics/CockpitDark.h"

#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/avionics/PanelBlanking.h"

#include <chrono>
#include <thread>

namespace axo {

namespace {

constexpr std::uint16_t kDarkIlluminators[] = {ILLUMINATOR_POWER,         ILLUMINATOR_AVI_MASTER,
                                               ILLUMINATOR_SIMULATOR_POWER, MODE_ALT_PRESELECT_ALT_VS,
                                               MODE_ENABLE_PITCH_TRIM_MOTOR, ILLUMINATOR_G1000_POWER,
                                               ILLUMINATOR_HOT_BUS};
constexpr std::uint16_t kStoppedActuators[] = {ACTUATOR_CLOCK, ACTUATOR_PITCH_TRIM_CONTROL};
// A queue of kOutputQueueLimit commands drains within a few of these.
constexpr int kFullQueueRetries = 50;
constexpr auto kFullQueuePause = std::chrono::milliseconds(2);

// `send` returns the devices' result: 1 while a queue is full.
template <typename Send>
void sendOnceTaken(Send send) {
    // Result 1 alone is tried again; any other result, an error included, ends the loop. A queue
    // that stays full gets 51 sends with 50 pauses of 2 ms between them, about 100 ms, and then
    // the command is given up so that a stuck device cannot hold the stop for ever.
    for (int attempt = 0; send() == 1 && attempt < kFullQueueRetries; ++attempt) std::this_thread::sleep_for(kFullQueuePause);
}

// Every display group, whatever boards are open: a device that announced
// the group blanks it, and every display of the group gets empty digits.
void blankEveryDisplayGroup(VormelDevices& devices) {
    for (std::uint8_t group = kGroupCom1; group <= kGroupAltitudeSelector; ++group) {
        sendOnceTaken([&] { return devices.blankDevice(0, group); });
        for (std::uint16_t display : groupDisplays(group))
            sendOnceTaken([&] { return devices.encodeDigitalDisplayString(0, 0, display, "", -1, 0); });
    }
}

}  // namespace

void darkenCockpit(VormelDevices& devices) {
    blankEveryDisplayGroup(devices);
    for (std::uint8_t selector = 0; selector < kSelectorCount; ++selector) {
        for (std::uint16_t item = 0; item < itemCapacity(CLASS_ANNUNCIATOR); ++item)
            if (devices.isAnnunciatorSupported(selector, item))
                sendOnceTaken([&] { return devices.turnOffAnnunciator(0, selector, item); });
        for (std::uint16_t item = 0; item < itemCapacity(CLASS_INDICATOR); ++item)
            if (devices.isIndicatorSupported(selector, item))
                sendOnceTaken([&] { return devices.turnOffIndicator(0, selector, item); });
        for (std::uint16_t item : kDarkIlluminators)
            if (devices.isIlluminatorSupported(selector, item))
                sendOnceTaken([&] { return devices.setIlluminator(0, selector, item, 0); });
        for (std::uint16_t item : kStoppedActuators)
            if (devices.isActuatorSupported(selector, item))
                sendOnceTaken([&] { return devices.setActuator(0, selector, item, 0); });
    }
}

}  // namespace axo
