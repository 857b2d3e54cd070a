#include "platform/gui/DisplayCheck.h"

#include <fcntl.h>
#include <netdb.h>
#include <pthread.h>
#include <signal.h>
#include <xcb/xcb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace axo::gui {

namespace {

bool isSet(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value && *value;
}

// What DISPLAY names, read by libxcb itself so that the check and the
// toolkit's connection agree on every form it takes ("unix/:0", ":+1",
// "host:2.1", "[::1]:0"). The screen is kept as libxcb hands it over: a
// screen number past INT_MAX arrives negative.
struct DisplayName {
    std::string host;  // empty or "unix": the local socket
    bool local = false;
    int number = 0;
    int screen = 0;
};

std::optional<DisplayName> readDisplay(std::string_view display) {
    const std::string text(display);
    char* host = nullptr;
    DisplayName name;
    if (!xcb_parse_display(text.c_str(), &host, &name.number, &name.screen)) return std::nullopt;
    name.host = host ? host : "";
    std::free(host);
    const auto slash = display.rfind('/');
    const bool unixProtocol = slash != std::string_view::npos && display.substr(0, slash) == "unix";
    name.local = unixProtocol || name.host.empty() || name.host == "unix";
    if (name.host.size() > 1 && name.host.front() == '[' && name.host.back() == ']') {
        name.host = name.host.substr(1, name.host.size() - 2);
    }
    return name;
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
    // In a wider type: a display number near INT_MAX would overflow an int.
    const long long port = 6000LL + number;
    if (port < 0 || port > 65535) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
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

std::string noScreen(int screen) {
    return "the X server has no screen " + std::to_string(static_cast<unsigned>(screen));
}

// A write to a connection the server has dropped raises SIGPIPE, whose
// default ends the program without a word: held off for this thread while
// the connection is opened, and one that came is taken before it is let go.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigpending(&before_);
        held_ = ::pthread_sigmask(SIG_BLOCK, &pipe, &previous_) == 0;
    }
    ~SigpipeHeld() {
        if (!held_) return;
        sigset_t pending;
        sigpending(&pending);
        // Only one this thread's writes raised: one pending before is left to its handler.
        if (sigismember(&pending, SIGPIPE) && !sigismember(&before_, SIGPIPE)) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {}
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t previous_{};
    sigset_t before_{};
    bool held_ = false;
};

// libxcb writes a server's reason for refusing the setup to the standard
// error itself; the program's own line names it instead, once. Taken while
// the program starts, before it has threads that write there.
class StandardErrorTaken {
public:
    StandardErrorTaken() {
        int ends[2];
        // A closed standard error has nothing to keep clean, and the pipe would take its number.
        if (::fcntl(STDERR_FILENO, F_GETFD) < 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
            ::close(ends[0]);
        } else {
            reading_ = ends[0];
        }
        ::close(ends[1]);
    }
    ~StandardErrorTaken() {
        giveBack();
        if (reading_ >= 0) ::close(reading_);
    }
    StandardErrorTaken(const StandardErrorTaken&) = delete;
    StandardErrorTaken& operator=(const StandardErrorTaken&) = delete;

    // What was written meanwhile, line ends cut; the standard error is its own again.
    std::string text() {
        giveBack();
        std::string taken;
        char buffer[512];
        for (ssize_t n; reading_ >= 0 && (n = ::read(reading_, buffer, sizeof buffer)) > 0;) taken.append(buffer, n);
        while (!taken.empty() && (taken.back() == '\n' || taken.back() == '\r')) taken.pop_back();
        return taken;
    }

private:
    void giveBack() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    int reading_ = -1;
};

// A server's reason goes into the program's one line: its first line only,
// each byte that is no printable ASCII (a control, a terminal's escape) as
// '?', and no longer than a line wants.
std::string oneLineReason(std::string_view raw) {
    constexpr std::size_t kLongest = 160;
    const std::string_view first = raw.substr(0, raw.find_first_of("\r\n"));
    std::string reason;
    for (const char byte : first.substr(0, kLongest)) {
        const auto code = static_cast<unsigned char>(byte);
        reason += code >= 0x20 && code < 0x7F ? byte : '?';
    }
    if (first.size() > kLongest) reason += "...";
    return reason;
}

// libxcb waits for the setup's answer with no bound: its connect runs on a
// thread of its own, waited for a while. A connection that comes after the
// wait gave up is closed by that thread.
struct ConnectAttempt {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
    int screen = 0;
};

// The connection, null when the server did not answer within the bound.
xcb_connection_t* connectWithin(const std::string& name, int& screen, std::chrono::milliseconds bound) {
    auto attempt = std::make_shared<ConnectAttempt>();
    std::thread([attempt, name] {
        const SigpipeHeld held;
        int opened = 0;
        xcb_connection_t* connection = xcb_connect(name.c_str(), &opened);
        const std::lock_guard guard(attempt->lock);
        if (attempt->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        attempt->connection = connection;
        attempt->screen = opened;
        attempt->done = true;
        attempt->ended.notify_one();
    }).detach();
    std::unique_lock guard(attempt->lock);
    if (!attempt->ended.wait_for(guard, bound, [&] { return attempt->done; })) {
        attempt->abandoned = true;
        return nullptr;
    }
    screen = attempt->screen;
    return attempt->connection;
}

// The connection, with the reason a server that refused its setup gave;
// null when the server did not answer.
xcb_connection_t* openConnection(const std::string& name, int& screen, std::string& refusal,
                                 std::chrono::milliseconds bound) {
    StandardErrorTaken taken;
    xcb_connection_t* connection = connectWithin(name, screen, bound);
    refusal = oneLineReason(taken.text());
    return connection;
}

// What an X server said when the connection was set up, as Qt's own
// connection (libxcb) will meet it: empty when the display has the screen.
std::string connectionProblem(std::string_view display, std::chrono::milliseconds answerBound) {
    static KeptConnection kept;
    const std::string name(display);
    int screen = 0;
    std::string refusal;
    xcb_connection_t* connection = openConnection(name, screen, refusal, answerBound);
    if (connection && xcb_connection_has_error(connection) == XCB_CONN_ERROR && refusal.empty()) {
        // Dropped: the server may be resetting after its last client left; once more after the reset.
        xcb_disconnect(connection);
        std::this_thread::sleep_for(kResetPause);
        connection = openConnection(name, screen, refusal, answerBound);
    }
    if (!connection) return "the X server at " + name + " does not answer";
    std::string problem;
    switch (xcb_connection_has_error(connection)) {
        case 0: {
            const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
            // A negative screen is a number past INT_MAX as written.
            if (screen < 0 || screen >= screens) problem = noScreen(screen);
            break;
        }
        case XCB_CONN_CLOSED_PARSE_ERR: problem = "the display name cannot be read"; break;
        case XCB_CONN_CLOSED_INVALID_SCREEN: problem = noScreen(screen); break;
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT: problem = "no memory for the connection"; break;
        case XCB_CONN_ERROR:
            problem = refusal.empty() ? "the X server closed the connection"
                                      : "the X server refused the connection: " + refusal;
            break;
        default: problem = "the X server refused the connection"; break;
    }
    if (problem.empty()) kept.keep(connection);
    else xcb_disconnect(connection);
    return problem;
}

}  // namespace

namespace {

bool listens(const DisplayName& name) {
    if (name.local) return localSocketListens(name.number, false) || localSocketListens(name.number, true);
    return tcpListens(name.host, name.number);
}

}  // namespace

bool x11DisplayListens(std::string_view display) {
    const std::optional<DisplayName> name = readDisplay(display);
    return name && listens(*name);
}

// A remote host is looked at first with the bounded connect, so one that
// does not answer cannot hold the start in the connection's setup. A local
// socket answers at once; it is looked at only when the connection failed,
// to tell a socket nobody serves from a refusal.
std::string x11DisplayProblem(std::string_view display, std::chrono::milliseconds answerBound) {
    const std::optional<DisplayName> name = readDisplay(display);
    if (!name) return "the display name cannot be read";
    if (!name->local && !listens(*name)) return "nothing listens there";
    std::string problem = connectionProblem(display, answerBound);
    if (!problem.empty() && name->local && !listens(*name)) problem = "nothing listens there";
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

std::string x11DisplayProblem(std::string_view display) { return x11DisplayProblem(display, kX11AnswerBound); }

std::string displayProblem() {
    return displayProblem([](const char* name) { return std::getenv(name); },
                          [](std::string_view display) { return x11DisplayProblem(display); });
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
