#pragma once
// The device model seen through the small interfaces the electrical model
// and the lever processing read. They hold a pointer to the model, which
// may be null (no device open): then every item reads absent.

#include "simplugin/electrical/ElecItemModel.h"
#include "simplugin/levers/AnalogControlGetter.h"

#include <cstdint>

namespace axo {

class VormelDevices;

class DeviceElecItems : public ElecItemModel {
public:
    void attach(VormelDevices* devices) { devices_ = devices; }
    bool hasDigitalControl(std::uint8_t selector, std::uint16_t item) override;
    int getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) override;

private:
    VormelDevices* devices_ = nullptr;
};

class DeviceAnalogControls : public AnalogControlGetter {
public:
    void attach(VormelDevices* devices) { devices_ = devices; }
    int getAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value, std::uint16_t& format,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& centre1,
                         std::uint16_t& centre2) override;

private:
    VormelDevices* devices_ = nullptr;
};

}  // namespace axo
