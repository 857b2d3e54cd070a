#pragma once
// Frequency stepping of the radio heads: COM and NAV in units of 10 kHz
// (11802 is 118.025 MHz as the simulator writes it), ADF in kHz. Pure
// functions; the GPS bezels reuse the COM and NAV steppers.

#include <cstdint>

namespace axo {

// The channel spacing the last probe found; 50-kHz steps when set, else
// 25-kHz channels. 0 until the first aircraft is probed.
struct RadioSpacing {
    std::uint8_t comIs50kHz = 0;
    std::uint8_t navIs50kHz = 0;
};

// The MHz knob wraps inside 118-136 MHz, the channel knob inside the MHz
// (it never carries). Any step wraps fully, so the result stays in band.
std::int32_t stepComFrequency(std::int32_t frequency, std::int32_t mhzStep, std::int32_t channelStep,
                              const RadioSpacing& spacing);
// The same inside 108-117 MHz.
std::int32_t stepNavFrequency(std::int32_t frequency, std::int32_t mhzStep, std::int32_t channelStep,
                              const RadioSpacing& spacing);

// ADF standby tuning in 1-kHz steps over 200-1799 kHz: the coarse knob
// steps hundreds (16 of them, wrapping), the fine knob kHz inside the
// hundred.
std::int32_t stepAdfFrequency(std::int32_t standby, std::int32_t coarseStep, std::int32_t fineStep);

// A knob's step from its two counts: fine detents plus five per fast one.
std::int32_t knobStep(std::int32_t count1, std::int32_t count2);

}  // namespace axo
