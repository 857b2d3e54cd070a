#pragma once
// The five entry points and the flight-loop callback of a plug-in of the
// family, over its HostedPlugin: the log, the versions, the module's path
// and description, the sibling check (another plug-in of the family loaded:
// the start stands aside as "... (MULTIPLE)", says so in the log and keeps
// a flight loop that speaks a warning), the configuration owned for the plug-in's life, the flight loop's
// schedule around the simulator's messages.
//
// A module holds one lifecycle; its exported entry points forward to it.
// Main thread only.

#include "hidcore/config/ConfigurationFile.h"
#include "simplugin/plugin/HostedPlugin.h"

#include <memory>
#include <string>

namespace axo {

class PluginLifecycle {
public:
    explicit PluginLifecycle(HostedPlugin& plugin);
    ~PluginLifecycle();
    PluginLifecycle(const PluginLifecycle&) = delete;
    PluginLifecycle& operator=(const PluginLifecycle&) = delete;

    int start(char* name, char* signature, char* description);
    void stop();
    int enable() { return 1; }
    void disable() {}
    void receiveMessage(int from, int message, void* parameter);

    // The callback registered with the simulator; `reference` is the lifecycle.
    static float flightLoopCallback(float sinceLastCall, float sinceLastLoop, int counter, void* reference);
    float flightLoop(float sinceLastCall);

    bool hardwareRunning() const { return hardwareRunning_; }
    bool standingAside() const { return siblingPluginId_ != -1; }
    const std::string& descriptionText() const { return description_; }
    ConfigurationFile* configuration() const { return pluginConfiguration_.get(); }

    static constexpr float kPassInterval = 0.1f;
    static constexpr int kWarningEvery = 100;

private:
    bool findModule(std::string& path);
    std::string buildDescription(const std::string& modulePath) const;
    void findSibling();
    void createConfiguration();
    void releaseConfiguration();
    // Closes the log when this start opened it (ends its thread).
    void closeLog();

    HostedPlugin& plugin_;
    std::unique_ptr<ConfigurationFile> pluginConfiguration_;
    bool hardwareRunning_ = false;
    bool loopRegistered_ = false;
    bool logOpened_ = false;
    int siblingPluginId_ = -1;
    const char* siblingSignature_ = nullptr;  // the signature the sibling was found by
    int warningCounter_ = kWarningEvery;
    float elapsedTotal_ = 0.0f;
    std::string description_;
};

}  // namespace axo
