#pragma once
// The test simulator: the state behind the plug-in API and the control a
// test has over it. There is one per process (the API is a set of free
// functions); it is never destroyed, so a plug-in can call it while its
// module unloads, even at process exit.

#include "simhost/CommandStore.h"
#include "simhost/DataRefStore.h"
#include "simhost/FlightLoops.h"
#include "simhost/MenuBar.h"
#include "simhost/PluginContext.h"

#include <functional>
#include <string>
#include <vector>

namespace simhost {

class Simulator {
public:
    Simulator();

    PluginContext context;
    DataRefStore datarefs{context};
    CommandStore commands{context};
    FlightLoops flightLoops{context};
    MenuBar menus{context};

    // Texts given to XPLMSpeakString, oldest first.
    std::vector<std::string> spoken;

    // Every name plug-ins passed to XPLMFindDataRef, XPLMFindCommand and
    // XPLMCreateCommand, oldest first (null names are not recorded).
    std::vector<std::string> lookups;

    // What XPLMGetVersions reports.
    int simulatorVersion;
    int apiVersion;
    int hostId;

    // The user's aircraft, as XPLMGetNthAircraftModel reports it for index 0.
    std::string aircraftFileName;
    std::string aircraftPath;

    // One frame: a continue phase for every held command, then the clock
    // advances by `seconds` and the due flight-loop callbacks run.
    void runFrame(float seconds);
    // Runs frames until count ran or stopRequested (when set) answers true.
    void runFrames(int count, float seconds);
    // Set by the program: whether it was asked to stop (a signal), so that
    // a long run ends early and the plug-in is unloaded as at the end.
    std::function<bool()> stopRequested;

    // Plug-ins known by signature. A loaded plug-in gets its id when it is
    // loaded and is found by its signature once its start succeeded; a test
    // can add others that only stand for a loaded plug-in.
    int addPlugin(const std::string& signature);
    void setSignature(int plugin, const std::string& signature);
    int findPlugin(const std::string& signature) const;
    // Forgets the plug-in and everything it left registered.
    void removePlugin(int plugin);

    // Back to a fresh simulator: no datarefs, commands, callbacks, menus,
    // texts or plug-ins, the default versions and no aircraft. Handles of
    // the old state are invalid afterwards.
    void reset();

private:
    struct Plugin {
        int id;
        std::string signature;
    };
    std::vector<Plugin> plugins_;
    int nextPluginId_ = 1;
};

Simulator& simulator();

}  // namespace simhost
