#pragma once
// How the scheduler treats the calling thread.

namespace axo::process {

// The calling thread's wakes no longer preempt the thread running on its
// processor: woken, it runs at that thread's next switch, or at once on an
// idle processor, with its normal share of time. For a helper that a
// latency-bound thread wakes at the end of its work, so that the waker
// finishes first. False when refused (nothing changed).
bool runAfterTheWaker();

}  // namespace axo::process
