/*
 * Takes the hosted plug-in from start to stop. The start opens the devices, builds the engine
 * levers and fills the pass context; each flight-loop call then runs one pass over that context,
 * and the stop takes the devices away and wires the context again. Messages mostly leave marks in
 * the pass state, while a plane load also moves the sound folder, reads the systems file and
 * probes the radios. The context holds plain pointers to what this object owns, so code that
 * replaces the devices, menus or levers must renew them there too.
 */
#include "aircraftprofile/plugin/PlovanePlugin.h"

#include "aircraftprofile/electrical/BaronSystemsFile.h"
#include "aircraftprofile/start/PlovaneStart.h"
#include "aircraftprofile/start/BaronThrottleQuadrants.h"
#include "aircraftprofile/start/PlovaneStop.h"
#include "hidcore/base/AXODebug.h"
#include "hidcore/config/ConfigurationFileTables.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/menus/MenuChoices.h"
#include "simplugin/plugin/AircraftPaths.h"
#include "simplugin/plugin/ChannelSpacing.h"
#include "xplm/Plugins.h"

#include <cstdlib>

namespace axo::plovane {

PlovanePlugin::PlovanePlugin() : objects_(std::make_unique<PlovaneObjects>()) {}
PlovanePlugin::~PlovanePlugin() = default;

const ConfigurationTables& PlovanePlugin::configurationTables() const { return kPluginConfiguration; }

void PlovanePlugin::setVersions(int32_t simulator, int32_t, int32_t) { state_.simulatorVersion = simulator; }

bool PlovanePlugin::start(ConfigurationFile* configuration) {
    // Comes before the start so that a second start does not go on with what the last run's passes
    // left.
    resetPassState(pass_.state);
    const bool started = SkelvinStart(configuration, *objects_, state_);
    // A failed start leaves no devices for the levers to read. The context is wired in both cases
    // and then holds null for the devices and the levers.
    if (started) startEngineLevers(configuration);
    wirePass();
    return started;
}

void PlovanePlugin::startEngineLevers(ConfigurationFile* configuration) {
    BaronBindings& b = objects_->bindings;
    EngineLeverBindings levers{};
    levers.throttleRatio = &boundFloatArray<"sim/cockpit2/engine/actuators/throttle_ratio">(b);
    levers.propMode = &boundIntArray<"sim/cockpit2/engine/actuators/prop_mode">(b);
    levers.propSpeed = &boundFloatArray<"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec">(b);
    levers.mixtureRatio = &boundFloatArray<"sim/cockpit2/engine/actuators/mixture_ratio">(b);
    // The list carries no names, so the order of the seven pointers is all that tells them apart.
    levers.controls = {&boundFloat<"sim/cockpit2/controls/speedbrake_ratio">(b),
                       &boundFloat<"sim/cockpit2/controls/wingsweep_ratio">(b),
                       &boundFloat<"sim/cockpit2/controls/thrust_vector_ratio">(b),
                       &boundFloat<"sim/cockpit2/controls/dihedral_ratio">(b),
                       &boundFloat<"sim/cockpit2/controls/incidence_ratio">(b),
                       &boundFloat<"AXO/cockpit/controls/manual_override">(b),
                       &boundFloat<"sim/cockpit2/controls/flap_ratio">(b)};
    levers.carbHeatRatio = &boundFloatArray<"sim/cockpit2/engine/actuators/carb_heat_ratio">(b);
    levers.throttleCopy = &throttleCopy_;
    levers.minimumGovernor = &boundFloat<"sim/aircraft/controls/acf_RSC_mingov_prp">(b);
    levers.redline = &boundFloat<"sim/aircraft/controls/acf_RSC_redline_prp">(b);
    // The adapter gets the new devices before the levers are built on it.
    analogControls_.attach(state_.devices.get());
    engineLevers_ = std::make_unique<EngineLevers>(analogControls_, levers_, levers, configuration);
}

void PlovanePlugin::wirePass() {
    PlovanePassContext& context = pass_.context;
    context.devices = state_.devices.get();
    context.bindings = &objects_->bindings;
    context.network = &objects_->network;
    context.shared = &state_;
    for (std::size_t i = 0; i < objects_->players.size(); ++i) context.players[i] = &objects_->players[i];
    context.random = [] { return std::rand(); };
    // Still null when the menus are not built yet; buildMenus then enters them itself.
    context.menus = menus_.get();
    context.levers = &levers_;
    context.engineLevers = engineLevers_.get();
}

void PlovanePlugin::buildMenus(ConfigurationFile* configuration) {
    menus_ = std::make_unique<PluginMenus>(
        levers_, [this] { SkelvinReceiveMessage(XPLM_MSG_AIRPORT_LOADED, nullptr); }, baronStandardQuadrants());
    menus_->build();
    pass_.context.menus = menus_.get();
    if (configuration) restoreMenuChoices(*menus_, *configuration);
}

void PlovanePlugin::stop(ConfigurationFile* configuration) {
    // Goes first because it still needs the devices to switch the cockpit off. It leaves
    // state_.devices null, so the levers, the adapter and the context must let go of them
    // afterwards.
    SkelvinStop(configuration, state_);
    engineLevers_.reset();
    analogControls_.attach(nullptr);
    wirePass();  // the devices are gone
}

void PlovanePlugin::storeChoices(ConfigurationFile& configuration) {
    // There are no menus, and so nothing to store, when the plug-in stood aside for a sibling.
    if (menus_) storeMenuChoices(*menus_, configuration);
}

void PlovanePlugin::receiveMessage(int message, const char* aircraftPath) { SkelvinReceiveMessage(message, aircraftPath); }

void PlovanePlugin::runPass(int wholeSeconds) { SkelvinFlightLoop(pass_, wholeSeconds); }

void PlovanePlugin::SkelvinReceiveMessage(int message, const char* aircraftPath) {
    debugMessage("SkelvinReceiveMessage: %d\n", message);
    FrameState& frame = pass_.state.frame;
    // Set for every message, whatever its number and before the path is looked at.
    frame.refreshPasses = 1;
    if (frame.simPowered) frame.powerHoldPending = 1;
    if (message == XPLM_MSG_AIRPORT_LOADED) pass_.state.autopilot.lateralArm = 0;
    if (message != XPLM_MSG_PLANE_LOADED || !aircraftPath) return;
    planeLoaded(aircraftPath);
}

void PlovanePlugin::moveSoundFolder(const std::string& folder) {
    for (SoundPlayer& player : objects_->players) {
        // The old folder goes out before the new one comes in, so paths do not pile up over
        // several aircraft. Before the first plane load there is none to remove.
        if (!state_.aircraftFolder.empty()) player.removeSearchPath(state_.aircraftFolder.c_str());
        player.addSearchPath(folder.c_str());
    }
    // Stored after the loop, since every player still needs the old name to remove it.
    state_.aircraftFolder = folder;
}

void PlovanePlugin::probeSpacing() {
    BaronBindings& b = objects_->bindings;
    auto probe = [&b](const char* standby, const char* fineUp, const char* fineDown) {
        return probeFiftyKhzSteps(b.intAt(baronRow(standby)), *b.command(baronRow(fineUp)), *b.command(baronRow(fineDown)));
    };
    state_.comIs50kHz = probe("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", "sim/radios/stby_com1_fine_up",
                              "sim/radios/stby_com1_fine_down");
    state_.navIs50kHz = probe("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", "sim/radios/stby_nav1_fine_up",
                              "sim/radios/stby_nav1_fine_down");
}

void PlovanePlugin::planeLoaded(const char* aircraftPath) {
    const std::string path = aircraftPath;
    // An overlong path ends the load here: sounds, network and spacing stay those of the aircraft
    // before.
    if (path.size() > kMaxAircraftFolderPath) return;
    moveSoundFolder(aircraftFolder(path));
    state_.masterWarning = 0;
    state_.annunciatorWords = {};
    const auto systemsFile = systemsFilePath(path);
    if (systemsFile) debugMessage("Potential systems file path: \"%s\"", systemsFile->c_str());
    readBaronSystemsFile(objects_->network, systemsFile, state_.lastSystemsFile);
    BaronBindings& bindings = objects_->bindings;
    probeSpacing();
    AutopilotState& autopilot = pass_.state.autopilot;
    autopilot.lateralArm = 0;
    autopilot.outputs.autopilotTest.testStarted = 0;
    const bool hasHsi = bindings.intAt(baronRow("sim/aircraft/overflow/has_hsi")).getInt() != 0;
    // Only the change from no HSI to an HSI zeroes both drifts; a load that finds the HSI already
    // there leaves them alone. The old value must therefore be compared before it is overwritten
    // below.
    if (hasHsi && !state_.hasHsi) {
        bindings.data(baronRow("sim/cockpit/gyros/dg_drift_vac_deg"))->setFloat(0);
        bindings.data(baronRow("sim/cockpit/gyros/dg_drift_vac2_deg"))->setFloat(0);
    }
    state_.hasHsi = hasHsi;
}

}  // namespace axo::plovane
