#pragma once
// The three gear lights of the gear-light pages, each under its leg's name
// (the light routine paints them without text: 1067 the nose, 1083 the left,
// 1084 the right gear) after a "Gear" caption, in rows 0 and 1; the page's
// other controls follow.

#include <array>
#include <cstddef>

#include "platform/gui/DialogSpec.h"

namespace axo::testgui {

template <std::size_t N>
constexpr std::array<gui::ControlSpec, 7 + N> withGearLamps(const std::array<gui::ControlSpec, N>& others) {
    using gui::ControlKind;
    std::array<gui::ControlSpec, 7 + N> controls{{
        {0, ControlKind::Label, "Gear", 0, 1, 0},
        {0, ControlKind::Label, "Nose", 0, 0, 1},
        {1067, ControlKind::Lamp, "", 0, 1, 1},
        {0, ControlKind::Label, "Left", 0, 0, 2},
        {1083, ControlKind::Lamp, "", 0, 1, 2},
        {0, ControlKind::Label, "Right", 0, 0, 3},
        {1084, ControlKind::Lamp, "", 0, 1, 3},
    }};
    for (std::size_t i = 0; i < N; ++i) controls[7 + i] = others[i];
    return controls;
}

}  // namespace axo::testgui
