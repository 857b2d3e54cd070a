#pragma once
// A hub that drops out and comes back on its own thread (its panels all
// unplugged, then all plugged back, every `period`), and passes run beside
// it as the simulator's thread runs them: every 20 ms, marked as a thread
// that must not wait, with the lock watch counting what they took.

#include "hidcore/base/AXOMutex.h"
#include "testing/EmulatedPanel.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

namespace axo::testing {

class HubChurn {
public:
    HubChurn(std::vector<EmulatedPanel*> hub, std::chrono::milliseconds period)
        : thread_([this, hub = std::move(hub), period](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  for (EmulatedPanel* panel : hub) panel->unplug();
                  std::this_thread::sleep_for(period / 2);
                  for (EmulatedPanel* panel : hub) panel->plug();
                  std::this_thread::sleep_for(period / 2);
                  ++cycles_;
              }
          }) {}
    ~HubChurn() { thread_.request_stop(); }

    int cycles() const { return cycles_.load(); }

private:
    std::atomic<int> cycles_{0};
    std::jthread thread_;
};

// Runs `runPass` every 20 ms as the simulator's thread until the churn has
// made `cycles` round trips; the lock watch then tells what the passes took.
inline void passesBesideChurn(const HubChurn& churn, int cycles, const std::function<void()>& runPass) {
    LockWatch::reset();
    const NoWaitScope noWait;
    while (churn.cycles() < cycles) {
        runPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace axo::testing
