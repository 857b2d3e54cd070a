#pragma once
// Engine start, ignition and the engine ancillaries: magnetos, starters,
// igniters, ice vanes, auto-feather, carburettor heat, the governor test
// and the FADEC diesel console. Left engines follow selector 0, right
// engines selector 1.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// Begins the starter of every engine whose value turned 1 and ends it for
// every engine whose value left 1 (at most kMaxEngines).
void setStarterCommands(FlightPass& pass, const std::int32_t* values, int count);

PassFlow engineStart(FlightPass& pass);
// Run by engineStart while the FADEC console is open.
void fadecConsole(FlightPass& pass);

// The product id of the piston console that carries the FADEC controls.
inline constexpr int kFadecConsoleProductId = 0xD05C;

}  // namespace axo
