#pragma once
// The kind of each digital control: what several panels that carry one
// control report together depends on it. The item tables name the controls
// but carry no kind, so it is derived from the vocabulary: a BUTTON_ is
// momentary, as are the few SWITCH_ ids that spring back to rest (trim
// rockers, starters, test switches); every other id latches.

#include <cstdint>

namespace axo {

enum class ControlKind : std::uint8_t {
    kLatching,   // stays where it was put: a toggle, a selector, a breaker
    kMomentary,  // rests at 0 unless held: a button, push-to-talk, trim, a starter
};

// Ids without a name (beyond the table) latch.
ControlKind digitalControlKind(std::uint16_t id);

}  // namespace axo
