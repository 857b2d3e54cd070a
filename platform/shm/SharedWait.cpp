#include "platform/shm/SharedWait.h"

#include <cerrno>
#include <climits>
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
           const struct timespec* timeout, std::uint32_t bits = FUTEX_BITSET_MATCH_ANY) {
    return ::syscall(SYS_futex, word, operation, value, timeout, nullptr, bits);
}

WaitResult resultOf(long returned) {
    if (returned == 0) return WaitResult::Woken;
    switch (errno) {
        case EAGAIN: return WaitResult::Changed;
        case ETIMEDOUT: return WaitResult::TimedOut;
        default: return WaitResult::Woken;  // EINTR and the like: the caller looks again
    }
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
    return resultOf(futex(word, FUTEX_WAIT, expected, &relative));
}

WaitResult waitOnWordBits(const std::uint32_t* word, std::uint32_t expected,
                          std::chrono::nanoseconds timeout, std::uint32_t bits) {
    // The bitset wait takes an absolute time on the monotonic clock.
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    struct timespec until = toTimespec(timeout);
    until.tv_sec += now.tv_sec;
    until.tv_nsec += now.tv_nsec;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    return resultOf(futex(word, FUTEX_WAIT_BITSET, expected, &until, bits));
}

int wakeWordBits(const std::uint32_t* word, std::uint32_t bits) {
    long woken = futex(word, FUTEX_WAKE_BITSET, INT_MAX, nullptr, bits);
    return woken < 0 ? 0 : static_cast<int>(woken);
}

int wakeWord(const std::uint32_t* word, int count) {
    long woken = futex(word, FUTEX_WAKE, static_cast<std::uint32_t>(count), nullptr);
    return woken < 0 ? 0 : static_cast<int>(woken);
}

void yieldProcessor() { ::sched_yield(); }

void pauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace axo::shm
