#pragma once
// Whether a waiter pauses (spins) before it yields or sleeps. A peer that
// runs on the waiter's own processor can only answer once the waiter lets go
// of it, so pausing first would only delay the answer by the whole pause.
// After two answers in
// a row that came only after a yield the pauses are left out, except on
// every 16th wait, which looks again whether the peer has moved.

#include <algorithm>

namespace axo {

class PauseOrYield {
public:
    // Asked at the start of each wait.
    bool pauseFirst() { return ++waits_ % kRecheck == 0 || lateAnswers_ < kLateLimit; }
    // Told when the wait saw its answer: during the pauses, or only later.
    void answered(bool whilePausing) {
        lateAnswers_ = whilePausing ? 0 : std::min(lateAnswers_ + 1, kLateLimit);
    }

private:
    static constexpr unsigned kRecheck = 16;
    static constexpr unsigned kLateLimit = 2;
    unsigned waits_ = 0;
    unsigned lateAnswers_ = 0;
};

}  // namespace axo
