#include "platform/gui/DisplayCheck.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

TEST(DisplayCheck, AnXDisplayThatCannotBeOpenedIsNamed) {
    const auto onlyZeroOpens = [](std::string_view display) {
        return display == ":0" ? std::string() : std::string("nothing listens there");
    };
    const std::string stale =
        "cannot open display :99 (nothing listens there): set DISPLAY to a running display, or run Consolo";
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
        EXPECT_EQ(displayProblem(lookupIn(c.environment), onlyZeroOpens), c.problem);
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

    // A display number whose port would lie past an int's range.
    EXPECT_FALSE(x11DisplayListens("127.0.0.1:2147483647"));
    for (const char* malformed : {"", "99", ":", ":x", ":-1", ":1x", ":1.", ":1.x"}) EXPECT_FALSE(x11DisplayListens(malformed)) << malformed;
}

// A local X server of our own, abstract socket "/tmp/.X11-unix/X<n>", that
// answers each connection's setup as it is told: it closes the connection,
// refuses the setup with a reason, accepts it with one screen, or reads it
// and says nothing until the server ends.
class FakeXServer {
public:
    // kDrop: closes each connection at once, before its setup is read.
    enum class Answer { kClose, kDrop, kRefuse, kOneScreen, kSilent };

    explicit FakeXServer(Answer answer, std::string reason = "no such display")
        : number_(41000 + static_cast<int>(::getpid() % 20000)), reason_(std::move(reason)) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number_);
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address),
                        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())) == 0 &&
                 ::listen(fd_, 4) == 0;
        if (bound_) thread_ = std::jthread([this, answer] { serve(answer); });
    }
    ~FakeXServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_ = {};
        ::close(fd_);
        for (const int client : silent_) {
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }
    bool bound() const { return bound_; }
    std::string display(int screen) const { return ":" + std::to_string(number_) + "." + std::to_string(screen); }
    int number() const { return number_; }

private:
    static void put16(std::vector<unsigned char>& bytes, std::size_t at, unsigned value) {
        bytes[at] = static_cast<unsigned char>(value);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    }
    static std::vector<unsigned char> refusal(const std::string& reason) {
        std::vector<unsigned char> bytes(8 + (reason.size() + 3) / 4 * 4);
        bytes[1] = static_cast<unsigned char>(reason.size());
        put16(bytes, 2, 11);
        put16(bytes, 6, static_cast<unsigned>((bytes.size() - 8) / 4));
        std::memcpy(bytes.data() + 8, reason.data(), reason.size());
        return bytes;
    }
    // The fixed part, no vendor text, no pixmap formats, one screen of no depths.
    static std::vector<unsigned char> oneScreen() {
        constexpr std::size_t kFixed = 32, kScreen = 40;
        std::vector<unsigned char> bytes(8 + kFixed + kScreen);
        bytes[0] = 1;
        put16(bytes, 2, 11);
        put16(bytes, 6, (kFixed + kScreen) / 4);
        put16(bytes, 14, 0x20);         // resource id base 0x200000
        put16(bytes, 16, 0xFFFF);       // resource id mask 0x1FFFFF
        bytes[18] = 0x1F;
        put16(bytes, 26, 0xFFFF);       // maximum request length
        bytes[28] = 1;                  // screens
        bytes[34] = 8;                  // minimum keycode
        bytes[35] = 255;                // maximum keycode
        put16(bytes, 8 + kFixed + 20, 640);  // width
        put16(bytes, 8 + kFixed + 22, 480);  // height
        return bytes;
    }
    // Until the listening socket is shut down; the probe's look whether it
    // listens is a connection that says nothing.
    void serve(Answer answer) {
        for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) serveOne(client, answer);
    }
    void serveOne(int client, Answer answer) {
        if (answer == Answer::kDrop) {
            ::close(client);
            return;
        }
        unsigned char request[256];
        const bool asked = ::read(client, request, sizeof request) >= 12 && request[0] == 'l';
        if (asked && answer == Answer::kSilent) {
            silent_.push_back(client);  // the server's thread alone touches it until the end
            return;
        }
        if (asked && answer != Answer::kClose) {
            const std::vector<unsigned char> bytes = answer == Answer::kRefuse ? refusal(reason_) : oneScreen();
            [[maybe_unused]] const ssize_t written = ::write(client, bytes.data(), bytes.size());
        }
        ::close(client);
    }

    int number_;
    std::string reason_;
    int fd_ = -1;
    bool bound_ = false;
    std::vector<int> silent_;
    std::jthread thread_;
};

TEST(DisplayCheck, TheProbeOpensTheConnectionAndFindsTheScreen) {
    using Answer = FakeXServer::Answer;
    const struct {
        const char* what;
        Answer answer;
        int screen;
        std::string problem;
    } cases[] = {
        {"a server that hangs up", Answer::kClose, 0, "the X server closed the connection"},
        {"a server that refuses the setup", Answer::kRefuse, 0, "the X server refused the connection: no such display"},
        {"a screen the server has", Answer::kOneScreen, 0, ""},
        {"a screen the server has not", Answer::kOneScreen, 7, "the X server has no screen 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeXServer server(c.answer);
        ASSERT_TRUE(server.bound());
        // libxcb prints a refusal's reason itself: the program's line names it instead, once.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(x11DisplayProblem(server.display(c.screen)), c.problem);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(x11DisplayProblem(":" + std::to_string(41000 + ::getpid() % 20000)), "nothing listens there");
}

// A refusal's reason comes into the program's one line as one line of
// printable text: its first line, each control byte (a terminal's escape) a
// '?', a reason longer than a line wants cut short.
TEST(DisplayCheck, ARefusalsReasonIsOneLineOfPrintableText) {
    const std::string refused = "the X server refused the connection: ";
    const struct {
        const char* what;
        std::string reason;
        std::string told;
    } cases[] = {
        {"a second line and escapes", "Bad setup\nsecond line \x1b[31mred\x1b[0m", "Bad setup"},
        {"escapes in its first line", "Bad \x1b[31mred\x1b[0m\tsetup\r\nmore", "Bad ?[31mred?[0m?setup"},
        {"a reason as long as a server may give", std::string(255, 'x'), std::string(160, 'x') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeXServer server(FakeXServer::Answer::kRefuse, c.reason);
        ASSERT_TRUE(server.bound());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(x11DisplayProblem(server.display(0)), refused + c.told);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// A server that takes the connection and never answers its setup holds the
// start no longer than the bound: the check tells it. The bound is short
// here, as the server never answers whatever the wait.
TEST(DisplayCheck, AServerThatNeverAnswersIsToldOnceTheBoundIsOver) {
    const FakeXServer server(FakeXServer::Answer::kSilent);
    ASSERT_TRUE(server.bound());
    const std::string display = server.display(0);
    const std::string problem = displayProblem(
        [&](const char* name) { return std::string_view(name) == "DISPLAY" ? display.c_str() : nullptr; },
        [](std::string_view shown) { return x11DisplayProblem(shown, std::chrono::milliseconds(300)); });
    EXPECT_EQ(problem, "cannot open display " + display + " (the X server at " + display +
                           " does not answer): set DISPLAY to a running display, or run Consolo");
}

// A server that drops the connection before it reads the setup: the setup's
// write may meet the closed socket, whose SIGPIPE would end the program
// without a word. The check tells it with its line instead, in a child
// process that keeps SIGPIPE's default action.
TEST(DisplayCheck, AServerThatDropsTheConnectionIsToldAndRaisesNoSigpipe) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::signal(SIGPIPE, SIG_DFL);
            const FakeXServer server(FakeXServer::Answer::kDrop);
            bool told = server.bound();
            for (int run = 0; run < 5 && told; ++run) {
                const std::string problem = displayProblem(
                    [&](const char* name) -> const char* {
                        static std::string display;
                        display = server.display(0);
                        return std::string_view(name) == "DISPLAY" ? display.c_str() : nullptr;
                    },
                    [](std::string_view display) { return x11DisplayProblem(display); });
                told = problem == "cannot open display " + server.display(0) +
                                      " (the X server closed the connection): set DISPLAY to a running display, or "
                                      "run Consolo";
            }
            std::_Exit(told ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// DISPLAY in the forms libxcb reads, and screens past the server's count
// written as numbers an int cannot hold (libxcb hands them over negative).
TEST(DisplayCheck, TheDisplayIsReadAsLibxcbReadsIt) {
    const FakeXServer server(FakeXServer::Answer::kOneScreen);
    ASSERT_TRUE(server.bound());
    const std::string n = std::to_string(server.number());
    const struct {
        std::string display;
        std::string problem;
    } cases[] = {
        {":" + n, ""},
        {"unix/:" + n, ""},
        {"unix:" + n, ""},
        {":+" + n, ""},
        {": " + n, ""},
        {":" + n + ".+0", ""},
        {":" + n + ".1", "the X server has no screen 1"},
        {":" + n + ".4294967295", "the X server has no screen 4294967295"},
        {":" + n + ".2147483648", "the X server has no screen 2147483648"},
        {":" + n + "x", "the display name cannot be read"},
        {":", "the display name cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(x11DisplayProblem(c.display), c.problem);
    }
}

}  // namespace
}  // namespace axo::gui
