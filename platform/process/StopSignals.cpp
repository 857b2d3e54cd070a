#include "platform/process/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace axo::process {

namespace {

std::atomic<int> readEnd{-1};
std::atomic<int> writeEnd{-1};
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// SIGHUP is a terminal closed under the program: no one is left to type its quit.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe calls: an exchange, sigaction, raise and a write.
// Every stop signal goes back to their default action, so that a second one of
// either kind ends a quit that hangs; one that another thread took before
// that is raised again, to meet the default action once this handler
// returns.
void onStopSignal(int signal) {
    const int savedErrno = errno;
    const int earlier = received.exchange(signal);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (const int stop : kStopSignals) ::sigaction(stop, &defaultAction, nullptr);
    if (earlier != 0) {
        ::raise(signal);
        errno = savedErrno;
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

// A descriptor above the standard ones: with standard input closed, the
// pipe would otherwise become it, and the console would read the pipe.
int aboveStandardDescriptors(int fd) {
    if (fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

bool install() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    const int reading = aboveStandardDescriptors(ends[0]);
    const int writing = aboveStandardDescriptors(ends[1]);
    if (reading < 0 || writing < 0) {
        if (reading >= 0) ::close(reading);
        if (writing >= 0) ::close(writing);
        return false;
    }
    readEnd = reading;
    writeEnd = writing;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // All held off while the handler runs, so that a second signal sent
    // right after the first meets the default action, not the handler.
    sigemptyset(&action.sa_mask);
    for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
    action.sa_flags = SA_RESTART;
    for (const int stop : kStopSignals) {
        if (::sigaction(stop, &action, nullptr) != 0) return false;
    }
    return true;
}

}  // namespace

bool catchStopSignals() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] { installed = install(); });
    return installed;
}

int stopDescriptor() { return readEnd.load(); }

int stopSignal() { return received.load(); }

StopSignalWatch::StopSignalWatch(std::function<void()> onStop) {
    if (stopDescriptor() < 0) return;
    endWatch_ = ::eventfd(0, EFD_CLOEXEC);
    if (endWatch_ < 0) return;
    thread_ = std::thread([this, onStop = std::move(onStop)] { watch(onStop); });
}

StopSignalWatch::~StopSignalWatch() {
    if (endWatch_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(endWatch_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    ::close(endWatch_);
}

void StopSignalWatch::watch(const std::function<void()>& onStop) const {
    pollfd entries[2] = {{stopDescriptor(), POLLIN, 0}, {endWatch_, POLLIN, 0}};
    for (;;) {
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (entries[1].revents != 0) return;
        if (entries[0].revents != 0) return onStop();
    }
}

}  // namespace axo::process
