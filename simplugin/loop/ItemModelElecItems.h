#pragma once
// The electrical network's view of the item model: what the built-in
// networks read to choose themselves.

#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "simplugin/electrical/ElecItemModel.h"

namespace axo {

class ItemModelElecItems : public ElecItemModel {
public:
    explicit ItemModelElecItems(VormelDevices& devices) : devices_(devices) {}

    bool hasDigitalControl(std::uint8_t selector, std::uint16_t item) override {
        return devices_.isItemSupported(CLASS_DIGITAL_CONTROL, selector, item);
    }
    int getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) override {
        return devices_.getDigitalControlAsASwitch(selector, item, position);
    }

private:
    VormelDevices& devices_;
};

}  // namespace axo
