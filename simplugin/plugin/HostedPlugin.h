#pragma once
// What a plug-in of the family brings to the shared entry points and
// lifecycle (PluginLifecycle): its names, its configuration tables, its
// start and stop, its menus, its message handling and its flight-loop pass.

#include <cstdint>

namespace axo {

class ConfigurationFile;
struct ConfigurationTables;

struct PluginIdentity {
    const char* name;                   // "AXO"
    const char* signature;              // e.g. "AXO.Skelvin"
    const char* standAsideSignature;    // e.g. "AXO.Skelvin (MULTIPLE)"
    // Searched in order, up to the first found that is not this module
    // itself; null entries unused.
    const char* siblingSignatures[3];
    const char* descriptionTitle;       // e.g. "AXO Skelvin"
    const char* multipleWarning;        // spoken while standing aside; begins its log line
    const char* logFile;                // e.g. "C:\\AXO\\SkelvinDebug.txt"
    // The files whose version the description shows (under the simulator's
    // folder), the first that has one; none given or none there: the
    // module's own file.
    const char* descriptionVersionFiles[2] = {};
    // A failed start keeps the module loaded with its menus, without
    // hardware and without a flight loop (else the module refuses to load).
    bool failedStartStaysLoaded = false;
};

class HostedPlugin {
public:
    virtual ~HostedPlugin() = default;

    virtual const PluginIdentity& identity() const = 0;
    virtual const ConfigurationTables& configurationTables() const = 0;
    // The simulator's versions, the simulator's already normalised.
    virtual void setVersions(int32_t simulator, int32_t xplm, int32_t hostId) = 0;
    // Starts the hardware link; true when it runs. Configuration may be null.
    virtual bool start(ConfigurationFile* configuration) = 0;
    // After a successful start: builds the menus and restores the saved
    // choices (configuration may be null).
    virtual void buildMenus(ConfigurationFile* configuration) = 0;
    // Takes the hardware link down; called in every mode.
    virtual void stop(ConfigurationFile* configuration) = 0;
    // Writes the choices back before the configuration is saved.
    virtual void storeChoices(ConfigurationFile& configuration) = 0;
    // Aircraft (with the user aircraft's path), airport and scenery
    // messages, while the hardware link runs; path null but for 102.
    virtual void receiveMessage(int message, const char* aircraftPath) = 0;
    // One flight-loop pass while the hardware link runs.
    virtual void runPass(int wholeSeconds) = 0;
};

}  // namespace axo
