#pragma once
// Outputs sent only on change. A device that refuses a command (its output
// queue is full, or it failed) has not taken it, so the memory keeps the
// value it last accepted and the next pass, finding the value still apart
// from it, sends it again: one attempt per output and pass, however long the
// device takes to drain.

#include <utility>

namespace axo {

// Calls `send` (which returns the device's send result, 0 taken) when
// `value` differs from `lastSent`; `lastSent` takes the value only when it
// was taken. True when it was sent and taken.
template <typename T, typename Send>
bool sendOnChange(T& lastSent, const T& value, Send&& send) {
    if (lastSent == value) return false;
    if (std::forward<Send>(send)() != 0) return false;
    lastSent = value;
    return true;
}

}  // namespace axo
