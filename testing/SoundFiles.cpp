/*
 * Writes a sine tone to a sound file with libsndfile and measures what such a file holds. The
 * measuring works on one channel: readFirstChannel fetches the samples, and loudSpan returns a
 * half-open range that toneAmplitude accepts as its bounds. The functions share no state.
 */
#include "testing/SoundFiles.h"

#include <cmath>
#include <numbers>

namespace axo::testing {

bool writeTone(const std::filesystem::path& path, const Tone& tone) {
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<std::size_t>(tone.seconds * tone.sampleRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(tone.channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * tone.frequency * static_cast<double>(frame) / tone.sampleRate;
        for (int c = 0; c < tone.channels; ++c) {
            samples[frame * static_cast<std::size_t>(tone.channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(tone.amplitude * std::sin(phase));
        }
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return written == static_cast<sf_count_t>(frames);
}

std::optional<Samples> readFirstChannel(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return std::nullopt;
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    // The count really read bounds the loop below, so a short read gives fewer values, not
    // trailing zeros.
    const sf_count_t frames = sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    Samples samples;
    samples.sampleRate = info.samplerate;
    // Frames are interleaved: in a stereo file, frame 3 of the first channel is all[6].
    for (sf_count_t frame = 0; frame < frames; ++frame) samples.values.push_back(all[frame * info.channels]);
    return samples;
}

std::pair<std::size_t, std::size_t> loudSpan(const std::vector<float>& samples, float threshold) {
    // samples.size() is no valid index, so it marks that nothing loud was found yet.
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sample equal to the threshold counts as quiet. {0, 0.5, 0, -0.5, 0} with threshold 0.1
        // gives {1, 4}; the quiet sample between stays inside the span.
        if (std::fabs(samples[i]) <= threshold) continue;
        if (first == samples.size()) first = i;
        last = i + 1;
    }
    return first == samples.size() ? std::pair<std::size_t, std::size_t>{0, 0} : std::pair{first, last};
}

double toneAmplitude(const Samples& samples, std::size_t from, std::size_t to, double frequency) {
    if (to <= from || to > samples.values.size()) return 0;
    const double step = 2 * std::numbers::pi * frequency / samples.sampleRate;
    double real = 0, imaginary = 0;
    for (std::size_t i = from; i < to; ++i) {
        real += samples.values[i] * std::cos(step * static_cast<double>(i));
        imaginary += samples.values[i] * std::sin(step * static_cast<double>(i));
    }
    // A matching tone of amplitude A sums to about A * n / 2 over n samples, hence the factor 2 /
    // n: 0.5 over 100 samples sums to 25 and gives 0.5. hypot makes the result independent of the
    // tone's phase.
    return 2 * std::hypot(real, imaginary) / static_cast<double>(to - from);
}

}  // namespace axo::testing
