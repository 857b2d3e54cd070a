/*
 * Decides, look by look, whether a waiter pauses, yields or sleeps. begin sets the time limits and
 * asks both PhaseChoice objects which phases to use; next then follows each look that found
 * nothing, while progressed and answered report the others. The look ends once, through next or
 * answered, and its outcome shapes later waits. Callers pass in the time, and the state has no
 * lock, so each waiter needs its own object.
 */
#include "hidlib/mailbox/PauseOrYield.h"

#include <algorithm>

#include "platform/shm/SharedWait.h"

namespace axo {

bool PhaseChoice::use() {
    if (unpaid_ < limit_) return true;
    // With a recheck of 16, fifteen waits go without the phase and the sixteenth tries it.
    if (++skipped_ < recheck_) return false;
    skipped_ = 0;
    return true;
}

void PhaseChoice::paid(bool yes) {
    if (yes) {
        unpaid_ = 0;
        skipped_ = 0;
        recheck_ = firstRecheck_;
        return;
    }
    // A recheck that did not pay either: the next one comes later.
    if (unpaid_ >= limit_) recheck_ = std::min(recheck_ * 2, longest_);
    unpaid_ = std::min(unpaid_ + 1, limit_);
}

void PauseOrYield::begin(Clock::time_point now, Clock::duration quiet) {
    start_ = now;
    quietUntil_ = std::min(now + quiet, now + budget_.longest);
    pauses_ = pauseChoice_.use();
    yields_ = yieldChoice_.use();
    yielded_ = yieldLate_ = yieldPrompt_ = false;
    looking_ = true;
}

bool PauseOrYield::yieldWasPrompt(Clock::time_point now) {
    if (!yielded_) return true;
    // Cleared so that each yield is judged once.
    yielded_ = false;
    const bool prompt = now - yieldedAt_ <= budget_.lateYield;
    (prompt ? yieldPrompt_ : yieldLate_) = true;
    return prompt;
}

PauseOrYield::Step PauseOrYield::next(Clock::time_point now) {
    if (!looking_) return Step::Sleep;
    const bool prompt = yieldWasPrompt(now);
    if (prompt && now < quietUntil_) {
        if (pauses_ && now - start_ < budget_.pauses) return Step::Pause;
        if (yields_) {
            yielded_ = true;
            yieldedAt_ = now;
            return Step::Yield;
        }
        // Without yields a waiter pauses for its pauses only.
    }
    end(false);
    return Step::Sleep;
}

void PauseOrYield::progressed(Clock::time_point now) {
    // The cap counts from the start, so repeated progress cannot stretch the look past its
    // longest.
    quietUntil_ = std::min(now + budget_.quiet, start_ + budget_.longest);
}

void PauseOrYield::answered(Clock::time_point now) {
    if (!looking_) return;
    yieldWasPrompt(now);
    // An answer that came after the pauses counts against them.
    end(pauses_ && now - start_ < budget_.pauses);
}

void PauseOrYield::end(bool answeredWhilePausing) {
    looking_ = false;
    if (pauses_) pauseChoice_.paid(answeredWhilePausing);
    // Only a wait that yielded tells whether yields pay; a late yield
    // outweighs prompt ones before it.
    if (yieldLate_)
        yieldChoice_.paid(false);
    else if (yieldPrompt_)
        yieldChoice_.paid(true);
}

bool takeStep(PauseOrYield::Step step) {
    switch (step) {
    case PauseOrYield::Step::Pause:
        shm::pauseProcessor();
        return true;
    case PauseOrYield::Step::Yield:
        shm::yieldProcessor();
        return true;
    case PauseOrYield::Step::Sleep:
        break;
    }
    return false;
}

}  // namespace axo
