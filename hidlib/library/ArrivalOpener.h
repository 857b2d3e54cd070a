#pragma once
// The hot-plug half of an owner's work, for an owner whose program never
// asked for it: one that took the panels over when the owner it was a
// client of ended. A thread of its own opens each requested arrival, as a
// first owner's program opens the arrivals it takes, so that a panel
// re-plugged after the hand-over comes back for every attached program. It
// reads news of its own: the program's own CheckForDeviceEnumeration still
// gets every arrival.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace axo {

class HidIOMgr;

class ArrivalOpener {
public:
    ArrivalOpener() = default;
    ~ArrivalOpener() { stop(); }
    ArrivalOpener(const ArrivalOpener&) = delete;
    ArrivalOpener& operator=(const ArrivalOpener&) = delete;

    // Starts opening the manager's arrivals; a second start is ignored.
    void start(HidIOMgr& manager);
    // Ends the thread and drops its news reader; before the manager closes.
    void stop();
    bool isRunning() const { return thread_.joinable(); }

private:
    void run(std::stop_token stop);
    void openWaitingArrivals();

    HidIOMgr* manager_ = nullptr;
    int reader_ = -1;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace axo
