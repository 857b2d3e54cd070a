#pragma once
// A stand-in for the item model's analog-control getter: per selector one
// throttle-quadrant lever with its calibration. A set position reads as
// changed (2) once, then as unchanged (1); a selector never set is absent.

#include "simplugin/levers/AnalogControlGetter.h"

#include <array>
#include <cstdint>

namespace axo::testing {

class FakeAnalogControls : public AnalogControlGetter {
public:
    struct Lever {
        bool present = false;
        bool changed = false;
        std::uint16_t value = 0, format = 2, minimum = 0, maximum = 1000, centre1 = 500, centre2 = 500;
    };

    // Calibration of the lever on `selector`; it becomes present.
    void calibrate(int selector, std::uint16_t minimum, std::uint16_t maximum, std::uint16_t detent) {
        Lever& lever = levers[static_cast<std::size_t>(selector)];
        lever.present = true;
        lever.minimum = minimum;
        lever.maximum = maximum;
        lever.centre1 = lever.centre2 = detent;
    }
    void move(int selector, std::uint16_t value) {
        Lever& lever = levers[static_cast<std::size_t>(selector)];
        lever.present = lever.changed = true;
        lever.value = value;
    }

    int getAnalogControl(std::uint8_t selector, std::uint16_t, std::uint16_t& value, std::uint16_t& format,
                         std::uint16_t& minimum, std::uint16_t& maximum, std::uint16_t& centre1,
                         std::uint16_t& centre2) override {
        ++reads;
        if (selector >= levers.size() || !levers[selector].present) return 0;
        Lever& lever = levers[selector];
        value = lever.value;
        format = lever.format;
        minimum = lever.minimum;
        maximum = lever.maximum;
        centre1 = lever.centre1;
        centre2 = lever.centre2;
        const bool changed = lever.changed;
        lever.changed = false;
        return changed ? 2 : 1;
    }

    std::array<Lever, 20> levers{};
    int reads = 0;
};

}  // namespace axo::testing
