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

void sendSequence(HidIOMgr& io, int device, std::uint8_t subCode) {
    for (int id = 0; id < kSequenceIds; ++id) {
        HidCommand command;
        command.bytes[0] = CLASS_METADATA;
        command.bytes[1] = subCode;
        command.bytes[2] = static_cast<std::uint8_t>(id);
        io.setHidCommand(device, command);
        std::this_thread::sleep_for(kSequenceStep);
    }
}

}  // namespace

void sendIlluminator(HidIOMgr& io, int device, std::uint8_t selector, std::uint16_t item, std::uint8_t value) {
    HidCommand command;
    command.bytes[0] = CLASS_ILLUMINATOR;
    command.bytes[1] = selector;
    le::putU16(command.bytes, 2, item);
    command.bytes[4] = value;
    io.setHidCommand(device, command);
}

void setDeviceLamps(HidIOMgr& io, int device, bool on, bool test) {
    for (int selector = 0; selector < kBacklightSelectors; ++selector) {
        sendIlluminator(io, device, static_cast<std::uint8_t>(selector), ILLUMINATOR_BACKLIGHT, on ? 255 : 0);
    }
    for (const PowerLamp& lamp : kPowerLamps) sendIlluminator(io, device, lamp.selector, lamp.item, on ? 1 : 0);
    sendSequence(io, device, test ? METADATA_TEST_DEVICE : METADATA_BLANK_DEVICE);
}

}  // namespace axo::calimar
