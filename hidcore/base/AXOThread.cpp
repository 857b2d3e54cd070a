/*
 * Starts a routine on a std::thread and ends it by signalling the stop event and joining. The held
 * std::thread is the state: while it is joinable, start refuses.
 */
#include "hidcore/base/AXOThread.h"

#include <atomic>
#include <exception>
#include <memory>

namespace axo {

AXOThread::~AXOThread() {
    // Destroying a joinable std::thread would call std::terminate.
    if (thread_.joinable()) thread_.detach();
}

int AXOThread::start(AXOThreadRoutine routine, void* argument, AXOEvent* stopEvent) {
    if (thread_.joinable()) return kAlreadyHeld;
    if (!routine) return kCreationFailed;
    stopEvent_ = stopEvent;
    // The routine begins once the thread is stored, so that it may use this object.
    std::shared_ptr<std::atomic<bool>> stored;
    try {
        stored = std::make_shared<std::atomic<bool>>(false);
        thread_ = std::thread([routine, argument, stored] {
            // The shared flag outlives whichever side finishes with it first.
            stored->wait(false);
            routine(argument);
        });
    } catch (const std::exception&) {  // std::system_error, std::bad_alloc
        return kCreationFailed;
    }
    stored->store(true);
    stored->notify_one();
    return kStarted;
}

int AXOThread::stop() {
    if (!thread_.joinable()) return 0;
    if (stopEvent_) stopEvent_->set();
    // A thread cannot join itself; it stays held, so a later stop by the owner still joins it.
    if (thread_.get_id() == std::this_thread::get_id()) return 0;
    thread_.join();
    return 1;
}

}  // namespace axo
