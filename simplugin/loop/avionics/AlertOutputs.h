#pragma once
// The altitude alerter with its tone, the autopilot disconnect with its
// tone, and the autopilot's power-up self-test sequence.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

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

// Once per pass while the avionics bus is powered; `mute` is the refresh
// counter (no tone during forced refreshes).
void updateAltitudeAlerter(FlightPass& pass, std::int32_t selectedAltitude, std::int32_t selectedVerticalSpeed,
                           std::int32_t stateBits, bool showingAltitude, bool release, std::int32_t mute);

// 1 after engaging (the flight director alone), 0 after disconnecting; the
// tone plays on both. Another owner of the autopilot leaves it alone and
// gets the engage flag back.
int autopilotDisconnect(FlightPass& pass, bool engage, bool tone);

// The self-test states: 0 and 1 wait for the test button, 2 the annunciator
// test, 4 and 5 the AP lamp flashes, 7 finished (the pass turns it into 1).
inline constexpr std::int32_t kTestFinished = 7;
std::int32_t runAutopilotTest(FlightPass& pass, std::int32_t state);

}  // namespace axo
