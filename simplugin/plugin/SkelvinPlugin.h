#pragma once
// The universal plug-in Skelvin as the shared lifecycle hosts it: its
// names, its configuration tables and its routines over its global objects.

#include "simplugin/plugin/HostedPlugin.h"
#include "simplugin/plugin/SkelvinGlobals.h"

namespace axo {

inline constexpr PluginIdentity kSkelvinIdentity = {
    "AXO",
    "AXO.Skelvin",
    "AXO.Skelvin (MULTIPLE)",
    {"AXO.b200", "AXO.Skelvin"},
    "AXO Skelvin",
    "WARNING: Multiple AXO plug ins present!",
    "C:\\AXO\\SkelvinDebug.txt",
};

class SkelvinPlugin : public HostedPlugin {
public:
    SkelvinPlugin();

    const PluginIdentity& identity() const override { return kSkelvinIdentity; }
    const ConfigurationTables& configurationTables() const override;
    void setVersions(int32_t simulator, int32_t xplm, int32_t hostId) override;
    bool start(ConfigurationFile* configuration) override;
    void buildMenus(ConfigurationFile* configuration) override;
    void stop(ConfigurationFile* configuration) override;
    void storeChoices(ConfigurationFile& configuration) override;
    void receiveMessage(int message, const char* aircraftPath) override;
    // The flight-loop pass; the flight loop plugged into the globals runs it.
    void runPass(int wholeSeconds) override;

    SkelvinGlobals globals;
};

}  // namespace axo
