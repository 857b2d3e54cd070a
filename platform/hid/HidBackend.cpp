#include "platform/hid/HidBackend.h"

#include "platform/hid/EmulatedBackend.h"
#include "platform/hid/HidrawBackend.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace axo::hid {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Backend> backend;
};

Installed& installed() {
    static Installed instance;
    return instance;
}

std::shared_ptr<Backend> chosenByEnvironment() {
    const char* choice = std::getenv("AXO_HID");
    if (choice && std::string_view(choice) == "emulated") return std::make_shared<EmulatedBackend>();
    return std::make_shared<HidrawBackend>();
}

}  // namespace

std::shared_ptr<Backend> sharedBackend() {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    if (!state.backend) state.backend = chosenByEnvironment();
    return state.backend;
}

Backend& backend() { return *sharedBackend(); }

void installBackend(std::shared_ptr<Backend> backend) {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    state.backend = std::move(backend);
}

}  // namespace axo::hid
