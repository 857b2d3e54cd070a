#pragma once
// The autopilot panel: its breaker's power, the yoke's disconnect and
// control-wheel-steering buttons, the mode buttons with their lamps and the
// self-test. The plug-in drives the simulator's own autopilot through its
// commands and mode datarefs; the pass's copy of the mode (read at the
// elevator-trim step) follows every change made here, and later blocks
// use the copy.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// Autopilot state word bits the panel reads.
inline constexpr std::int32_t kHeadingMode = 0x2;
inline constexpr std::int32_t kVerticalSpeedModes = 0x50;
inline constexpr std::int32_t kNavArmedBit = 0x100;
inline constexpr std::int32_t kNavCaptured = 0x200;
inline constexpr std::int32_t kNavArmedOrCaptured = 0x300;
inline constexpr std::int32_t kGlideSlopeCaptured = 0x800;
inline constexpr std::int32_t kNavAndGlideSlopeCaptured = 0xa00;

// Writes the mode dataref and the pass's copy.
void setAutopilotMode(FlightPass& pass, std::int32_t mode);
// autopilotDisconnect, its result kept as the pass's copy of the mode.
void disconnectAutopilot(FlightPass& pass, bool engage, bool tone);
bool flightDirectorPresent(const FlightPass& pass);
// The vertical-speed command the preselector's display chooses.
void runVerticalSpeedCommand(FlightPass& pass, bool showingVerticalSpeed);

// The autopilot breaker's power and whether it changed on this pass.
PassFlow readAutopilotPower(FlightPass& pass);
// The yoke's disconnect button, the disconnects by manual trim or a
// stopped trim motor, and control-wheel steering.
PassFlow yokeAutopilotButtons(FlightPass& pass);
// The panel's self-test, mode buttons and lamps; ends the pass when the
// self-test finished.
PassFlow autopilotPanel(FlightPass& pass);

}  // namespace axo
