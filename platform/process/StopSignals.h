#pragma once
// SIGTERM, SIGINT and SIGHUP (a service stop, a window manager's kill,
// Ctrl+C, the terminal closed) as a request to quit: the handler only records the signal and makes a
// descriptor readable; the program's own loop sees it and leaves through its
// normal quit, so devices are closed and shared blocks given back. A second
// such signal, of either kind, ends the program at once (the default
// action), for a quit that hangs.

#include <functional>
#include <thread>

namespace axo::process {

// Installs the handlers, once per process; false when they could not be.
bool catchStopSignals();

// Readable from the first stop signal on (it stays readable, so every loop
// that watches it sees it); -1 before catchStopSignals. Never one of the
// standard descriptors 0 to 2, even when they were closed.
int stopDescriptor();

// The number of the signal that asked to stop; 0 while none did.
int stopSignal();

// Runs `onStop` once on a thread of its own at the first stop signal (at
// once when one came before), for a program whose own loop is held by a
// long call that the signal should cut short. Nothing runs without
// catchStopSignals, nor once the watch has gone (its end waits for an
// onStop under way).
class StopSignalWatch {
public:
    explicit StopSignalWatch(std::function<void()> onStop);
    ~StopSignalWatch();
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

private:
    void watch(const std::function<void()>& onStop) const;

    int endWatch_ = -1;  // an eventfd that the destructor makes readable
    std::thread thread_;
};

}  // namespace axo::process
