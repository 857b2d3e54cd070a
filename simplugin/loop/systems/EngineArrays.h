#pragma once
// Per-engine array fills: selector 0 drives the left engines, selector 1
// the right ones; a single engine is element 1 for the right side.

#include "simplugin/loop/pass/FrameState.h"

#include <cstdint>

namespace axo {

// How the engines split into the left and the right side: engines
// 0..left-1 are the left ones.
struct EngineSplit {
    std::int32_t count = kMaxEngines;
    std::int32_t left = (kMaxEngines + 1) / 2;
};
inline EngineSplit engineSplitOf(const FrameState& frame) { return {frame.engineCount, frame.halfEngines}; }

void fillEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value);
void fillEngineFloats(EngineSplit split, float* values, float value);
void fillLeftEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value);
void fillLeftEngineFloats(EngineSplit split, float* values, float value);
void fillAllEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value);

// Elements halfEngines..engineCount-1, or element 1 alone for one engine.
void fillEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value);
void fillEngineFloats(const FrameState& frame, float* values, float value);
// Elements 0..halfEngines-1.
void fillLeftEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value);
void fillLeftEngineFloats(const FrameState& frame, float* values, float value);
// Elements 0..engineCount-1, or 0 and 1 for one engine.
void fillAllEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value);

// The engine count as the pass keeps it: clamped to 0..kMaxEngines.
std::int32_t clampEngineCount(std::int32_t count);

}  // namespace axo
