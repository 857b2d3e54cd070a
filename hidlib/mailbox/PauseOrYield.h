#pragma once
// How a waiter spends the moments before it sleeps: it looks for its answer,
// pausing (spinning) between looks at first, then yielding the processor
// between looks, and sleeps once the look has lasted its budget. Looking
// costs no system call and the peer's answer needs no wake-up; yielding lets
// a peer that waits for a processor (on a busy machine, or on the waiter's
// own) run. The budget is in time, so that a waiter with nothing coming
// sleeps within a bounded time.
//
// Each wait learns for the next ones, and looks again later at what it
// dropped, so that no choice stays once the machine has changed:
// - After two answers in a row that came only after the pauses, the pauses
//   are left out (a peer on the waiter's own processor answers only once the
//   waiter lets go of it), except on every 16th wait.
// - A yield that comes back late lost the processor for a time slice (its
//   processor runs a busy task of the waiter's own group): the wait sleeps
//   at once, to be woken by the answer. After two such waits in a row the
//   yields are left out, except on a wait now and then: the 16th, then the
//   32nd, and so on up to every 1024th while yields stay late. A prompt yield
//   brings them back.

#include <chrono>

namespace axo {

// One phase of the look that may be left out while it does not pay: after
// `limit` unpaid waits in a row, only every `recheck`-th wait uses it; each
// further unpaid recheck doubles the spacing, up to `longest`.
class PhaseChoice {
public:
    constexpr PhaseChoice(unsigned limit, unsigned recheck, unsigned longest)
        : limit_(limit), firstRecheck_(recheck), longest_(longest), recheck_(recheck) {}
    // Asked at the start of each wait.
    bool use();
    // Told when the wait has shown whether the phase paid.
    void paid(bool yes);

private:
    unsigned limit_, firstRecheck_, longest_;
    unsigned recheck_;
    unsigned unpaid_ = 0;
    unsigned skipped_ = 0;
};

class PauseOrYield {
public:
    using Clock = std::chrono::steady_clock;
    enum class Step { Pause, Yield, Sleep };

    struct Budget {
        Clock::duration pauses;     // pausing this long from the start
        Clock::duration quiet;      // looking on this long after the start or a sign of progress
        Clock::duration longest;    // looking never longer than this in all
        Clock::duration lateYield;  // a yield that takes longer lost the processor
    };
    explicit PauseOrYield(const Budget& budget) : budget_(budget) {}

    // A wait begins at `now`.
    void begin(Clock::time_point now) { begin(now, budget_.quiet); }
    // One whose quiet time is `quiet` (within the longest) this time.
    void begin(Clock::time_point now, Clock::duration quiet);
    // The look at `now` found nothing: what the waiter does next. Sleep ends
    // the wait's look (the waiter sleeps until its answer comes).
    Step next(Clock::time_point now);
    // The look at `now` saw progress towards the answer (others being
    // answered): it looks on for another quiet time, within the longest.
    void progressed(Clock::time_point now);
    // The look at `now` found the answer.
    void answered(Clock::time_point now);

private:
    // What the yield just made, if any, showed: false when it came back late.
    bool yieldWasPrompt(Clock::time_point now);
    void end(bool answeredWhilePausing);

    Budget budget_;
    PhaseChoice pauseChoice_{2, 16, 16};
    PhaseChoice yieldChoice_{2, 16, 1024};
    Clock::time_point start_{}, quietUntil_{}, yieldedAt_{};
    bool pauses_ = false, yields_ = false, yielded_ = false, looking_ = false;
    bool yieldLate_ = false, yieldPrompt_ = false;
};

// Pauses or yields as `step` says; false for Sleep, which is the waiter's own.
bool takeStep(PauseOrYield::Step step);

}  // namespace axo
