#pragma once
// The motor of a motorised elevator trim unit (a yoke that carries the trim
// wheel and ACTUATOR_PITCH_TRIM_CONTROL): while it runs it turns the unit's
// trim wheel a step a tick, nose up (2) towards the wheel's upper end, nose
// down (1) towards its lower end, until the end. It runs while the
// unit's own trim switch is held, which drives it without the host as the
// hardware's unit does, or else as the host's motor command (0 stop) says.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace axo::demo {

class PanelTrimMotor {
public:
    // Moves the wheel a step, up (+1) or down (-1): false when it stands at
    // that end.
    using Turn = std::function<bool(int direction)>;
    static constexpr std::chrono::milliseconds kTick{20};
    static constexpr int kTicksEndToEnd = 250;  // five seconds

    explicit PanelTrimMotor(Turn turn);
    ~PanelTrimMotor();  // stops the motor's thread
    PanelTrimMotor(const PanelTrimMotor&) = delete;
    PanelTrimMotor& operator=(const PanelTrimMotor&) = delete;

    // The unit's own switch: 0 released, 1 nose down, 2 nose up.
    void switchMoved(std::uint16_t position);
    // The host's ACTUATOR_PITCH_TRIM_CONTROL command: 0 stop, 1 nose down, 2 nose up.
    void commanded(std::uint16_t direction);

private:
    int directionNow();  // under mutex_: +1 up, -1 down, 0 stopped
    void run(std::stop_token stop);

    Turn turn_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::uint16_t fromSwitch_ = 0;
    std::uint16_t fromHost_ = 0;
    std::jthread thread_;
};

}  // namespace axo::demo
