#include "platform/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace axo::gui {
namespace {

TEST(DisplayCheck, APlatformIsThereOnlyWithADisplayOrOneThatNeedsNone) {
    using Environment = std::map<std::string, std::string>;
    const struct {
        const char* what;
        Environment environment;
        bool available;
    } cases[] = {
        {"nothing set", {}, false},
        {"empty DISPLAY", {{"DISPLAY", ""}}, false},
        {"X11", {{"DISPLAY", ":0"}}, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"minimal", {{"QT_QPA_PLATFORM", "minimal"}}, true},
        {"xcb asked for without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"xcb with DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
        {"wayland asked for without it", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, false},
        {"wayland first in a list", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"WAYLAND_DISPLAY", "w"}}, true},
        {"empty QT_QPA_PLATFORM", {{"QT_QPA_PLATFORM", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Environment& environment = c.environment;
        EXPECT_EQ(displayCanBeHad([&](const char* name) -> const char* {
                      const auto found = environment.find(name);
                      return found == environment.end() ? nullptr : found->second.c_str();
                  }),
                  c.available);
    }
}

}  // namespace
}  // namespace axo::gui
