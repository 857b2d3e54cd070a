/*
 * Forwards item queries to the attached device model and answers for it when none is attached, so
 * callers need no null check of their own.
 */
#include "simplugin/plugin/DeviceItemAdapters.h"

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"

namespace axo {

bool DeviceElecItems::hasDigitalControl(std::uint8_t selector, std::uint16_t item) {
    // An item counts as present once at least one device is listed for it.
    return devices_ && !devices_->itemDeviceList(CLASS_DIGITAL_CONTROL, selector, item).empty();
}

int DeviceElecItems::getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) {
    return devices_ ? devices_->getDigitalControlAsASwitch(selector, item, position) : kAbsent;
}

int DeviceAnalogControls::getAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                           std::uint16_t& format, std::uint16_t& minimum, std::uint16_t& maximum,
                                           std::uint16_t& centre1, std::uint16_t& centre2) {
    // The output arguments stay untouched on this path, so callers must look at the result before
    // they use them.
    if (!devices_) return kAbsent;
    return devices_->getAnalogControl(selector, item, value, format, minimum, maximum, centre1, centre2);
}

}  // namespace axo
