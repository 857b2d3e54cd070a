/*
 * Hands every caller the same output while anyone still holds it, under a lock so that two threads
 * cannot each open a device.
 */
#include "platform/sound/SoundOutput.h"

#include "platform/sound/OpenAlOutput.h"
#include "platform/sound/SilentOutput.h"

#include <mutex>

namespace axo::sound {

std::shared_ptr<SoundOutput> defaultOutput() {
    static std::mutex mutex;
    // Weak, so that the last holder closes the output; the next call then makes a new one.
    static std::weak_ptr<SoundOutput> current;
    std::lock_guard lock(mutex);
    if (std::shared_ptr<SoundOutput> output = current.lock()) return output;
    std::shared_ptr<SoundOutput> output;
    auto openAl = std::make_shared<OpenAlOutput>();
    if (openAl->isOpen()) {
        output = std::move(openAl);
    } else {
        output = std::make_shared<SilentOutput>(SilentOutput::Mode::RealTime);
    }
    current = output;
    return output;
}

}  // namespace axo::sound
