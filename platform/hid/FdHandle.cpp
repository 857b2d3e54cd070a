/*
 * Gives non-blocking descriptors report reads and writes that have a deadline and that another
 * thread can end. Waiting is done in waitFor(), which polls the data descriptor beside an optional
 * wake descriptor; FdHandle retries around it and turns its answer into an IoStatus. FdHidHandle
 * joins an FdHandle to a StickyWake, whose descriptor it passes into reads and writes. The
 * deadline is fixed once per call, so retries do not lengthen it.
 */
#include "platform/hid/FdHandle.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace axo::hid {

namespace {

using Clock = std::chrono::steady_clock;

enum class Ready { yes, timeout, error };

// Waits for the events on fd until the deadline (none: without limit),
// resuming after signals. A readable wake descriptor (when given) ends the
// wait as a time-out does.
Ready waitFor(int fd, short events, std::optional<Clock::time_point> deadline, int wakeFd = -1) {
    for (;;) {
        int ms = -1;
        if (deadline) {
            // Rounded up so that a time-out is not reported before the deadline: 0.4 ms left
            // becomes 1, not 0. A deadline already past is raised to 0 below, which still polls
            // once and so finds data that is queued.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            ms = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(p, wakeFd >= 0 ? 2 : 1, ms);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Ready::error;
        if (n == 0) return Ready::timeout;
        // Data still queued is read before a hang-up counts.
        if (p[0].revents & events) return Ready::yes;
        if (p[0].revents) return Ready::error;  // POLLERR, POLLHUP, POLLNVAL
        // Reached only when p[0] reported nothing, so data that is ready together with a wake-up
        // wins.
        return Ready::timeout;                  // woken
    }
}

std::optional<Clock::time_point> deadlineAfter(std::chrono::milliseconds timeout) {
    if (timeout.count() < 0) return std::nullopt;
    return Clock::now() + timeout;
}

// POSIX allows the two values to differ, so both are tested.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

FdHandle::FdHandle(int fd) : fd_(fd) {
    struct stat st {};
    // Decided once, since write() needs it for every report. If fstat fails, the descriptor counts
    // as no socket and is written with ::write.
    isSocket_ = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

FdHandle::~FdHandle() { close(); }

// The source is left with -1, so only one object closes the descriptor.
FdHandle::FdHandle(FdHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), isSocket_(other.isSocket_) {}

FdHandle& FdHandle::operator=(FdHandle&& other) noexcept {
    // Without this test a self-move would close the descriptor that it is meant to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        isSocket_ = other.isSocket_;
    }
    return *this;
}

void FdHandle::close() {
    // fd_ becomes -1 before the system call runs, so a second close() or the destructor does not
    // close a number that the system may have given out again.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

ReadResult FdHandle::read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout, int wakeFd) {
    // An empty buffer is refused here because a read of 0 bytes would look like end of file below.
    if (fd_ < 0 || buffer.empty()) return {IoStatus::error, 0};
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        switch (waitFor(fd_, POLLIN, deadline, wakeFd)) {
            case Ready::timeout: return {IoStatus::timeout, 0};
            case Ready::error: return {IoStatus::error, 0};
            case Ready::yes: break;
        }
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) return {IoStatus::ok, static_cast<std::size_t>(n)};
        if (n == 0) return {IoStatus::error, 0};
        if (errno != EINTR && !wouldBlock(errno)) return {IoStatus::error, 0};
        // Another reader took the report, or a signal came: wait again.
    }
}

IoStatus FdHandle::write(std::span<const std::uint8_t> report, std::chrono::milliseconds timeout, int wakeFd) {
    if (fd_ < 0) return IoStatus::error;
    const auto deadline = deadlineAfter(timeout);
    for (;;) {
        // The write is tried before any wait, so with room in the queue it succeeds even with a
        // timeout of 0 or after a wake-up.
        const ssize_t n = isSocket_ ? ::send(fd_, report.data(), report.size(), MSG_NOSIGNAL)
                                    : ::write(fd_, report.data(), report.size());
        // A partial write is an error and is not continued, because the rest would go out as a
        // separate report.
        if (n >= 0) return static_cast<std::size_t>(n) == report.size() ? IoStatus::ok : IoStatus::error;
        if (errno == EINTR) continue;
        if (!wouldBlock(errno)) return IoStatus::error;
        switch (waitFor(fd_, POLLOUT, deadline, wakeFd)) {
            case Ready::timeout: return IoStatus::timeout;
            case Ready::error: return IoStatus::error;
            case Ready::yes: break;
        }
    }
}

// ---------------------------------------------------------------------------

IoStatus waitReadable(int fd, std::chrono::milliseconds timeout, int wakeFd) {
    switch (waitFor(fd, POLLIN, deadlineAfter(timeout), wakeFd)) {
        case Ready::yes: return IoStatus::ok;
        case Ready::timeout: return IoStatus::timeout;
        case Ready::error: break;
    }
    return IoStatus::error;
}

StickyWake::StickyWake() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void StickyWake::set() {
    // Stored before the descriptor is written, so a thread that the descriptor wakes already finds
    // isSet() true.
    set_.store(true);
    const std::uint64_t one = 1;
    // Never read back: the descriptor stays readable.
    if (fd_.isOpen()) [[maybe_unused]] ssize_t n = ::write(fd_.fd(), &one, sizeof one);
}

// ---------------------------------------------------------------------------

FdHidHandle::FdHidHandle(FdHandle fd, const Attributes& attributes, std::optional<Capabilities> capabilities)
    : fd_(std::move(fd)), attributes_(attributes), capabilities_(std::move(capabilities)) {}

ReadResult FdHidHandle::read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) {
    // Without a wake descriptor an endless read could not be interrupted:
    // it waits in steps instead.
    if (interruption_.fd() < 0 && timeout.count() < 0) timeout = kStepWithoutWake;
    // Needed besides the wake descriptor, because waitFor() prefers queued data: without it, a
    // read begun after the interruption could still return a report. When there is no eventfd,
    // this flag alone stops the caller's next read.
    if (interruption_.isSet()) return {IoStatus::timeout, 0};
    return fd_.read(buffer, timeout, interruption_.fd());
}

void FdHidHandle::interruptReads() { interruption_.set(); }

}  // namespace axo::hid
