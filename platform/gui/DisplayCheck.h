#pragma once
// Whether a GUI program can have a window platform, checked before the
// toolkit is made: without one Qt aborts with advice to reinstall.

#include <functional>

namespace axo::gui {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// False when the environment gives the toolkit no platform to show windows
// on: no QT_QPA_PLATFORM naming one that needs no display, and no DISPLAY
// (X11) or WAYLAND_DISPLAY for the platform that needs it.
bool displayCanBeHad(const EnvironmentLookup& environment);
bool displayCanBeHad();

// The line a GUI program prints before it leaves with exit code 1.
inline constexpr const char* kNoDisplayLine = "no display: set DISPLAY, or run Consolo";

}  // namespace axo::gui
