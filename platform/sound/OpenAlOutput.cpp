/*
 * Plays a sound file to its end through OpenAL on the calling thread. The constructor opens the
 * default device and one context, which all plays share. Each play decodes its file first, then
 * makes that context current for its own thread, builds a Voice around the samples, polls until
 * the sound stops or the abort flag is set, and undoes both again. Nothing is opened unless
 * contexts can be set per thread, since several threads may play at once.
 */
#include "platform/sound/OpenAlOutput.h"

#include "platform/sound/SoundFileDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <thread>

namespace axo::sound {

namespace {

// How often a playing thread looks at its source's state and abort flag.
constexpr std::chrono::milliseconds kStatePoll{5};

// One buffer and one source for one play, deleted with it.
class Voice {
public:
    explicit Voice(const DecodedSound& sound) {
        alGenBuffers(1, &buffer_);
        alGenSources(1, &source_);
        if (!buffer_ || !source_) return;
        const ALenum format = sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buffer_, format, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        // The error state covers the upload and the attachment above; after a failure playToEnd
        // returns false without starting the source.
        ready_ = alGetError() == AL_NO_ERROR;
    }
    ~Voice() {
        // A buffer still attached to a source cannot be deleted, so the source goes first.
        if (source_) {
            alSourceStop(source_);
            alDeleteSources(1, &source_);
        }
        if (buffer_) alDeleteBuffers(1, &buffer_);
    }
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    bool playToEnd(const std::atomic<bool>& abort) {
        if (!ready_) return false;
        if (abort) return true;  // asked to end before it began: nothing to hear
        alSourcePlay(source_);
        while (!abort) {
            // Preset to stopped, so that a query that fails and writes nothing ends the loop.
            ALint state = AL_STOPPED;
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING && state != AL_INITIAL) break;
            std::this_thread::sleep_for(kStatePoll);
        }
        return true;
    }

private:
    ALuint buffer_ = 0;
    ALuint source_ = 0;
    bool ready_ = false;
};

}  // namespace

struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
};

OpenAlOutput::OpenAlOutput() : device_(std::make_unique<Device>()) {
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) return;
    device_->setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    if (!device_->setThreadContext) return;
    device_->device = alcOpenDevice(nullptr);
    if (!device_->device) return;
    device_->context = alcCreateContext(device_->device, nullptr);
    // isOpen looks at the context alone, so a device without one is closed here and cleared to
    // keep the destructor from closing it twice.
    if (!device_->context) {
        alcCloseDevice(device_->device);
        device_->device = nullptr;
    }
}

OpenAlOutput::~OpenAlOutput() {
    // A device cannot be closed while it still has a context.
    if (device_->context) alcDestroyContext(device_->context);
    if (device_->device) alcCloseDevice(device_->device);
}

bool OpenAlOutput::isOpen() const { return device_->context != nullptr; }

bool OpenAlOutput::play(const std::filesystem::path& path, const std::atomic<bool>& abort) {
    if (!isOpen()) return false;
    const std::optional<DecodedSound> sound = decodeSoundFile(path);
    if (!sound) return false;
    if (!device_->setThreadContext(device_->context)) return false;
    bool played = false;
    {
        // The block ends the voice while the context is still current, because its deletes act on
        // the thread's current context.
        Voice voice(*sound);
        played = voice.playToEnd(abort);
    }
    device_->setThreadContext(nullptr);
    return played;
}

}  // namespace axo::sound
