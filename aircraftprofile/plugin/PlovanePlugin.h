#pragma once
// The aircraft plug-in Plovane as the shared lifecycle hosts it: its names,
// sibling list and description file, its start and stop over its own
// objects, its menus and its message handling. Unlike the universal
// plug-in, a failed start leaves it loaded with its menus, without hardware
// and without a flight loop.

#include "aircraftprofile/loop/pass/PlovanePass.h"
#include "aircraftprofile/start/PlovaneState.h"
#include "simplugin/levers/EngineLevers.h"
#include "simplugin/levers/LeverAssignment.h"
#include "simplugin/menus/PluginMenus.h"
#include "simplugin/plugin/DeviceItemAdapters.h"
#include "simplugin/plugin/HostedPlugin.h"

#include <memory>

namespace axo::plovane {

inline constexpr PluginIdentity kPlovaneIdentity = {
    "AXO",
    "AXO.Baron",
    "AXO.Baron (MULTIPLE)",
    {"AXO.b200", "AXO.Skelvin", "AXO.SkelvinBaron"},
    "AXO Plovane",
    "WARNING: Multiple AXO plug ins present!",
    kPlovaneLogFile,
    // The universal plug-in's version is the product's: shown as it is,
    // from where this project installs it, else the Windows layout's place.
    {".\\resources\\plugins\\Skelvin\\lin_x64\\Skelvin.xpl", ".\\resources\\plugins\\Skelvin.xpl"},
    true,
};

class PlovanePlugin : public HostedPlugin {
public:
    PlovanePlugin();
    ~PlovanePlugin() override;

    const PluginIdentity& identity() const override { return kPlovaneIdentity; }
    const ConfigurationTables& configurationTables() const override;
    void setVersions(int32_t simulator, int32_t xplm, int32_t hostId) override;
    bool start(ConfigurationFile* configuration) override;
    void buildMenus(ConfigurationFile* configuration) override;
    void stop(ConfigurationFile* configuration) override;
    void storeChoices(ConfigurationFile& configuration) override;
    void receiveMessage(int message, const char* aircraftPath) override;
    // One pass of the flight loop (only after a successful start).
    void runPass(int wholeSeconds) override;

    // The message handling of a started plug-in (102 with the aircraft path).
    void SkelvinReceiveMessage(int message, const char* aircraftPath);

    PlovaneObjects& objects() { return *objects_; }
    PlovaneState& state() { return state_; }
    PluginMenus* menus() { return menus_.get(); }
    PlovanePass& pass() { return pass_; }

private:
    void planeLoaded(const char* aircraftPath);
    void moveSoundFolder(const std::string& folder);
    void probeSpacing();  // COM1, then NAV1
    void wirePass();
    void startEngineLevers(ConfigurationFile* configuration);

    std::unique_ptr<PlovaneObjects> objects_;
    PlovaneState state_;
    LeverAssignment levers_;
    std::unique_ptr<PluginMenus> menus_;
    // The throttle quadrant's levers, while the hardware runs.
    DeviceAnalogControls analogControls_;
    SimDataFloat throttleCopy_;  // Plovane publishes no throttle copy: unbound, writes do nothing
    std::unique_ptr<EngineLevers> engineLevers_;
    PlovanePass pass_;
};

}  // namespace axo::plovane
