#pragma once
// Sound files for tests: tones written with libsndfile, and the samples of
// a written file read back with a measure of how strongly a tone sounds.

#include <sndfile.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace axo::testing {

struct Tone {
    double frequency = 440.0;
    double seconds = 0.3;
    int sampleRate = 44100;
    int channels = 1;
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    double amplitude = 0.5;
};

bool writeTone(const std::filesystem::path& path, const Tone& tone);

struct Samples {
    std::vector<float> values;  // the first channel, full scale 1
    int sampleRate = 0;
};

std::optional<Samples> readFirstChannel(const std::filesystem::path& path);

// First and one past the last sample louder than `threshold`; {0, 0} when none is.
std::pair<std::size_t, std::size_t> loudSpan(const std::vector<float>& samples, float threshold);

// The amplitude of `frequency` in samples [from, to) (Goertzel), on the
// samples' own scale: a pure tone of amplitude A gives about A.
double toneAmplitude(const Samples& samples, std::size_t from, std::size_t to, double frequency);

}  // namespace axo::testing
