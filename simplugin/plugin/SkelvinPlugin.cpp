/*
 * Connects the hosted lifecycle calls to the start, stop, message and menu routines, which all
 * work on the one globals member. The constructor fills the two hooks that globals leaves idle or
 * empty, so passes and the menu's airport handling reach this plug-in.
 */
#include "simplugin/plugin/SkelvinPlugin.h"

#include "hidcore/config/ConfigurationFileTables.h"
#include "simplugin/loop/pass/SkelvinFlightPass.h"
#include "simplugin/menus/MenuChoices.h"
#include "simplugin/plugin/SkelvinStart.h"
#include "simplugin/plugin/SkelvinStop.h"
#include "xplm/Plugins.h"

namespace axo {

SkelvinPlugin::SkelvinPlugin() {
    globals.flightLoop = std::make_unique<SkelvinFlightPass>(globals);
    // The standard menu thus takes the same path as a simulator message, with a null aircraft
    // path. The lambda keeps this object's address.
    globals.airportLoaded = [this] { SkelvinReceiveMessage(globals, XPLM_MSG_AIRPORT_LOADED, nullptr); };
}

const ConfigurationTables& SkelvinPlugin::configurationTables() const { return kPluginConfiguration; }

void SkelvinPlugin::setVersions(int32_t simulator, int32_t xplm, int32_t hostId) {
    globals.versions = {simulator, xplm, hostId};
}

// Only a result of exactly 1 counts as started.
bool SkelvinPlugin::start(ConfigurationFile* configuration) { return SkelvinStart(globals, configuration) == 1; }

void SkelvinPlugin::buildMenus(ConfigurationFile* configuration) {
    globals.menus.build();
    // Choices are restored onto menus already built; with a null configuration they stay as built.
    if (configuration) restoreMenuChoices(globals.menus, *configuration);
}

void SkelvinPlugin::stop(ConfigurationFile* configuration) { SkelvinStop(globals, configuration); }

void SkelvinPlugin::storeChoices(ConfigurationFile& configuration) { storeMenuChoices(globals.menus, configuration); }

void SkelvinPlugin::receiveMessage(int message, const char* aircraftPath) {
    SkelvinReceiveMessage(globals, message, aircraftPath);
}

void SkelvinPlugin::runPass(int wholeSeconds) { globals.loop().runPass(wholeSeconds); }

}  // namespace axo
