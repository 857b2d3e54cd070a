#pragma once
// What the plug-in's sound players ask of the machine: play one sound file
// to its end, synchronously on the calling thread (a player's own thread),
// stoppable through an abort flag. Several threads may play at once; the
// output mixes them.

#include <atomic>
#include <filesystem>
#include <memory>

namespace axo::sound {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays the file at `path` until it has been heard to its end or `abort`
    // turns true. False when nothing could be played (a missing or
    // undecodable file, no output): nothing is heard then.
    virtual bool play(const std::filesystem::path& path, const std::atomic<bool>& abort) = 0;
};

// The machine's output: OpenAL Soft on the desktop's sound system when a
// device opens, otherwise the silent output. Shared by its holders and
// closed when the last one lets it go.
std::shared_ptr<SoundOutput> defaultOutput();

}  // namespace axo::sound
