/*
 * Passes notes between threads through one mutex-guarded list, which fills up to its limit and is
 * emptied by each take.
 */
#include "hidcore/config/KeptAsideFiles.h"

#include <mutex>
#include <utility>

namespace axo {

namespace {

struct Notes {
    std::mutex mutex;
    std::vector<std::string> kept;
};

Notes& notes() {
    static Notes instance;
    return instance;
}

}  // namespace

void noteKeptAsideFile(std::string text) {
    Notes& state = notes();
    std::lock_guard lock(state.mutex);
    if (state.kept.size() < kKeptAsideLimit) state.kept.push_back(std::move(text));
}

std::vector<std::string> takeKeptAsideFiles() {
    Notes& state = notes();
    std::lock_guard lock(state.mutex);
    // Leaves an empty list behind, so the limit counts afresh.
    return std::exchange(state.kept, {});
}

}  // namespace axo
