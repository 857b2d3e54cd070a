/*
 * Runs a routine on a single held thread; stop sets the optional event, which the routine must
 * heed, and then joins.
 */
#include "hidcore/AXOThread.h"

#include <system_error>

namespace axo {

AXOThread::~AXOThread() {
    // Destroying a joinable std::thread would terminate the program, so a thread still held is let
    // go.
    if (thread_.joinable()) thread_.detach();
}

int AXOThread::start(AXOThreadRoutine routine, void* argument, AXOEvent* stopEvent) {
    if (thread_.joinable()) return kAlreadyHeld;
    if (!routine) return kCreationFailed;
    stopEvent_ = stopEvent;
    try {
        thread_ = std::thread([routine, argument] { routine(argument); });
    } catch (const std::system_error&) {
        return kCreationFailed;
    }
    return kStarted;
}

int AXOThread::stop() {
    if (!thread_.joinable()) return 0;
    if (stopEvent_) stopEvent_->set();
    // A thread can't join itself; it stays held, for another thread to join.
    if (thread_.get_id() == std::this_thread::get_id()) return 0;
    thread_.join();
    return 1;
}

}  // namespace axo
