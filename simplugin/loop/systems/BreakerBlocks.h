#pragma once
// Circuit breakers: each breaker switches its node of the electrical model,
// fails the systems attached to it when pulled and restores them when
// pushed, and is popped on the hardware when the simulator fails a system
// it protects. Breaker-gated switches and the few systems powered by one
// breaker follow here too.

#include "simplugin/loop/pass/FlightPass.h"

#include <cstdint>

namespace axo {

// Results of handleCircuitBreaker.
inline constexpr int kBreakerAbsent = 0;
inline constexpr int kBreakerUnchanged = 1;
inline constexpr int kBreakerChanged = 2;
inline constexpr int kBreakerPopReleased = 3;  // pulled after a failure had popped it
inline constexpr int kBreakerScanned = 4;      // pushed in and powered; failures scanned

inline constexpr std::int32_t kFailed = 6;
inline constexpr std::int32_t kWorking = 0;

// The breaker on selector 0 against its node of any plug-in's network.
int handleCircuitBreaker(VormelDevices& devices, AXOElecSysMgr& electrical, std::uint16_t item);
int handleCircuitBreaker(FlightPass& pass, std::uint16_t item);
// After a node's switch changed: restores the failures below a node
// switched on, fails the node's own systems when switched off.
void applyBreakerFailures(AXOElecSysMgr& electrical, int node);
void applyBreakerFailures(FlightPass& pass, int node);
// First call: attaches the named failure dataref to the node (an entry of
// the bindings' failure array, while one is free); later calls handle the
// breaker.
void bindBreakerFailure(FlightPass& pass, std::uint16_t node, const char* name, std::uint8_t& bound);

// Blocks of the pass.
PassFlow bindTransponderFailure(FlightPass& pass);
PassFlow circuitBreakers(FlightPass& pass);
PassFlow breakerGatedSwitches(FlightPass& pass);

}  // namespace axo
