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

PassFlow engineStart(FlightPass& pass);
// Run by engineStart while the FADEC console is open.
void fadecConsole(FlightPass& pass);

// The product id of the piston console that carries the FADEC controls.
inline constexpr int kFadecConsoleProductId = 0xD05C;

}  // namespace axo
