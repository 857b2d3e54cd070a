#pragma once
// Waiting across processes on a 32-bit word of shared memory, and giving up
// the processor.
//
// waitOnWord and wakeWord meet on the word itself, not on its address, so a
// waiter and a waker may use different mappings of one block, in one process
// or in two.

#include <chrono>
#include <cstdint>

namespace axo::shm {

enum class WaitResult {
    Woken,      // a wakeWord call, or a spurious wake-up: look at the word again
    Changed,    // the word did not hold the expected value when the wait began
    TimedOut,
};

// Sleeps while *word holds `expected`, until woken or the time-out has passed.
WaitResult waitOnWord(const std::uint32_t* word, std::uint32_t expected,
                      std::chrono::nanoseconds timeout);

// Wakes up to `count` waiters of the word; returns how many were woken.
int wakeWord(const std::uint32_t* word, int count = 1);

// As waitOnWord, for a waiter that only wakeWordBits calls sharing one of
// its `bits` wake (and every wakeWord call); bits must not be 0.
WaitResult waitOnWordBits(const std::uint32_t* word, std::uint32_t expected,
                          std::chrono::nanoseconds timeout, std::uint32_t bits);
// Wakes every waiter of the word that waits with one of `bits`.
int wakeWordBits(const std::uint32_t* word, std::uint32_t bits);

// Lets another thread run (a spinning waiter's back-off).
void yieldProcessor();
// Tells the processor that the caller spins (no system call).
void pauseProcessor();

}  // namespace axo::shm
