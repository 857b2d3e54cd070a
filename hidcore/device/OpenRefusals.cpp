/*
 * Keeps one process-wide list under a mutex: notes append to it and a take empties it, so each
 * entry is handed out once.
 */
#include "hidcore/device/OpenRefusals.h"

#include <mutex>
#include <utility>

#include "hidcore/device/HidDevice.h"

namespace axo {

namespace {

struct Refusals {
    std::mutex mutex;
    std::vector<OpenRefusal> noted;
};

Refusals& refusals() {
    static Refusals instance;
    return instance;
}

}  // namespace

void noteOpenRefusal(const std::string& path, const std::string& reason) {
    Refusals& state = refusals();
    std::lock_guard lock(state.mutex);
    if (state.noted.size() < kOpenRefusalLimit) state.noted.push_back({upperCased(path), reason});
}

std::vector<OpenRefusal> takeOpenRefusals() {
    Refusals& state = refusals();
    std::lock_guard lock(state.mutex);
    // Leaves an empty list under the same lock, which makes room for later notes.
    return std::exchange(state.noted, {});
}

}  // namespace axo
