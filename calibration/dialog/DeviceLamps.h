#pragma once
// The lamps of the devices: backlight and power lamps on or off, then the
// device's test or blank sequence. Each call blocks its thread for about
// 150 ms (15 sequence commands 10 ms apart), however many devices it lights:
// the dialog calls them on its device worker, never on the GUI thread.

#include <cstdint>
#include <functional>
#include <span>

#include "hidcore/device/HidIOMgr.h"

namespace axo::calimar {

// {8, selector, item (16-bit), value} to the device.
void sendIlluminator(HidIOMgr& io, int device, std::uint8_t selector, std::uint16_t item, std::uint8_t value);
// Backlights of selectors 0-13, the power, simulator-power and avionics-
// master lamps of selectors 0 and 1, then the test (or blank) sequence.
void setDeviceLamps(HidIOMgr& io, int device, bool on, bool test);

// The pause between two commands of a sequence (10 ms).
using LampStep = std::function<void()>;
void sleepLampStep();
// The same for every device given, their sequences sent side by side.
void setDevicesLamps(HidIOMgr& io, std::span<const int> devices, bool on, bool test,
                     const LampStep& step = sleepLampStep);

}  // namespace axo::calimar
