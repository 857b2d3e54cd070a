#pragma once
// One plug-in module loaded into the test simulator: a shared object whose
// five entry points the host calls, and which resolves the plug-in API
// from the host process.

#include "xplm/Plugins.h"

#include <memory>
#include <string>

namespace simhost {

class Simulator;

class PluginModule {
public:
    // Loads the shared object at `path` and resolves its entry points; null
    // with `error` set when it cannot be loaded or lacks one of them.
    static std::unique_ptr<PluginModule> load(Simulator& simulator, const std::string& path,
                                              std::string& error);
    // Unloads the module, then drops whatever it left registered.
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    int id() const { return id_; }

    // XPluginStart; on success the plug-in becomes findable by the
    // signature it gave.
    int start();
    void stop();
    int enable();
    void disable();
    void receiveMessage(int message, void* param);

    // The texts XPluginStart filled in.
    const std::string& name() const { return name_; }
    const std::string& signature() const { return signature_; }
    const std::string& description() const { return description_; }

private:
    struct EntryPoints {
        decltype(&XPluginStart) start;
        decltype(&XPluginStop) stop;
        decltype(&XPluginEnable) enable;
        decltype(&XPluginDisable) disable;
        decltype(&XPluginReceiveMessage) receiveMessage;
    };
    PluginModule(Simulator& simulator, void* handle, const EntryPoints& entry);

    Simulator& simulator_;
    void* handle_;
    EntryPoints entry_;
    int id_;
    std::string name_;
    std::string signature_;
    std::string description_;
};

}  // namespace simhost
