/*
 * Holds the one backend that the process shares and chooses it when it is first asked for. Callers
 * get it through sharedBackend() or backend(), which create it from AXO_HID if none is set;
 * installBackend() replaces it. The backend and the reason for a refusal sit behind one mutex, so
 * they change together.
 */
#include "platform/hid/HidBackend.h"

#include "platform/hid/EmulatedBackend.h"
#include "platform/hid/HidrawBackend.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

namespace axo::hid {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Backend> backend;
    std::string refusal;  // why AXO_HID was refused, when it was
};

// A function-local static is built on first use, and by one thread only, so callers do not depend
// on the order of static initialisation.
Installed& installed() {
    static Installed instance;
    return instance;
}

// A backend of no devices, for an AXO_HID value that names none: a typing
// mistake must not quietly mean real devices.
class RefusedBackend final : public Backend {
public:
    explicit RefusedBackend(std::string refusal) : refusal_(std::move(refusal)) {}
    std::vector<DeviceInfo> enumerate() override { return {}; }
    // gone stays false, so the caller sees a refusal with its reason and not an unplugged device.
    OpenResult open(const std::string&) override { return {nullptr, refusal_}; }
    std::unique_ptr<HotplugSource> hotplug() override { return nullptr; }

private:
    std::string refusal_;
};

std::shared_ptr<Backend> chosenByEnvironment(std::string& refusal) {
    refusal.clear();
    const char* choice = std::getenv("AXO_HID");
    // getenv gives null for an unset variable, from which a string_view must not be built; unset
    // and empty thus take the same path.
    const std::string_view value = choice ? choice : "";
    if (value == "emulated") return std::make_shared<EmulatedBackend>();
    if (value.empty() || value == "hidraw") return std::make_shared<HidrawBackend>();
    refusal = "AXO_HID is \"" + std::string(value) +
              "\", which names no HID backend: use \"hidraw\" (real devices, the default) or \"emulated\" "
              "(the demo cockpit); no devices are used";
    return std::make_shared<RefusedBackend>(refusal);
}

}  // namespace

std::shared_ptr<Backend> sharedBackend() {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    // Tested and set under the lock, so two threads that come first at the same time still share
    // one backend.
    if (!state.backend) state.backend = chosenByEnvironment(state.refusal);
    return state.backend;
}

std::string backendRefusal() {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    return state.refusal;
}

// The temporary shared_ptr ends with this statement; the reference lives on through the copy kept
// in installed().
Backend& backend() { return *sharedBackend(); }

void installBackend(std::shared_ptr<Backend> backend) {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    // A null pointer makes the next sharedBackend() read AXO_HID again.
    state.backend = std::move(backend);
    state.refusal.clear();
}

}  // namespace axo::hid
