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
    std::int32_t& modeLampCount;  // the ARM and VS lamps count among the mode lamps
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

// What the disconnect commands and writes.
struct DisconnectPort {
    SimDataInt& mode;
    SimDataInt& state;
    SimCommand& nav;
    SimCommand& approach;
    SimCommand& altitudeHold;
    SimCommand& altitudeArm;
    AutopilotFlags& flags;  // the modes the pass holds, cleared by the disconnect
    bool armLampLit;
    std::int32_t owner;  // the autopilot's outside owner; 0 none
    SoundPlayer* tone;   // the disconnect tone; null: silent
};

// 1 after engaging, 0 after disconnecting; another owner of the autopilot
// leaves it alone and gets the engage flag back.
int autopilotDisconnect(const DisconnectPort& port, bool engage, bool tone);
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
