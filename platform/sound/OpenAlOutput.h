#pragma once
// Sound output through OpenAL Soft, which mixes every stream played at once
// and reaches PipeWire, PulseAudio or ALSA, whichever the desktop has (or,
// configured so, its file-writing driver). Files are decoded by libsndfile.
// One device and context per object; each play runs on the calling thread
// with that context as the thread's own.

#include "platform/sound/SoundOutput.h"

#include <memory>

namespace axo::sound {

class OpenAlOutput : public SoundOutput {
public:
    // Opens the default device; isOpen() tells whether that worked.
    OpenAlOutput();
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool isOpen() const;
    bool play(const std::filesystem::path& path, const std::atomic<bool>& abort) override;

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace axo::sound
