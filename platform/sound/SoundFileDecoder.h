#pragma once
// Decodes a sound file (every WAV variant, through libsndfile) into 16-bit
// samples of one or two channels, as an output takes them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace axo::sound {

struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved frames
    int channels = 0;              // 1 or 2; more are mixed down to one
    int sampleRate = 0;
};

// Longer files are refused: the players' sounds are short alerts, and a
// file's header must not make the decoder take unbounded memory.
inline constexpr int64_t kMaxDecodedSamples = int64_t{16} * 1024 * 1024;

// Nothing for a missing, unreadable, empty or too long file.
std::optional<DecodedSound> decodeSoundFile(const std::filesystem::path& path);

// How long the file sounds, from its header; nothing as above.
std::optional<std::chrono::microseconds> soundFileLength(const std::filesystem::path& path);

}  // namespace axo::sound
