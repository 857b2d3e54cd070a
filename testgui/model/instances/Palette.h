#pragma once
// The test GUI's nine colours and the colour arrays that the binding table
// and the breaker-cell table hand to views (views copy them, so they are
// only read).

#include <array>

#include "platform/gui/Colour.h"

namespace axo::testgui {

using gui::ColourRef;
using gui::rgb;

inline constexpr ColourRef red = rgb(255, 0, 0);
inline constexpr ColourRef orange = rgb(255, 165, 0);
inline constexpr ColourRef green = rgb(0, 255, 0);
inline constexpr ColourRef blue = rgb(0, 0, 255);
inline constexpr ColourRef cyan = rgb(0, 255, 255);
inline constexpr ColourRef magenta = rgb(255, 0, 255);
inline constexpr ColourRef yellow = rgb(255, 255, 0);
inline constexpr ColourRef white = rgb(255, 255, 255);
// The resting colour: entry 0 of almost every input table.
inline constexpr ColourRef offGrey = rgb(235, 235, 210);

inline constexpr std::array<ColourRef, 3> offGreenRed{offGrey, green, red};
inline constexpr std::array<ColourRef, 3> orangeCyanMagenta{orange, cyan, magenta};
inline constexpr std::array<ColourRef, 3> offOrangeGreen{offGrey, orange, green};
inline constexpr std::array<ColourRef, 3> offMagentaCyan{offGrey, magenta, cyan};
inline constexpr std::array<ColourRef, 2> orangeGreen{orange, green};
inline constexpr std::array<ColourRef, 2> magentaCyan{magenta, cyan};
inline constexpr std::array<ColourRef, 4> offGreenCyanYellow{offGrey, green, cyan, yellow};
inline constexpr std::array<ColourRef, 4> offGreenRedRed{offGrey, green, red, red};
inline constexpr std::array<ColourRef, 2> offYellow{offGrey, yellow};

// Captions of a breaker view: its reported states 255, 0, 1 and the
// tester's commands with codes 1, 2, 0.
inline constexpr std::array<const char*, 3> breakerStateTexts{"Invalid", "Reset", "Tripped"};
inline constexpr std::array<const char*, 3> breakerCommandTexts{"Trip", "Reset", "Clear"};

}  // namespace axo::testgui
