#include "simplugin/loop/systems/EngineArrays.h"

#include <algorithm>

namespace axo {

namespace {

template <typename T>
void fillRange(T* values, std::int32_t from, std::int32_t to, T value) {
    for (std::int32_t i = std::max(from, 0); i < std::min(to, kMaxEngines); ++i) values[i] = value;
}

template <typename T>
void fillRight(const FrameState& frame, T* values, T value) {
    if (frame.engineCount == 1) {
        values[1] = value;
    } else {
        fillRange(values, frame.halfEngines, frame.engineCount, value);
    }
}

}  // namespace

void fillEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillRight(frame, values, value);
}
void fillEngineFloats(const FrameState& frame, float* values, float value) { fillRight(frame, values, value); }

void fillLeftEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillRange(values, 0, frame.halfEngines, value);
}
void fillLeftEngineFloats(const FrameState& frame, float* values, float value) {
    fillRange(values, 0, frame.halfEngines, value);
}

void fillAllEngineValues(const FrameState& frame, std::int32_t* values, std::int32_t value) {
    fillRange(values, 0, frame.engineCount == 1 ? 2 : frame.engineCount, value);
}

std::int32_t clampEngineCount(std::int32_t count) { return std::clamp(count, 0, kMaxEngines); }

}  // namespace axo
