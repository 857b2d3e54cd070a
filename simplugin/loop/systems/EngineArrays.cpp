/*
 * Writes one value into the left, the right or all engine elements of an array the caller owns.
 * Elements outside the chosen range keep what they held, so callers can fill one side after the
 * other. The overloads taking a FrameState turn it into an EngineSplit and forward to those taking
 * the split.
 */
#include "simplugin/loop/systems/EngineArrays.h"

#include <algorithm>

namespace axo {

namespace {

template <typename T>
void fillRange(T* values, std::int32_t from, std::int32_t to, T value) {
    // Both ends are clamped to the array, and from at or above to writes nothing.
    for (std::int32_t i = std::max(from, 0); i < std::min(to, kMaxEngines); ++i) values[i] = value;
}

template <typename T>
void fillRight(EngineSplit split, T* values, T value) {
    // A range ending at count 1 would never reach element 1, the right side's copy. With three
    // engines and left 2, the range is element 2 alone.
    if (split.count == 1) {
        values[1] = value;
    } else {
        fillRange(values, split.left, split.count, value);
    }
}

}  // namespace

void fillEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value) { fillRight(split, values, value); }
void fillEngineFloats(EngineSplit split, float* values, float value) { fillRight(split, values, value); }
void fillLeftEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value) {
    fillRange(values, 0, split.left, value);
}
void fillLeftEngineFloats(EngineSplit split, float* values, float value) { fillRange(values, 0, split.left, value); }
void fillAllEngineValues(EngineSplit split, std::int32_t* values, std::int32_t value) {
    // One engine fills two elements, so that the right side's copy follows.
    fillRange(values, 0, split.count == 1 ? 2 : split.count, value);
}

void fillEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillEngineValues(engineSplitOf(frame), values, value);
}
void fillEngineFloats(const FrameState& frame, float* values, float value) {
    fillEngineFloats(engineSplitOf(frame), values, value);
}
void fillLeftEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillLeftEngineValues(engineSplitOf(frame), values, value);
}
void fillLeftEngineFloats(const FrameState& frame, float* values, float value) {
    fillLeftEngineFloats(engineSplitOf(frame), values, value);
}
void fillAllEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillAllEngineValues(engineSplitOf(frame), values, value);
}

std::int32_t clampEngineCount(std::int32_t count) { return std::clamp(count, 0, kMaxEngines); }

}  // namespace axo
