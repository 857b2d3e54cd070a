#include "platform/gui/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace axo::gui {

namespace {

bool isSet(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value && *value;
}

}  // namespace

bool displayCanBeHad(const EnvironmentLookup& environment) {
    const bool x11 = isSet(environment, "DISPLAY");
    const bool wayland = isSet(environment, "WAYLAND_DISPLAY");
    if (!isSet(environment, "QT_QPA_PLATFORM")) return x11 || wayland;
    // "xcb", "wayland;xcb", "offscreen", ...: the first platform decides,
    // as it is the one Qt tries first.
    const std::string_view chosen = environment("QT_QPA_PLATFORM");
    const std::string_view first = chosen.substr(0, chosen.find_first_of(";:"));
    if (first == "xcb") return x11;
    if (first.starts_with("wayland")) return wayland;
    return true;  // offscreen, minimal, vnc, linuxfb, eglfs: no display needed
}

bool displayCanBeHad() { return displayCanBeHad([](const char* name) { return std::getenv(name); }); }

}  // namespace axo::gui
