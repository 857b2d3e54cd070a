#pragma once
// One flight-loop pass: the objects it works on, the state that outlives a
// pass, and the fixed sequence of blocks it runs. Each block family lives in
// its own file pair beside this one and adds its state struct to
// `FlightPassState` and its blocks to the sequence (FlightPass.cpp).
// Main thread only.

#include "simplugin/loop/pass/AddOnBindings.h"
#include "simplugin/loop/avionics/AudioState.h"
#include "simplugin/loop/avionics/AutopilotState.h"
#include "simplugin/loop/systems/BreakerState.h"
#include "simplugin/loop/systems/CockpitSwitchState.h"
#include "simplugin/loop/systems/ControlsState.h"
#include "simplugin/loop/systems/ElectricalPanelState.h"
#include "simplugin/loop/systems/EngineState.h"
#include "simplugin/loop/pass/FrameState.h"
#include "simplugin/loop/avionics/GaugeKnobState.h"
#include "simplugin/loop/pass/HandoverState.h"
#include "simplugin/loop/systems/LampState.h"
#include "simplugin/loop/avionics/OutputsState.h"
#include "simplugin/loop/avionics/RadioState.h"
#include "simplugin/plugin/SkelvinGlobals.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace axo {

class AXOElecSysMgr;
class EngineLevers;
class LeverAssignment;
class PluginBindings;
class PluginMenus;
class SoundPlayer;
class VormelDevices;

inline constexpr int kSoundPlayers = 5;

// The plug-in's global objects the pass uses, by reference.
struct FlightPassContext {
    VormelDevices* devices = nullptr;  // theAXODevices; null: the pass ends at once
    PluginBindings* bindings = nullptr;
    AXOElecSysMgr* electrical = nullptr;
    DeviceRoles* roles = nullptr;
    // Players 1 to 5 at 0 to 4; a null player stays silent.
    std::array<SoundPlayer*, kSoundPlayers> soundPlayers{};
    const PluginMenus* menus = nullptr;  // the trim hand-turns choice
    const HardwareSettings* settings = nullptr;  // the course selectors, the cabin altitudes
    LeverAssignment* levers = nullptr;   // updateLeverMasks on a new engine count
    EngineLevers* engineLevers = nullptr;
    // The next free entry of the bindings' failure-dataref array, shared
    // with the start routine's breaker links.
    int32_t* failureBindingsUsed = nullptr;
    // The audio panel's status word (null: none selected, nothing kept).
    std::uint32_t* audioPanelStatus = nullptr;
    // Draws 0-32767 for the transponder's reply lamp (null: it never lights).
    std::function<int()> random;
    int32_t simulatorVersion = 12000;
    int32_t g1000Type = 0;  // the G1000 type setting
};

struct FlightPassState {
    FrameState frame;
    OutputsState outputs;
    ControlsState controls;
    ElectricalPanelState electricalPanel;
    BreakerState breakers;
    HandoverState handover;
    AddOnBindings addOns;
    RadioState radios;
    AudioState audio;
    EngineState engines;
    LampState lamps;
    CockpitSwitchState cockpitSwitches;
    GaugeKnobState gaugeKnobs;
    AutopilotState autopilot;

    // Every family's state back to its start values (the add-on bindings
    // are bound again by the next first pass).
    void resetToStartValues();
};

// What a block tells the pass.
enum class PassFlow : std::uint8_t {
    kContinue,
    // Nothing after this block runs: no commit, firstPass stays, and the
    // refresh countdown waits for a complete pass.
    kEndPass,
};

struct FlightPass;
struct PassBlock {
    const char* name;
    PassFlow (*run)(FlightPass& pass);
};

struct FlightPass {
    FlightPassContext context;
    FlightPassState state;
    int32_t wholeSeconds = 0;  // this pass's argument
    // Called once at the end of every pass, however it ended (tests count
    // passes through it).
    std::function<void(const FlightPass&)> passEnded;

    VormelDevices& devices() { return *context.devices; }
    PluginBindings& bindings() { return *context.bindings; }
    AXOElecSysMgr& electrical() { return *context.electrical; }
    bool firstPass() const { return state.frame.firstPass != 0; }
    bool refreshing() const { return state.frame.refreshCounter > 0; }
    // The convention of every block: act on a change, or on a refresh pass
    // while the item is present.
    bool acts(int getterResult) const;
    // A main avionics board is open (its role is played).
    bool avionicsStackOpen() const { return context.roles && context.roles->vesk_main_device_index >= 0; }
    // Player 1 to 5, or null.
    SoundPlayer* player(int number) const;
};

// The blocks in pass order.
std::span<const PassBlock> flightPassBlocks();

// One pass over `blocks` (the plug-in's sequence unless a test gives another).
void SkelvinFlightLoop(FlightPass& pass, int wholeSeconds);
void runFlightPass(FlightPass& pass, int wholeSeconds, std::span<const PassBlock> blocks);

}  // namespace axo
