#pragma once
// Where the calling thread runs, for a waiter that shares memory with
// another process: how often it lost its processor while it could have run
// on, and a move to another processor that leaves its affinity as it was.

namespace axo::shm {

// Times the calling thread was switched out while it could run (preempted,
// or a yield that let another thread run); 0 where it cannot be read.
long involuntarySwitches();

// Moves the calling thread to another processor it may run on, and gives it
// back its affinity mask at once, so that it stays free to run anywhere it
// could before. False where it may run on one processor only, or the mask
// cannot be changed.
bool moveToAnotherProcessor();

}  // namespace axo::shm
