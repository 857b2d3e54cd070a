#pragma once
// Wakes device writers for a thread that must not spend its time on them:
// during a command batch the batch's thread notes each device writer its
// commands need (once per writer), and the batch's end hands them to one
// courier thread, which then wakes the writers. The hand-over wakes the
// courier only when it sleeps (one system call, made after the lock is
// given up, so the courier does not wake onto a held lock); while it is
// awake the hand-over only adds to its list, which it looks at again
// before it sleeps. After its work it stays awake for a while, looking at
// its list every few milliseconds, so the simulator's thread, handing over
// once a pass, wakes it only after a pause of the passes, and never waits
// for its lock (a hand-over that finds it taken is made at the next one). The writers' wake events are shared, so that a device
// closed before the courier gets to it costs nothing.

#include "hidcore/base/AXOEvent.h"
#include "hidcore/base/AXOThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace axo {

class WriterWakeCourier {
public:
    WriterWakeCourier() = default;
    WriterWakeCourier(const WriterWakeCourier&) = delete;
    WriterWakeCourier& operator=(const WriterWakeCourier&) = delete;
    ~WriterWakeCourier() { stop(); }

    // Starts the courier's thread with room for `writers` wakes (so that a
    // batch allocates nothing). False when it could not start: then
    // deliver wakes the writers itself.
    bool start(int writers);
    // Ends the thread; wakes handed over and not yet made are made now.
    void stop();

    // On the batch's thread only: notes the writer's wake for the next deliver.
    void hold(const std::shared_ptr<AXOEvent>& writerWake);
    // On the batch's thread only: hands the noted wakes to the courier.
    void deliver();

    // Test seams, set before start: `woke` runs on the courier's thread each
    // time it wakes from its sleep, before it takes what was handed over;
    // `wakes` on the handing thread each time a hand-over wakes it; `sleeps`
    // on the courier's thread, under its lock, each time it goes to sleep.
    struct TestHooks {
        std::function<void()> woke;
        std::function<void()> wakes;
        std::function<void()> sleeps;
    };
    void setTestHooks(TestHooks hooks) { hooks_ = std::move(hooks); }
    // Test seam, set before start: how long the courier stays awake after
    // its work (0: it sleeps at once, as a courier whose passes paused).
    void setLingerForTest(std::chrono::milliseconds linger) { linger_ = linger; }

private:
    static constexpr auto kLinger = std::chrono::milliseconds(1000);
    static constexpr auto kLookAgain = std::chrono::milliseconds(4);

    static std::uint32_t run(void* courier);
    void lingerAwake(std::unique_lock<std::mutex>& lock);
    static bool tryForAMoment(std::unique_lock<std::mutex>& lock);
    void wakeLoop();
    void wakeHandedOver();

    std::vector<std::shared_ptr<AXOEvent>> held_;  // the batch's thread's own
    std::mutex handedMutex_;
    std::condition_variable handedOver_;
    std::vector<std::shared_ptr<AXOEvent>> handed_;  // under handedMutex_
    bool asleep_ = false;                            // under handedMutex_: waiting on handedOver_
    bool stopping_ = false;                          // under handedMutex_
    std::vector<std::shared_ptr<AXOEvent>> waking_;  // the courier's own
    std::atomic<bool> running_{false};
    AXOEvent stop_;
    AXOThread thread_;
    TestHooks hooks_;
    std::chrono::milliseconds linger_ = kLinger;
};

}  // namespace axo
