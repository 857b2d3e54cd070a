#pragma once
// What the export files of libVormel.so share: the process's one library
// state and the guard that keeps exceptions from a C caller.

#include "hidlib/Vormel.h"
#include "hidlib/library/VormelLibrary.h"

namespace axo::exports {

// The state of this process, made at load.
VormelLibrary& library();

// No exception crosses into a C caller.
template <typename Call>
int guarded(Call call) noexcept {
    try {
        return call();
    } catch (...) {
        return VORMEL_FAILED;
    }
}

// A forwardable export: the common shape over the request's descriptor.
template <typename Request, typename... Args>
int forwardable(int flag, Args... args) noexcept {
    return guarded([&] { return library().call<Request>(flag, args...); });
}

}  // namespace axo::exports
