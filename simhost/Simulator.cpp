/*
 * Ties the stores for datarefs, commands, flight loops and menus into one object and keeps the
 * list of plug-ins by id. A frame first continues the held commands, then runs the flight loops.
 * Removing a plug-in and resetting both fan out to the same four stores, so a store added to the
 * class needs a line in each.
 */
#include "simhost/Simulator.h"

#include "xplm/Plugins.h"

#include <algorithm>

namespace simhost {

namespace {
constexpr int kDefaultSimulatorVersion = 12000;
constexpr int kDefaultApiVersion = 400;
constexpr int kDefaultHostId = 1;
}  // namespace

Simulator::Simulator()
    : simulatorVersion(kDefaultSimulatorVersion), apiVersion(kDefaultApiVersion), hostId(kDefaultHostId) {}

void Simulator::runFrame(float seconds) {
    commands.continueHeld();
    flightLoops.runFrame(seconds);
}

void Simulator::runFrames(int count, float seconds) {
    // stopRequested is asked before each frame, so a stop already pending runs none.
    for (int i = 0; i < count && !(stopRequested && stopRequested()); ++i) runFrame(seconds);
}

int Simulator::addPlugin(const std::string& signature) {
    plugins_.push_back({nextPluginId_, signature});
    // Ids start at 1 and are not reused after a removal; only reset starts them again.
    return nextPluginId_++;
}

void Simulator::setSignature(int plugin, const std::string& signature) {
    for (Plugin& p : plugins_) {
        if (p.id == plugin) p.signature = signature;
    }
}

int Simulator::findPlugin(const std::string& signature) const {
    // An empty signature matches nothing, so a plug-in added with "" stays unfindable until
    // setSignature names it.
    auto it = std::find_if(plugins_.begin(), plugins_.end(),
                           [&](const Plugin& p) { return !p.signature.empty() && p.signature == signature; });
    return it == plugins_.end() ? XPLM_NO_PLUGIN : it->id;
}

void Simulator::removePlugin(int plugin) {
    std::erase_if(plugins_, [plugin](const Plugin& p) { return p.id == plugin; });
    datarefs.forgetPlugin(plugin);
    commands.forgetPlugin(plugin);
    flightLoops.forgetPlugin(plugin);
    menus.forgetPlugin(plugin);
}

void Simulator::reset() {
    datarefs.clear();
    commands.clear();
    flightLoops.clear();
    flightLoops.onCall = nullptr;
    menus.clear();
    spoken.clear();
    lookups.clear();
    simulatorVersion = kDefaultSimulatorVersion;
    apiVersion = kDefaultApiVersion;
    hostId = kDefaultHostId;
    aircraftFileName.clear();
    aircraftPath.clear();
    plugins_.clear();
    nextPluginId_ = 1;
}

Simulator& simulator() {
    static Simulator* const instance = new Simulator;  // never destroyed: see the header
    return *instance;
}

}  // namespace simhost
