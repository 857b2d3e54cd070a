#pragma once
// The altitude alerter with its tone, the autopilot disconnect with its
// tone, and the autopilot's power-up self-test sequence.

#include "simplugin/loop/avionics/OutputsState.h"
#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

class SimCommand;
class SimDataInt;
class SoundPlayer;
class VormelDevices;

// Autopilot state bits the alerter reads.
inline constexpr std::int32_t kAltitudeHoldCaptured = 0x4000;
inline constexpr std::int32_t kAltitudeArmed = 0x20;
inline constexpr std::int32_t kVerticalSpeedMode = 0x10;

// Bits of the armed autopilot modes the pass keeps.
inline constexpr std::uint32_t kNavArmed = 0x1;
inline constexpr std::uint32_t kApproachArmed = 0x2;
inline constexpr std::uint32_t kBackCourseSelected = 0x4;

// Sends the lamp (selector 0) only when its flag changes; true when it went on.
bool setLamp(FlightPass& pass, std::uint8_t& flag, std::uint16_t lamp, bool on);

// What the alerter reads of the simulator in a pass.
struct AlerterReadings {
    float indicatedAltitude = 0;
    std::int32_t holdStatus = 0;
    float holdAltitude = 0;
};
// What the alerter works on, so both plug-ins' passes share it.
struct AlerterPort {
    VormelDevices& devices;
    AltitudeSelectorOutputs& lamps;
    AltitudeAlerter& alerter;
    SoundPlayer* tone;            // the altitude alert; null: silent
    AlerterReadings readings;
};

// Once per pass while the avionics bus is powered; `mute` is the refresh
// counter (no tone during forced refreshes).
void updateAltitudeAlerter(const AlerterPort& port, std::int32_t selectedAltitude,
                           std::int32_t selectedVerticalSpeed, std::int32_t stateBits, bool showingAltitude,
                           bool release, std::int32_t mute);
void updateAltitudeAlerter(FlightPass& pass, std::int32_t selectedAltitude, std::int32_t selectedVerticalSpeed,
                           std::int32_t stateBits, bool showingAltitude, bool release, std::int32_t mute);

// The simulator objects a disconnect works on.
struct AutopilotLink {
    SimDataInt& mode;   // "sim/cockpit/autopilot/autopilot_mode"
    SimDataInt& state;  // "sim/cockpit/autopilot/autopilot_state"
    SimCommand& nav;
    SimCommand& approach;
    SimCommand& altitudeHold;
    SimCommand& altitudeArm;
};
// The modes the loop holds: the armed ones are re-commanded to clear them
// and then cleared; altitude hold is re-commanded; a lit (or simulator)
// altitude arm is disarmed.
struct HeldAutopilotModes {
    std::uint32_t& armedModes;  // kNavArmed, kApproachArmed, kBackCourseSelected
    bool altitudeHoldActive;
    bool altitudeArmLit;
};

// 1 after engaging (the flight director alone), 0 after disconnecting; the
// tone plays on both, on `tone` when one is given. Another owner of the
// autopilot leaves it alone: engaging still returns 1, disconnecting 0.
int autopilotDisconnect(const AutopilotLink& link, HeldAutopilotModes held, bool engage, bool ownedOutside,
                        SoundPlayer* tone);
int autopilotDisconnect(FlightPass& pass, bool engage, bool tone);

// The self-test states: 0 and 1 wait for the test button, 2 the annunciator
// test, 4 and 5 the AP lamp flashes, 7 finished (the pass turns it into 1).
inline constexpr std::int32_t kTestFinished = 7;
// What the self-test reads, lights and asks for.
struct SelfTestPort {
    VormelDevices& devices;
    OutputsState& outputs;  // the test's own state, the mode memory and the lamp count
    SimCommand& annunciatorTest;
    SimDataInt& modesLit;
    SimDataInt& apLit;
    SimDataInt& trimLit;
    std::int32_t simulatorVersion;
    SoundPlayer* beep;              // null: silent
    std::int32_t& refreshRequest;   // set to 1 where the test wants a refresh pass
};
std::int32_t runAutopilotTest(const SelfTestPort& port, std::int32_t state);
std::int32_t runAutopilotTest(FlightPass& pass, std::int32_t state);

}  // namespace axo
