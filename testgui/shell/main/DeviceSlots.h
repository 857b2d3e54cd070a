#pragma once
// The library's device table as the test GUI opens it: slots 0 to 49. A
// slot freed by a removal stays empty (its GetPid is -1) while higher slots
// hold devices, so every walk over the devices covers every slot.

namespace axo::testgui {

inline constexpr int kDeviceSlots = 50;

}  // namespace axo::testgui
