#pragma once
// What every export file of libVormel.so shares: the process's one library
// state and the guard that keeps exceptions from crossing into a C caller.

#include "hidlib/Vormel.h"
#include "hidlib/VormelLibrary.h"

namespace axo::exports {

// Created at load time (VormelExports.cpp), destroyed at unload.
VormelLibrary& library();

template <typename Call>
int guarded(Call call) noexcept {
    try {
        return call();
    } catch (...) {
        return VORMEL_FAILED;
    }
}

}  // namespace axo::exports
