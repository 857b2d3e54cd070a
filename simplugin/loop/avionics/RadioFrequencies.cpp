/*
 * Retunes a frequency by splitting it into a coarse and a fine part, moving each with its own wrap
 * and joining them again, so the fine part never carries into the coarse one. COM and NAV share
 * one stepper and differ in band and spacing flag, while ADF splits into hundreds and kHz. Knob
 * counts are first joined into one bounded step, and the steppers add it in 64 bits before
 * wrapping.
 */
#include "simplugin/loop/avionics/RadioFrequencies.h"

#include <limits>

namespace axo {

namespace {

constexpr std::int32_t kChannels25kHz = 40;  // per MHz
constexpr std::int32_t kChannels50kHz = 20;

struct Band {
    std::int32_t lowMhz;
    std::int32_t highMhz;
};
constexpr Band kComBand{118, 136};
constexpr Band kNavBand{108, 117};

// Non-negative remainder; the knob counts of a device are not bounded.
std::int32_t wrap(std::int64_t value, std::int32_t modulus) {
    // In C++ the remainder takes the sign of the dividend: -1 % 40 is -1, which becomes 39 here.
    const std::int64_t r = value % modulus;
    return static_cast<std::int32_t>(r < 0 ? r + modulus : r);
}

// The 25-kHz channel of the last two digits; a last digit between two
// channels goes to the next one up.
std::int32_t channelOf25kHz(std::int32_t rest) {
    // 97 gives 4 * 9 + 3 = 39; 98 gives 40, which the caller wraps to channel 0.
    constexpr std::int32_t kUnitsChannel[10] = {0, 1, 1, 2, 2, 2, 3, 3, 4, 4};
    return 4 * (rest / 10) + kUnitsChannel[rest % 10];
}

std::int32_t digitsOf25kHz(std::int32_t channel) {
    // Expects a channel of 0-39, already wrapped: 39 gives 90 + 7 = 97.
    constexpr std::int32_t kChannelUnits[4] = {0, 2, 5, 7};
    return 10 * (channel / 4) + kChannelUnits[channel % 4];
}

std::int32_t stepFrequency(std::int32_t frequency, std::int32_t mhzStep, std::int32_t channelStep, bool is50kHz,
                           Band band) {
    const std::int32_t mhz = frequency / 100;
    // The wrap keeps this in 0-99 even for a negative frequency, so the channel table is never
    // indexed below 0.
    const std::int32_t rest = wrap(frequency - 100 * mhz, 100);
    const std::int32_t bandWidth = band.highMhz - band.lowMhz + 1;
    // Counting from the band's low end also pulls in a frequency outside it: COM 0 gives -118,
    // which wraps to 15 and so 133 MHz.
    const std::int32_t newMhz =
        band.lowMhz + wrap(static_cast<std::int64_t>(mhz) + mhzStep - band.lowMhz, bandWidth);
    if (is50kHz) {
        const std::int32_t channel = wrap(static_cast<std::int64_t>(rest / 5) + channelStep, kChannels50kHz);
        return newMhz * 100 + channel * 5;
    }
    const std::int32_t channel = wrap(static_cast<std::int64_t>(channelOf25kHz(rest)) + channelStep, kChannels25kHz);
    return newMhz * 100 + digitsOf25kHz(channel);
}

}  // namespace

std::int32_t stepComFrequency(std::int32_t frequency, std::int32_t mhzStep, std::int32_t channelStep,
                              const RadioSpacing& spacing) {
    return stepFrequency(frequency, mhzStep, channelStep, spacing.comIs50kHz != 0, kComBand);
}

std::int32_t stepNavFrequency(std::int32_t frequency, std::int32_t mhzStep, std::int32_t channelStep,
                              const RadioSpacing& spacing) {
    return stepFrequency(frequency, mhzStep, channelStep, spacing.navIs50kHz != 0, kNavBand);
}

std::int32_t stepAdfFrequency(std::int32_t standby, std::int32_t coarseStep, std::int32_t fineStep) {
    // The 2 makes 200 kHz hundred 0: 1700 plus one coarse step gives 16, which wraps to 0 and so
    // 200.
    const std::int32_t hundreds = wrap(static_cast<std::int64_t>(standby / 100) + coarseStep - 2, 16);
    const std::int32_t rest = wrap(static_cast<std::int64_t>(standby % 100) + fineStep, 100);
    return 100 * hundreds + 200 + rest;
}

std::int32_t knobStep(std::int32_t count1, std::int32_t count2) {
    // Summed in 64 bits, since five times a large count does not fit in 32.
    const std::int64_t step = static_cast<std::int64_t>(count1) + 5 * static_cast<std::int64_t>(count2);
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 8;
    return static_cast<std::int32_t>(step < -kLimit ? -kLimit : step > kLimit ? kLimit : step);
}

}  // namespace axo
