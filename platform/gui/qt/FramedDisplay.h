#pragma once
// For the tests of what a window manager decides (the frame round a window,
// which window stands above which): a virtual X server (Xvfb) of a given
// screen size with openbox managing it, as on a desktop, or without a
// window manager (bare). Where a program is missing or does not start,
// there is none (name() is empty) and the test is skipped. Both end with
// the object; the server picks a display number that is free.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace axo::gui {

class FramedDisplay {
public:
    enum class Manager { kOpenbox, kNone };

    FramedDisplay(int width, int height, Manager wanted = Manager::kOpenbox) {
        const std::string server = onPath("Xvfb"), manager = onPath("openbox");
        if (server.empty() || (wanted == Manager::kOpenbox && manager.empty())) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "axo-framed-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::string number = startServer(server, std::to_string(width) + "x" + std::to_string(height) + "x24");
        if (number.empty()) return;
        const std::string display = ":" + number;
        if (wanted == Manager::kNone) {
            name_ = display;
            return;
        }
        // openbox keeps its session and cache files under the XDG folders.
        manager_ = spawn({manager}, {"DISPLAY=" + display, "XDG_CONFIG_HOME=" + folder_, "XDG_CACHE_HOME=" + folder_,
                                     "XDG_DATA_HOME=" + folder_, "HOME=" + folder_});
        if (manager_ > 0 && windowManagerRuns(display)) name_ = display;
    }
    ~FramedDisplay() {
        for (const pid_t child : {manager_, server_}) {
            if (child <= 0) continue;
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    FramedDisplay(const FramedDisplay&) = delete;
    FramedDisplay& operator=(const FramedDisplay&) = delete;

    // The DISPLAY value, empty when there is no display with a window manager.
    const std::string& name() const { return name_; }

private:
    static constexpr std::chrono::seconds kStartBound{20};

    static std::string onPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const std::string candidate = folders.substr(start, end - start) + "/" + program;
            if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
            start = end + 1;
        }
        return {};
    }

    // The child's standard output and error go nowhere; it ends with the
    // test. Everything it needs is made before the fork: the test has threads.
    static pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& settings,
                       int keptDescriptor = -1) {
        std::vector<char*> argv, environment;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
        for (char** inherited = environ; *inherited; ++inherited) environment.push_back(*inherited);
        environment.push_back(nullptr);
        const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        const pid_t child = ::fork();
        if (child != 0) {
            ::close(nowhere);
            return child;
        }
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nowhere, standard);
        if (keptDescriptor >= 0) ::fcntl(keptDescriptor, F_SETFD, 0);
        ::execve(argv[0], argv.data(), environment.data());
        ::_exit(127);
    }

    // Xvfb writes its display number to the descriptor once it takes connections.
    std::string startServer(const std::string& server, const std::string& screen) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return {};
        server_ = spawn({server, "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                        {}, ready[1]);
        ::close(ready[1]);
        std::string number;
        struct pollfd waiting {ready[0], POLLIN, 0};
        char digit = 0;
        while (server_ > 0 && ::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kStartBound).count())) == 1 &&
               ::read(ready[0], &digit, 1) == 1 && digit != '\n') {
            number += digit;
        }
        ::close(ready[0]);
        return number;
    }

    // openbox runs once it has named itself on the root window.
    static bool windowManagerRuns(const std::string& display) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        bool runs = false;
        if (!xcb_connection_has_error(connection)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
            const auto deadline = std::chrono::steady_clock::now() + kStartBound;
            while (atom && !runs && std::chrono::steady_clock::now() < deadline) {
                xcb_get_property_reply_t* property = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                runs = property && xcb_get_property_value_length(property) > 0;
                std::free(property);
                if (!runs) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::free(atom);
        }
        xcb_disconnect(connection);
        return runs;
    }

    std::string folder_;
    std::string name_;
    pid_t server_ = -1;
    pid_t manager_ = -1;
};

}  // namespace axo::gui
