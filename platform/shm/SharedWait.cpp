#include "platform/shm/SharedWait.h"

#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// The futex operations are used without FUTEX_PRIVATE_FLAG: a private futex
// is keyed by the address in one process, a shared one by the page it lies on,
// which is what lets two mappings meet.

namespace axo::shm {

namespace {

long futex(const std::uint32_t* word, int operation, std::uint32_t value,
           const struct timespec* timeout) {
    return ::syscall(SYS_futex, word, operation, value, timeout, nullptr, 0);
}

struct timespec toTimespec(std::chrono::nanoseconds duration) {
    if (duration < std::chrono::nanoseconds::zero()) duration = std::chrono::nanoseconds::zero();
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(seconds.count());
    ts.tv_nsec = static_cast<long>((duration - seconds).count());
    return ts;
}

}  // namespace

WaitResult waitOnWord(const std::uint32_t* word, std::uint32_t expected,
                      std::chrono::nanoseconds timeout) {
    struct timespec relative = toTimespec(timeout);
    if (futex(word, FUTEX_WAIT, expected, &relative) == 0) return WaitResult::Woken;
    switch (errno) {
        case EAGAIN: return WaitResult::Changed;
        case ETIMEDOUT: return WaitResult::TimedOut;
        default: return WaitResult::Woken;  // EINTR and the like: the caller looks again
    }
}

int wakeWord(const std::uint32_t* word, int count) {
    long woken = futex(word, FUTEX_WAKE, static_cast<std::uint32_t>(count), nullptr);
    return woken < 0 ? 0 : static_cast<int>(woken);
}

void yieldProcessor() { ::sched_yield(); }

}  // namespace axo::shm
