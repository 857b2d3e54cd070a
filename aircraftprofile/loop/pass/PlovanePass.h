#pragma once
// One pass of Plovane's flight loop: the objects it works on, the state
// that outlives a pass, and the fixed sequence of blocks it runs. Each block
// family lives in its own file pair (pass/, systems/, controls/, avionics/)
// and keeps its state in a member of `PlovanePassState`. Main thread only.

#include "aircraftprofile/bindings/BaronBindings.h"
#include "aircraftprofile/loop/avionics/AvionicsState.h"
#include "aircraftprofile/loop/controls/ControlsState.h"
#include "aircraftprofile/loop/pass/FrameState.h"
#include "aircraftprofile/loop/systems/CockpitState.h"
#include "aircraftprofile/loop/systems/PowerState.h"
#include "aircraftprofile/start/PlovaneState.h"
#include "simplugin/loop/systems/EngineArrays.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace axo {
class AXOElecSysMgr;
class EngineLevers;
class LeverAssignment;
class PluginMenus;
class SoundPlayer;
class VormelDevices;
}  // namespace axo

namespace axo::plovane {

// The plug-in's objects the pass uses, by pointer.
struct PlovanePassContext {
    VormelDevices* devices = nullptr;  // theAXODevices; null: the pass ends at once
    BaronBindings* bindings = nullptr;
    AXOElecSysMgr* network = nullptr;
    // What the start, stop and messages share with the loop: the role
    // devices, the audio status word, the settings (control checks among them).
    PlovaneState* shared = nullptr;
    std::array<SoundPlayer*, kSoundPlayerCount> players{};  // 0 to 4; null stays silent
    const PluginMenus* menus = nullptr;   // the trim hand-turns choice
    LeverAssignment* levers = nullptr;    // updateLeverMasks on a new engine count
    EngineLevers* engineLevers = nullptr; // the throttle quadrant
    // Draws 0-32767 for the transponder's reply lamp (null: it never lights).
    std::function<int()> random;
};

struct PlovanePassState {
    FrameState frame;
    PowerState power;
    CockpitState cockpit;
    ControlsState controls;
    RadioState radios;
    AutopilotState autopilot;
    AltitudeSelectorState altitudeSelector;
    AudioPanelState audioPanel;
};

// What a block tells the pass.
enum class PassFlow : std::uint8_t {
    kContinue,
    // Nothing after this block runs: no commit, firstPass stays, and the
    // refresh countdown does not run.
    kEndPass,
    // As kEndPass, but the refresh countdown still runs.
    kEndPassCountingRefresh,
};

struct PlovanePass;
struct PassBlock {
    const char* name;
    PassFlow (*run)(PlovanePass& pass);
};

struct PlovanePass {
    PlovanePassContext context;
    PlovanePassState state;
    std::int32_t wholeSeconds = 0;  // this pass's argument
    // Called once at the end of every pass, however it ended.
    std::function<void(const PlovanePass&)> passEnded;

    VormelDevices& devices() { return *context.devices; }
    BaronBindings& bindings() { return *context.bindings; }
    AXOElecSysMgr& network() { return *context.network; }
    PlovaneState& shared() { return *context.shared; }
    const RoleDevices& roleDevices() const { return context.shared->roles; }
    std::uint32_t& audioStatus() { return context.shared->audioStatus; }
    std::uint32_t controlChecks() const { return context.shared->settings.controlChecks; }
    bool firstPass() const { return state.frame.firstPass != 0; }
    bool refreshing() const { return state.frame.refreshPasses > 0; }
    // The switch rule: a change, or a refresh pass while the item is present.
    bool acts(int getterResult) const;
    // Player 0 to 4, or null.
    SoundPlayer* player(int index) const;
    // The engines' split into the left and right sides.
    EngineSplit engines() const { return {state.frame.engineCount, state.frame.engineSplit}; }
};

// Every family's state back to its start values (the start routine's reset).
void resetPassState(PlovanePassState& state);

// The blocks in pass order.
std::span<const PassBlock> plovanePassBlocks();

// One pass over `blocks` (the plug-in's sequence unless a test gives another).
void SkelvinFlightLoop(PlovanePass& pass, int wholeSeconds);
void runPlovanePass(PlovanePass& pass, int wholeSeconds, std::span<const PassBlock> blocks);

}  // namespace axo::plovane
