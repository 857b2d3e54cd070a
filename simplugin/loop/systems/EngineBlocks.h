#pragma once
// Engine start, ignition and the engine ancillaries: magnetos, starters,
// igniters, ice vanes, auto-feather, carburettor heat, the governor test
// and the FADEC diesel console. Left engines follow selector 0, right
// engines selector 1.

#include "simplugin/loop/pass/FlightPass.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace axo {

// Begins the starter command of each engine whose flag turned 1 and ends it
// when it turned otherwise; `changing` (may be empty) runs before a begin
// and after an end. `engaged` keeps the flags between calls.
void setStarterCommands(std::span<SimCommand* const, kMaxEngines> commands, std::array<std::uint8_t, kMaxEngines>& engaged,
                        const std::int32_t* values, int count, const std::function<void()>& changing = {});
void setStarterCommands(FlightPass& pass, const std::int32_t* values, int count);

// A starter engaged from a switch runs until the switch lets go, which a
// removed panel cannot report: when the first starter engages, the devices
// of every starter switch (magnetos, ignition-and-start keys, start
// buttons, on selectors 0 and 1) are noted; none engaged, they are
// forgotten. `wasEngaged`, `engagedNow`: any starter engaged before and
// after this pass's change.
void noteStarterSource(VormelDevices& devices, HeldCommandSource& source, bool wasEngaged, bool engagedNow);
bool anyStarterEngaged(const std::array<std::uint8_t, kMaxEngines>& engaged);

PassFlow engineStart(FlightPass& pass);
// Run by engineStart while the FADEC console is open.
void fadecConsole(FlightPass& pass);

// The product id of the piston console that carries the FADEC controls.
inline constexpr int kFadecConsoleProductId = 0xD05C;

}  // namespace axo
