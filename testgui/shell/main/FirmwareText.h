#pragma once
// The firmware version and date of a unit as the device-info list shows them.

#include <string>

#include "hidcore/device/HidRecords.h"

namespace axo::testgui {

std::string formatFirmwareVersion(const FirmwareVersionRecord& record);
std::string formatFirmwareDate(const FirmwareDateRecord& record);

}  // namespace axo::testgui
