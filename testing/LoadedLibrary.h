#pragma once
// A loaded copy of a built shared library, loaded as a program that uses it
// would load it. A copy of libVormel maps its mailbox block at load: the
// block of the prefix given here (AXO_MAILBOX_PREFIX while it loads).
// Users link the dl library.

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace axo::testing {

class LoadedLibrary {
public:
    LoadedLibrary(const char* file, const std::string& mailboxPrefix) {
        ::setenv("AXO_MAILBOX_PREFIX", mailboxPrefix.c_str(), 1);
        handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
        ::unsetenv("AXO_MAILBOX_PREFIX");
    }
    ~LoadedLibrary() { unload(); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The exported function `name` of type Function (for example
    // decltype(GetDeviceCount)); null when the library has none.
    template <typename Function>
    Function* function(const char* name) {
        return reinterpret_cast<Function*>(::dlsym(handle_, name));
    }
    void unload() {
        if (handle_) ::dlclose(handle_);
        handle_ = nullptr;
    }

private:
    void* handle_ = nullptr;
};

}  // namespace axo::testing
