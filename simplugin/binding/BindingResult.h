#pragma once
// The result of a binding call: a local part (bound to the simulator) and a
// remote part (mirrored to the remote station), each of which may not have
// been attempted, combined by the binding flags.

#include <climits>
#include <cstdint>

namespace axo {

inline constexpr uint32_t kBindLocal = 1;   // bind to the simulator
inline constexpr uint32_t kBindRemote = 2;  // mirror to the remote station

// The remote part of a binding whose object has no mirror to go through.
inline constexpr int32_t kRemotePartMissing = -100;

enum class BindingOutcome : int32_t {
    Failure = 0,
    Success = 1,
    NotAttempted = INT_MIN,
};

// Flags 3: 1 when either part did not fail, else 0; flags 2: the remote
// outcome; any other flags: the local outcome. Callers test for 0 only.
constexpr int32_t combineOutcomes(uint32_t flags, BindingOutcome local, BindingOutcome remote) {
    if (flags == (kBindLocal | kBindRemote)) {
        return local != BindingOutcome::Failure || remote != BindingOutcome::Failure ? 1 : 0;
    }
    if (flags == kBindRemote) return static_cast<int32_t>(remote);
    return static_cast<int32_t>(local);
}

constexpr BindingOutcome outcomeOf(bool success) {
    return success ? BindingOutcome::Success : BindingOutcome::Failure;
}

}  // namespace axo
