/*
 * Answers switch queries from the attached devices. With none attached, no control is reported and
 * a switch read returns 0, leaving position untouched.
 */
#include "aircraftprofile/start/PlovaneState.h"

#include "hidcore/names/ItemClass.h"

namespace axo::plovane {

bool VormelElecItems::hasDigitalControl(std::uint8_t selector, std::uint16_t item) {
    return devices_ && devices_->isItemSupported(CLASS_DIGITAL_CONTROL, selector, item);
}

int VormelElecItems::getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) {
    return devices_ ? devices_->getDigitalControlAsASwitch(selector, item, position) : 0;
}

}  // namespace axo::plovane
