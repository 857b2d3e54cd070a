#include "platform/sound/SoundFileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace axo::sound {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Frames of more than two channels become one channel, their mean.
std::vector<int16_t> mixDown(const std::vector<int16_t>& samples, int channels) {
    std::vector<int16_t> mixed(samples.size() / static_cast<size_t>(channels));
    for (size_t frame = 0; frame < mixed.size(); ++frame) {
        int64_t sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[frame * static_cast<size_t>(channels) + c];
        mixed[frame] = static_cast<int16_t>(sum / channels);
    }
    return mixed;
}

using SoundFile = std::unique_ptr<SNDFILE, SndfileCloser>;

// The file opened, with a header within the bounds the decoder takes.
SoundFile openSoundFile(const std::filesystem::path& path, SF_INFO& info) {
    info = SF_INFO{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) return nullptr;
    if (info.frames > kMaxDecodedSamples / info.channels) return nullptr;
    return file;
}

int16_t toSample(float value) {
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::optional<std::chrono::microseconds> soundFileLength(const std::filesystem::path& path) {
    SF_INFO info;
    if (!openSoundFile(path, info)) return std::nullopt;
    return std::chrono::microseconds(info.frames * 1000000 / info.samplerate);
}

std::optional<DecodedSound> decodeSoundFile(const std::filesystem::path& path) {
    SF_INFO info;
    const SoundFile file = openSoundFile(path, info);
    if (!file) return std::nullopt;
    // Read as floats of full scale 1 whatever the file holds, so that float
    // files keep their level rather than being truncated or normalised.
    std::vector<float> values(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(file.get(), values.data(), info.frames);
    if (frames <= 0) return std::nullopt;
    std::vector<int16_t> samples(static_cast<size_t>(frames * info.channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = toSample(values[i]);
    DecodedSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels <= 2 ? info.channels : 1;
    sound.samples = info.channels <= 2 ? std::move(samples) : mixDown(samples, info.channels);
    return sound;
}

}  // namespace axo::sound
