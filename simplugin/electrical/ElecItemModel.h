#pragma once
// What the electrical network reads of the item model: whether a digital
// control is present and a switch's position. The plug-in's item model (or
// the library's getters) stands behind it; tests use a small fake.

#include <cstdint>

namespace axo {

class ElecItemModel {
public:
    virtual ~ElecItemModel() = default;

    // True when at least one device carries the digital control item.
    virtual bool hasDigitalControl(std::uint8_t selector, std::uint16_t item) = 0;
    // The switch getter: 0 absent, 1 unchanged, 2 changed since the last
    // read (the read consumes the change); position written when present.
    virtual int getDigitalControlAsASwitch(std::uint8_t selector, std::uint16_t item, std::uint8_t& position) = 0;
};

}  // namespace axo
