/*
 * Loads a shared object, looks up its entry points and passes the host's calls on to them. Each
 * entry point is called inside a PluginContext::Scope with the module's id, so that what the
 * plug-in registers meanwhile is marked as its own. From a successful load on, the PluginModule
 * owns the handle and closes it in its destructor.
 */
#include "simhost/PluginModule.h"

#include "simhost/Simulator.h"

#include <dlfcn.h>

namespace simhost {

namespace {

template <class Function>
bool resolve(void* handle, const char* symbol, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (!function) error = std::string("missing entry point ") + symbol;
    return function != nullptr;
}

}  // namespace

std::unique_ptr<PluginModule> PluginModule::load(Simulator& simulator, const std::string& path,
                                                 std::string& error) {
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the module's symbols from serving objects loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return nullptr;
    }
    EntryPoints entry{};
    if (!resolve(handle, "XPluginStart", entry.start, error) || !resolve(handle, "XPluginStop", entry.stop, error) ||
        !resolve(handle, "XPluginEnable", entry.enable, error) ||
        !resolve(handle, "XPluginDisable", entry.disable, error) ||
        !resolve(handle, "XPluginReceiveMessage", entry.receiveMessage, error)) {
        // No PluginModule owns the handle yet, so it is closed here. The error names the first
        // entry point that was missing.
        dlclose(handle);
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<PluginModule>(new PluginModule(simulator, handle, entry));
}

// Registers with an empty signature, as the real one is known only after start().
PluginModule::PluginModule(Simulator& simulator, void* handle, const EntryPoints& entry)
    : simulator_(simulator), handle_(handle), entry_(entry), id_(simulator.addPlugin("")) {}

// The module's static objects are destroyed inside dlclose and may still
// call the simulator; they run as this plug-in.
PluginModule::~PluginModule() {
    {
        PluginContext::Scope scope(simulator_.context, id_);
        dlclose(handle_);
    }
    // Comes after dlclose, so that whatever the static destructors still register is dropped as
    // well.
    simulator_.removePlugin(id_);
}

int PluginModule::start() {
    char name[XPLM_PLUGIN_TEXT_SIZE] = {};
    char signature[XPLM_PLUGIN_TEXT_SIZE] = {};
    char description[XPLM_PLUGIN_TEXT_SIZE] = {};
    int result;
    {
        PluginContext::Scope scope(simulator_.context, id_);
        result = entry_.start(name, signature, description);
    }
    // A text that fills its whole buffer is cut before the last byte.
    name[XPLM_PLUGIN_TEXT_SIZE - 1] = signature[XPLM_PLUGIN_TEXT_SIZE - 1] =
        description[XPLM_PLUGIN_TEXT_SIZE - 1] = '\0';
    name_ = name;
    signature_ = signature;
    description_ = description;
    // Only 1 is success. After any other result the texts are kept for printing, but the simulator
    // does not learn the signature.
    if (result == 1) simulator_.setSignature(id_, signature_);
    return result;
}

void PluginModule::stop() {
    PluginContext::Scope scope(simulator_.context, id_);
    entry_.stop();
}

int PluginModule::enable() {
    PluginContext::Scope scope(simulator_.context, id_);
    return entry_.enable();
}

void PluginModule::disable() {
    PluginContext::Scope scope(simulator_.context, id_);
    entry_.disable();
}

void PluginModule::receiveMessage(int message, void* param) {
    PluginContext::Scope scope(simulator_.context, id_);
    entry_.receiveMessage(XPLM_SIMULATOR, message, param);
}

}  // namespace simhost
