/*
 * Answers play requests without making a sound. When recording, play appends an entry, waits while
 * held_ is set and then marks the entry finished; in real time it only waits out the length given
 * by the file's header. mutex_ guards the entries and held_ and is given up during each wait, so
 * plays on several threads overlap and the other methods can run meanwhile.
 */
#include "platform/sound/SilentOutput.h"

#include "platform/sound/SoundFileDecoder.h"

namespace axo::sound {

namespace {
// A held play looks at its abort flag this often; the flag is not an event.
constexpr std::chrono::milliseconds kAbortPoll{5};
}

bool SilentOutput::waitLength(const std::filesystem::path& path, const std::atomic<bool>& abort) {
    const std::optional<std::chrono::microseconds> length = soundFileLength(path);
    if (!length) return false;
    const auto end = std::chrono::steady_clock::now() + *length;
    std::unique_lock lock(mutex_);
    while (!abort && std::chrono::steady_clock::now() < end) released_.wait_for(lock, kAbortPoll);
    return true;
}

bool SilentOutput::play(const std::filesystem::path& path, const std::atomic<bool>& abort) {
    if (mode_ == Mode::RealTime) return waitLength(path, abort);
    std::unique_lock lock(mutex_);
    // An index rather than a reference: other plays may append during the wait, and growth can
    // move the entries.
    const std::size_t index = requests_.size();
    requests_.push_back({path, std::chrono::steady_clock::now(), {}, false});
    while (held_ && !abort) released_.wait_for(lock, kAbortPoll);
    requests_[index].end = std::chrono::steady_clock::now();
    requests_[index].finished = true;
    return true;
}

std::vector<PlayRequest> SilentOutput::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t SilentOutput::started() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void SilentOutput::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void SilentOutput::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

}  // namespace axo::sound
