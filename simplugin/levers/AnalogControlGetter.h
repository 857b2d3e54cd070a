#pragma once
// What the lever processing reads of the item model: one analog control with
// its calibration. The item model stands behind this; tests use a fake.

#include <cstdint>

namespace axo {

class AnalogControlGetter {
public:
    virtual ~AnalogControlGetter() = default;
    // 0 no device carries the item (outputs untouched), 1 present and
    // unchanged, 2 changed since the last read.
    virtual int getAnalogControl(std::uint8_t selector, std::uint16_t item, std::uint16_t& value,
                                 std::uint16_t& format, std::uint16_t& minimum, std::uint16_t& maximum,
                                 std::uint16_t& centre1, std::uint16_t& centre2) = 0;
};

}  // namespace axo
