/*
 * Lights or darkens devices by filling HID commands byte by byte and handing them to HidIOMgr.
 * setDeviceLamps wraps its one device in an array and goes through setDevicesLamps, which sends
 * the illuminator commands device by device and then has sendSequences interleave the metadata
 * commands. The pause comes in as a LampStep, so a caller can replace the sleep.
 */
#include "calibration/dialog/DeviceLamps.h"

#include <chrono>
#include <thread>

#include "hidcore/base/LittleEndian.h"
#include "hidcore/names/ItemIds.h"

namespace axo::calimar {
namespace {

constexpr int kBacklightSelectors = 14;
constexpr int kSequenceIds = 15;
constexpr std::chrono::milliseconds kSequenceStep{10};

struct PowerLamp {
    std::uint8_t selector;
    std::uint16_t item;
};
constexpr PowerLamp kPowerLamps[] = {
    {0, ILLUMINATOR_POWER},           {1, ILLUMINATOR_POWER},      {0, ILLUMINATOR_SIMULATOR_POWER},
    {1, ILLUMINATOR_SIMULATOR_POWER}, {0, ILLUMINATOR_AVI_MASTER}, {1, ILLUMINATOR_AVI_MASTER},
};

// Each device gets its 15 commands 10 ms apart; the devices share the steps,
// so that many devices take no longer than one.
void sendSequences(HidIOMgr& io, std::span<const int> devices, std::uint8_t subCode, const LampStep& step) {
    for (int id = 0; id < kSequenceIds; ++id) {
        // The device loop is the inner one, so three devices get 45 commands with still only 15
        // pauses.
        for (int device : devices) {
            HidCommand command;
            command.bytes[0] = CLASS_METADATA;
            command.bytes[1] = subCode;
            command.bytes[2] = static_cast<std::uint8_t>(id);
            io.setHidCommand(device, command);
        }
        // The pause also follows the last id, so the call returns one step after the final
        // command.
        step();
    }
}

}  // namespace

void sendIlluminator(HidIOMgr& io, int device, std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    HidCommand command;
    command.bytes[0] = CLASS_ILLUMINATOR;
    command.bytes[1] = selector;
    // The item fills bytes 2 and 3, low byte first, which puts the value at byte 4.
    le::putU16(command.bytes, 2, item);
    command.bytes[4] = value;
    io.setHidCommand(device, command);
}

void sleepLampStep() { std::this_thread::sleep_for(kSequenceStep); }

void setDeviceLamps(HidIOMgr& io, int device, bool on, bool test) {
    const int devices[] = {device};
    setDevicesLamps(io, devices, on, test);
}

void setDevicesLamps(HidIOMgr& io, std::span<const int> devices, bool on, bool test, const LampStep& step) {
    // Without this return an empty list would still sit through all 15 pauses.
    if (devices.empty()) return;
    for (int device : devices) {
        for (int selector = 0; selector < kBacklightSelectors; ++selector) {
            sendIlluminator(io, device, static_cast<std::uint8_t>(selector), ILLUMINATOR_BACKLIGHT, on ? 255 : 0);
        }
        for (const PowerLamp& lamp : kPowerLamps) sendIlluminator(io, device, lamp.selector, lamp.item, on ? 1 : 0);
    }
    sendSequences(io, devices, test ? METADATA_TEST_DEVICE : METADATA_BLANK_DEVICE, step);
}

}  // namespace axo::calimar
