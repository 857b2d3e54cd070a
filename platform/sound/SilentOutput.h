#pragma once
// An output that plays nothing. Recording (for tests of the players): every
// request is kept (path, start and end) and returns at once, unless the test
// holds the plays that start, to see a player while it plays. Real time (for
// machines without a sound device): keeps nothing, and a play lasts as long
// as the file would sound, so that a looping player does not spin.

#include "platform/sound/SoundOutput.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace axo::sound {

struct PlayRequest {
    std::filesystem::path path;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point end;
    bool finished = false;
};

class SilentOutput : public SoundOutput {
public:
    enum class Mode { Recording, RealTime };

    explicit SilentOutput(Mode mode = Mode::Recording) : mode_(mode) {}

    // Recording: records the request; returns true at once unless held.
    // Real time: waits the file's length (or until aborted); false for a
    // file that does not decode.
    bool play(const std::filesystem::path& path, const std::atomic<bool>& abort) override;

    std::vector<PlayRequest> requests() const;
    std::size_t started() const;

    // Plays wait from now on until release() (or their abort flag).
    void hold();
    void release();

private:
    bool waitLength(const std::filesystem::path& path, const std::atomic<bool>& abort);

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<PlayRequest> requests_;
    bool held_ = false;
};

}  // namespace axo::sound
