#include "platform/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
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

using Environment = std::map<std::string, std::string>;

EnvironmentLookup lookupIn(const Environment& environment) {
    return [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
}

TEST(DisplayCheck, AnXDisplayThatNothingListensAtIsNamed) {
    const auto onlyZeroListens = [](std::string_view display) { return display == ":0"; };
    const std::string stale = "cannot open display :99: set DISPLAY to a running display, or run Consolo";
    const struct {
        const char* what;
        Environment environment;
        std::string problem;
    } cases[] = {
        {"nothing set", {}, kNoDisplayLine},
        {"a running display", {{"DISPLAY", ":0"}}, ""},
        {"a stale display", {{"DISPLAY", ":99"}}, stale},
        {"a stale display asked for by xcb", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":99"}}, stale},
        {"offscreen needs none", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":99"}}, ""},
        {"Wayland is not probed", {{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":99"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(displayProblem(lookupIn(c.environment), onlyZeroListens), c.problem);
    }
}

// A socket of our own stands for the X server: an abstract local one, and a
// TCP one on the loopback whose port is 6000 plus the display number.
TEST(DisplayCheck, TheProbeConnectsToTheDisplaysSocket) {
    const int number = 40000 + static_cast<int>(::getpid() % 20000);
    const std::string local = ":" + std::to_string(number);
    EXPECT_FALSE(x11DisplayListens(local));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address),
                     static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())),
              0);
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(x11DisplayListens(local));
    EXPECT_TRUE(x11DisplayListens(local + ".0"));
    ::close(server);

    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(tcp, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
    ASSERT_EQ(::listen(tcp, 4), 0);
    socklen_t size = sizeof loopback;
    ASSERT_EQ(::getsockname(tcp, reinterpret_cast<sockaddr*>(&loopback), &size), 0);
    const std::string remote = "127.0.0.1:" + std::to_string(ntohs(loopback.sin_port) - 6000);
    EXPECT_TRUE(x11DisplayListens(remote));
    ::close(tcp);
    EXPECT_FALSE(x11DisplayListens(remote));

    for (const char* malformed : {"", "99", ":", ":x", ":-1", ":1x"}) EXPECT_FALSE(x11DisplayListens(malformed)) << malformed;
}

}  // namespace
}  // namespace axo::gui
