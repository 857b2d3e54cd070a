#pragma once
// A worker thread that its owner stops through an event.

#include "hidcore/base/AXOEvent.h"

#include <cstdint>
#include <thread>

namespace axo {

using AXOThreadRoutine = std::uint32_t (*)(void* argument);

class AXOThread {
public:
    static constexpr int kStarted = 0;
    static constexpr int kAlreadyHeld = 1;     // a thread is held: stop it first
    static constexpr int kCreationFailed = 100;

    AXOThread() = default;
    AXOThread(const AXOThread&) = delete;
    AXOThread& operator=(const AXOThread&) = delete;
    // Does not stop a running thread (owners call stop first); a thread still
    // held is let go so that it can never take the process down.
    virtual ~AXOThread();

    // Runs routine(argument) on a new thread. The stop event belongs to the
    // caller and must be initialised not signalled. kStarted, kAlreadyHeld
    // (nothing changed) or kCreationFailed (no thread held; also for a null routine).
    int start(AXOThreadRoutine routine, void* argument, AXOEvent* stopEvent);

    // When a thread is held: signals the stop event, waits without limit for
    // the routine to return and forgets the thread; non-zero then. 0 when no
    // thread was held, and when called by the held thread itself (which
    // cannot wait for its own end; the event is signalled all the same).
    int stop();

private:
    AXOEvent* stopEvent_ = nullptr;
    std::thread thread_;
};

}  // namespace axo
