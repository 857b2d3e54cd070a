#include "platform/gui/DisplayCheck.h"

#include <netdb.h>
#include <xcb/xcb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace axo::gui {

namespace {

bool isSet(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value && *value;
}

// The display number of ":n", "host:n" or "host:n.screen".
std::optional<int> displayNumber(std::string_view display, std::string_view& host) {
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = display.substr(0, colon);
    const std::string_view rest = display.substr(colon + 1);
    int number = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || number < 0 || (end != rest.data() + rest.size() && *end != '.')) return std::nullopt;
    return number;
}

// A connect that gives up after a short while, so a host that does not
// answer cannot hold the start.
bool connects(int fd, const sockaddr* address, socklen_t length) {
    if (::connect(fd, address, length) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd entry{fd, POLLOUT, 0};
    constexpr int kTimeoutMs = 2000;
    if (::poll(&entry, 1, kTimeoutMs) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool localSocketListens(int number, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // An abstract name starts with a zero byte and has no file.
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool listens = connects(fd, reinterpret_cast<const sockaddr*>(&address), length);
    ::close(fd);
    return listens;
}

bool tcpListens(const std::string& host, int number) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0) return false;
    bool listens = false;
    for (const addrinfo* entry = found; entry && !listens; entry = entry->ai_next) {
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, entry->ai_protocol);
        if (fd < 0) continue;
        listens = connects(fd, entry->ai_addr, entry->ai_addrlen);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return listens;
}

// Whether Qt will show its windows through X11: the first platform asked
// for is xcb, or none is asked for and no Wayland display is there.
bool usesX11(const EnvironmentLookup& environment) {
    if (!isSet(environment, "QT_QPA_PLATFORM")) return !isSet(environment, "WAYLAND_DISPLAY");
    const std::string_view chosen = environment("QT_QPA_PLATFORM");
    return chosen.substr(0, chosen.find_first_of(";:")) == "xcb";
}

constexpr std::chrono::milliseconds kResetPause{100};

// A connection that found its screen stays open for the process's life: an
// X server with no other client resets when its last one leaves (a bare
// Xvfb), and the toolkit's own connection, made right after, would meet the
// reset and be dropped.
struct KeptConnection {
    xcb_connection_t* connection = nullptr;
    void keep(xcb_connection_t* opened) {
        if (connection) xcb_disconnect(connection);
        connection = opened;
    }
    ~KeptConnection() { keep(nullptr); }
};

// What an X server said when the connection was set up, as Qt's own
// connection (libxcb) will meet it: empty when the display has the screen.
std::string connectionProblem(std::string_view display) {
    static KeptConnection kept;
    const std::string name(display);
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
    if (xcb_connection_has_error(connection) == XCB_CONN_ERROR) {
        // Dropped: the server may be resetting after its last client left; once more after the reset.
        xcb_disconnect(connection);
        std::this_thread::sleep_for(kResetPause);
        connection = xcb_connect(name.c_str(), &screen);
    }
    std::string problem;
    switch (xcb_connection_has_error(connection)) {
        case 0: {
            const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
            if (screen >= screens) problem = "the X server has no screen " + std::to_string(screen);
            break;
        }
        case XCB_CONN_CLOSED_PARSE_ERR: problem = "the display name cannot be read"; break;
        case XCB_CONN_CLOSED_INVALID_SCREEN: problem = "the X server has no screen " + std::to_string(screen); break;
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT: problem = "no memory for the connection"; break;
        default: problem = "the X server refused the connection"; break;
    }
    if (problem.empty()) kept.keep(connection);
    else xcb_disconnect(connection);
    return problem;
}

}  // namespace

bool x11DisplayListens(std::string_view display) {
    std::string_view host;
    const std::optional<int> number = displayNumber(display, host);
    if (!number) return false;
    if (host.empty() || host == "unix") return localSocketListens(*number, false) || localSocketListens(*number, true);
    return tcpListens(std::string(host), *number);
}

// A remote host is looked at first with the bounded connect, so one that
// does not answer cannot hold the start in the connection's setup. A local
// socket answers at once; it is looked at only when the connection failed,
// to tell a socket nobody serves from a refusal.
std::string x11DisplayProblem(std::string_view display) {
    std::string_view host;
    if (!displayNumber(display, host)) return "the display name cannot be read";
    const bool local = host.empty() || host == "unix";
    if (!local && !x11DisplayListens(display)) return "nothing listens there";
    std::string problem = connectionProblem(display);
    if (!problem.empty() && local && !x11DisplayListens(display)) problem = "nothing listens there";
    return problem;
}

std::string displayProblem(const EnvironmentLookup& environment, const DisplayProbe& probe) {
    if (!displayCanBeHad(environment)) return kNoDisplayLine;
    if (!usesX11(environment)) return {};
    const std::string display = environment("DISPLAY");
    const std::string problem = probe(display);
    if (problem.empty()) return {};
    return "cannot open display " + display + " (" + problem +
           "): set DISPLAY to a running display, or run Consolo";
}

std::string displayProblem() {
    return displayProblem([](const char* name) { return std::getenv(name); }, x11DisplayProblem);
}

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
