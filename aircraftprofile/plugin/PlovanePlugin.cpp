#include "aircraftprofile/plugin/PlovanePlugin.h"

#include "aircraftprofile/electrical/BaronSystemsFile.h"
#include "aircraftprofile/start/PlovaneStart.h"
#include "aircraftprofile/start/PlovaneStop.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "hidlib/library/VersionInfo.h"
#include "platform/paths/Paths.h"
#include "simplugin/menus/MenuChoices.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/plugin/PluginLog.h"
#include "xplm/FlightLoop.h"
#include "xplm/Utilities.h"

#include <cstdio>
#include <cstring>

namespace axo::plovane {
namespace {

constexpr float kLoopInterval = 0.1f;
constexpr int kSiblingWarningEvery = 101;


void copyText(char* buffer, const std::string& text) {
    std::snprintf(buffer, XPLM_PLUGIN_TEXT_SIZE, "%s", text.c_str());
}

int32_t simulatorVersion() {
    int simulator = 0, api = 0, host = 0;
    XPLMGetVersions(&simulator, &api, &host);
    debugMessage("Versions: X-Plane: %d, XPLM: %d, host_id: %d", simulator, api, host);
    return normalisedSimulatorVersion(simulator);
}

bool anySibling() {
    for (const char* sibling : kSiblings)
        if (XPLMFindPluginBySignature(sibling) != XPLM_NO_PLUGIN) return true;
    return false;
}

}  // namespace

float PlovanePlugin::loopCallback(float sinceLastCall, float, int, void* plugin) {
    return static_cast<PlovanePlugin*>(plugin)->flightLoop(sinceLastCall);
}

std::string plovaneDescription(const char* version, const char* buildDate, const char* buildTime) {
    char text[XPLM_PLUGIN_TEXT_SIZE];
    if (version) {
        std::snprintf(text, sizeof text, "AXO Plovane Version %s (%s at %s)", version, buildDate, buildTime);
    } else {
        std::snprintf(text, sizeof text, "AXO Plovane (%s at %s)", buildDate, buildTime);
    }
    return text;
}

PlovanePlugin::PlovanePlugin() : objects_(std::make_unique<PlovaneObjects>()) {}
PlovanePlugin::~PlovanePlugin() = default;

PlovanePlugin& plovanePlugin() {
    static PlovanePlugin plugin;
    return plugin;
}

int PlovanePlugin::start(char* name, char* signature, char* description) {
    openPluginLog(kPlovaneLogFile);
    setDebugMessageCallback(writeDebugLog);
    setDebugLevel(5);
    state_.simulatorVersion = simulatorVersion();
    // The universal plug-in's version is shown, as the product's release.
    VersionInfo version;
    const bool hasVersion = version.readFile(paths::nativePath(kDescriptionVersionFile)) == 0;
    const std::string text = plovaneDescription(hasVersion ? version.versionText() : nullptr, __DATE__, __TIME__);
    debugMessage("%s", text.c_str());
    debugMessage("\n");
    copyText(description, text);
    copyText(name, "AXO");
    siblingFound_ = anySibling();
    if (siblingFound_) {
        copyText(signature, kSignatureMultiple);
        registerLoop();
        return 1;
    }
    copyText(signature, kSignature);
    config_ = std::make_unique<ConfigurationFile>(kPluginConfiguration);
    config_->load();
    started_ = SkelvinStart(config_.get(), *objects_, state_);
    if (started_) registerLoop();
    buildMenus();
    return 1;
}

void PlovanePlugin::registerLoop() {
    XPLMRegisterFlightLoopCallback(loopCallback, 0, this);
    loopRegistered_ = true;
}

void PlovanePlugin::buildMenus() {
    menus_ = std::make_unique<PluginMenus>(levers_, [this] { SkelvinReceiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr); });
    menus_->build();
    restoreMenuChoices(*menus_, *config_);
}

void PlovanePlugin::stop() {
    if (loopRegistered_) {
        XPLMUnregisterFlightLoopCallback(loopCallback, this);
        loopRegistered_ = false;
    }
    if (siblingFound_) return;
    SkelvinStop(config_.get(), state_);
    if (config_ && menus_) {
        storeMenuChoices(*menus_, *config_);
        config_->save();
    }
    menus_.reset();
    started_ = false;
}

float PlovanePlugin::flightLoop(float sinceLastCall) {
    runningTime_ += sinceLastCall;
    if (siblingFound_ && siblingWarningCount_++ % kSiblingWarningEvery == 0)
        XPLMSpeakString("WARNING: Multiple AXO plug ins present!");
    // The loop body is an empty pass until the flight loop is built.
    return kLoopInterval;
}

void PlovanePlugin::receiveMessage(XPLMPluginId, int message, void* param) {
    if (message < XPLM_MSG_PLANE_LOADED || message > XPLM_MSG_SCENERY_LOADED) {
        anyOtherMessage_ = 1;
        return;
    }
    char fileName[XPLM_AIRCRAFT_FILE_NAME_SIZE] = {};
    char path[XPLM_AIRCRAFT_PATH_SIZE] = {};
    const bool planeLoaded = message == XPLM_MSG_PLANE_LOADED && param == nullptr;
    if (planeLoaded) {
        XPLMGetNthAircraftModel(0, fileName, path);
        debugMessage("Cur Aircraft Path: \"%s\"", path);
        debugMessage("Cur Aircraft Filename: \"%s\"", fileName);
    }
    // The interval belongs to a registered callback only.
    if (loopRegistered_) XPLMSetFlightLoopCallbackInterval(loopCallback, 0, 1, this);
    if (started_) SkelvinReceiveMessage(message, planeLoaded ? path : nullptr);
    if (loopRegistered_) XPLMSetFlightLoopCallbackInterval(loopCallback, -1, 1, this);
}

void PlovanePlugin::SkelvinReceiveMessage(int message, const char* aircraftPath) {
    debugMessage("SkelvinReceiveMessage: %d\n", message);
    if (message != XPLM_MSG_PLANE_LOADED || !aircraftPath) return;
    planeLoaded(aircraftPath);
}

void PlovanePlugin::moveSoundFolder(const std::string& folder) {
    for (SoundPlayer& player : objects_->players) {
        if (!state_.aircraftFolder.empty()) player.removeSearchPath(state_.aircraftFolder.c_str());
        player.addSearchPath(folder.c_str());
    }
    state_.aircraftFolder = folder;
}

void PlovanePlugin::planeLoaded(const char* aircraftPath) {
    const std::string path = aircraftPath;
    if (path.size() > kMaxAircraftFolderPath) return;
    moveSoundFolder(aircraftFolder(path));
    state_.masterWarning = 0;
    state_.annunciatorWords = {};
    if (const auto systemsFile = systemsFilePath(path)) {
        debugMessage("Potential systems file path: \"%s\"", systemsFile->c_str());
        readBaronSystemsFile(objects_->network, *systemsFile, state_.lastSystemsFile);
    }
    BaronBindings& bindings = objects_->bindings;
    const bool hasHsi = bindings.intAt(baronRow("sim/aircraft/overflow/has_hsi")).getInt() != 0;
    if (hasHsi && !state_.hasHsi) {
        bindings.data(baronRow("sim/cockpit/gyros/dg_drift_vac_deg"))->setFloat(0);
        bindings.data(baronRow("sim/cockpit/gyros/dg_drift_vac2_deg"))->setFloat(0);
    }
    state_.hasHsi = hasHsi;
}

}  // namespace axo::plovane
