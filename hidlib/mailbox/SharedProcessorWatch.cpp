/*
 * Compares the switch count at successive window ends, and has the window after a move judge that
 * move before another can follow.
 */
#include "hidlib/mailbox/SharedProcessorWatch.h"

#include <algorithm>

namespace axo {

bool SharedProcessorWatch::shouldMove(long switchesSoFar) {
    const bool shared = switchesSoFar - atWindowStart_ >= kSharedSwitches;
    atWindowStart_ = switchesSoFar;
    served_ = 0;
    if (judgingMove_) {
        judgingMove_ = false;
        if (!shared) {
            spacing_ = 0;
            return false;
        }
        // The lower bound lifts a spacing of 0 to 1, and 256 doubled stays at 256.
        spacing_ = std::clamp(spacing_ * 2, 1u, kLongestSpacing);
        skipping_ = spacing_;
        return false;
    }
    if (skipping_ > 0) {
        --skipping_;
        return false;
    }
    judgingMove_ = shared;
    return shared;
}

}  // namespace axo
