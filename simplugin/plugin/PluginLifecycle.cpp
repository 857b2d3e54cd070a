#include "simplugin/plugin/PluginLifecycle.h"

#include "hidcore/base/AXODebug.h"
#include "hidcore/base/AXOMutex.h"
#include "hidlib/library/VersionInfo.h"
#include "platform/paths/Paths.h"
#include "platform/version/OwnFile.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/plugin/PluginLog.h"
#include "xplm/FlightLoop.h"
#include "xplm/Plugins.h"
#include "xplm/Utilities.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace axo {

namespace {

constexpr int kDebugLevel = 5;

// Any address inside this module finds the module's file.
void moduleAnchor() {}

void copyText(char* buffer, const std::string& text) {
    std::snprintf(buffer, XPLM_PLUGIN_TEXT_SIZE, "%s", text.c_str());
}

}  // namespace

PluginLifecycle::PluginLifecycle(HostedPlugin& plugin) : plugin_(plugin) {}

PluginLifecycle::~PluginLifecycle() = default;

int PluginLifecycle::start(char* name, char* signature, char* description) {
    const PluginIdentity& identity = plugin_.identity();
    if (!pluginLogOpen() && openPluginLog(identity.logFile)) {
        setDebugMessageCallback(writeDebugLog);
        logOpened_ = true;
    }
    setDebugLevel(kDebugLevel);

    int simulator = 0, xplm = 0, hostId = 0;
    XPLMGetVersions(&simulator, &xplm, &hostId);
    simulator = normalisedSimulatorVersion(simulator);
    plugin_.setVersions(simulator, xplm, hostId);
    debugMessage("Versions: X-Plane: %d, XPLM: %d, host_id: %d", simulator, xplm, hostId);

    std::string modulePath;
    if (!findModule(modulePath)) return 0;
    description_ = buildDescription(modulePath);
    debugMessage("%s", description_.c_str());
    debugMessage("%s", "");

    findSibling();
    copyText(name, identity.name);
    copyText(description, description_);
    if (standingAside()) {
        // The module stays loaded, leaves the hardware to its sibling and
        // keeps a flight loop only to warn the pilot; the log says why.
        copyText(signature, identity.standAsideSignature);
        debugMessage("%s %s (plug-in %d) is loaded: this one stands aside and leaves the hardware to it.",
                     identity.multipleWarning, siblingSignature_, siblingPluginId_);
        XPLMRegisterFlightLoopCallback(flightLoopCallback, 0.0f, this);
        loopRegistered_ = true;
        return 1;
    }
    copyText(signature, identity.signature);
    createConfiguration();
    hardwareRunning_ = plugin_.start(pluginConfiguration_.get());
    if (!hardwareRunning_ && identity.failedStartStaysLoaded) {
        plugin_.buildMenus(pluginConfiguration_.get());
        return 1;
    }
    if (!hardwareRunning_) {
        // The host unloads a refusing module: nothing of it may stay behind.
        releaseConfiguration();
        closeLog();
        return 0;
    }
    XPLMRegisterFlightLoopCallback(flightLoopCallback, 0.0f, this);
    loopRegistered_ = true;
    plugin_.buildMenus(pluginConfiguration_.get());
    return 1;
}

bool PluginLifecycle::findModule(std::string& path) {
    path = version::fileContaining(reinterpret_cast<const void*>(&moduleAnchor)).string();
    if (path.empty()) {
        debugMessage("GetModuleFileName failed, error = %d\n", errno);
        return false;
    }
    debugMessage("%s", path.c_str());
    return true;
}

std::string PluginLifecycle::buildDescription(const std::string& modulePath) const {
    char text[XPLM_PLUGIN_TEXT_SIZE];
    VersionInfo info;
    const PluginIdentity& identity = plugin_.identity();
    const char* title = identity.descriptionTitle;
    bool found = false;
    for (const char* file : identity.descriptionVersionFiles) {
        if (found || !file) continue;
        found = info.readFile(paths::existingCase(paths::nativePath(file))) == 0 && info.versionText();
    }
    // A module installed without those files (Plovane in its own folder,
    // the universal plug-in removed) still tells its own version.
    if (!found) found = info.readFile(modulePath) == 0 && info.versionText();
    if (found) {
        std::snprintf(text, sizeof text, "%s Version %s (%s at %s)", title, info.versionText(), __DATE__, __TIME__);
    } else {
        std::snprintf(text, sizeof text, "%s (%s at %s)", title, __DATE__, __TIME__);
    }
    return text;
}

// A sibling is another plug-in: the signature this module registered at an
// earlier start of the same load is its own.
void PluginLifecycle::findSibling() {
    siblingPluginId_ = XPLM_NO_PLUGIN;
    siblingSignature_ = nullptr;
    const XPLMPluginId self = XPLMGetMyID();
    for (const char* sibling : plugin_.identity().siblingSignatures) {
        if (!sibling) continue;
        const XPLMPluginId found = XPLMFindPluginBySignature(sibling);
        if (found == XPLM_NO_PLUGIN || found == self) continue;
        siblingPluginId_ = found;
        siblingSignature_ = sibling;
        return;
    }
}

void PluginLifecycle::createConfiguration() {
    auto configuration = std::unique_ptr<ConfigurationFile>(new (std::nothrow)
                                                                ConfigurationFile(plugin_.configurationTables()));
    if (configuration && configuration->load() == 0) pluginConfiguration_ = std::move(configuration);
}

void PluginLifecycle::releaseConfiguration() { pluginConfiguration_.reset(); }

void PluginLifecycle::stop() {
    debugMessage("Enter XPluginStop()\n");
    if (loopRegistered_) XPLMUnregisterFlightLoopCallback(flightLoopCallback, this);
    loopRegistered_ = false;
    plugin_.stop(pluginConfiguration_.get());
    if (pluginConfiguration_) {
        plugin_.storeChoices(*pluginConfiguration_);
        pluginConfiguration_->save();
        releaseConfiguration();
    }
    hardwareRunning_ = false;
    debugMessage("Exit XPluginStop()");
    // No thread or file of the module outlives its stop; a new start opens them again.
    closeLog();
}

void PluginLifecycle::closeLog() {
    if (logOpened_) closePluginLog();
    logOpened_ = false;
}

void PluginLifecycle::receiveMessage(int /*from*/, int message, void* /*parameter*/) {
    if (message != XPLM_MSG_PLANE_LOADED && message != XPLM_MSG_AIRPORT_LOADED &&
        message != XPLM_MSG_SCENERY_LOADED) {
        return;
    }
    std::string path;
    if (message == XPLM_MSG_PLANE_LOADED) {
        char fileName[XPLM_AIRCRAFT_FILE_NAME_SIZE] = {};
        char pathBuffer[XPLM_AIRCRAFT_PATH_SIZE] = {};
        XPLMGetNthAircraftModel(0, fileName, pathBuffer);
        fileName[sizeof fileName - 1] = '\0';
        pathBuffer[sizeof pathBuffer - 1] = '\0';
        path = pathBuffer;
        debugMessage("Cur Aircraft Path: \"%s\"", pathBuffer);
        debugMessage("Cur Aircraft Filename: \"%s\"", fileName);
    }
    // Only a registered callback has an interval to set (after a start that
    // failed but stayed loaded there is none).
    if (loopRegistered_) XPLMSetFlightLoopCallbackInterval(flightLoopCallback, 0.0f, 1, this);
    if (hardwareRunning_) plugin_.receiveMessage(message, message == XPLM_MSG_PLANE_LOADED ? path.c_str() : nullptr);
    if (loopRegistered_) XPLMSetFlightLoopCallbackInterval(flightLoopCallback, -1.0f, 1, this);
}

float PluginLifecycle::flightLoopCallback(float sinceLastCall, float, int, void* reference) {
    return static_cast<PluginLifecycle*>(reference)->flightLoop(sinceLastCall);
}

float PluginLifecycle::flightLoop(float sinceLastCall) {
    // The simulator's frame waits for this call: no lock a device thread
    // holds is waited for in it.
    const NoWaitScope noWait;
    elapsedTotal_ += sinceLastCall;
    if (standingAside()) {
        if (warningCounter_ == kWarningEvery) {
            warningCounter_ = 0;
            XPLMSpeakString(plugin_.identity().multipleWarning);
        } else {
            ++warningCounter_;
        }
    }
    if (hardwareRunning_) plugin_.runPass(static_cast<int>(elapsedTotal_));
    return kPassInterval;
}

}  // namespace axo
