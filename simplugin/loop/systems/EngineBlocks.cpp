/*
 * Turns the engine switches and buttons into array writes, held commands and lamps, once per pass
 * through engineStart. The blocks share the per-side flags starting, continuous and
 * antiIceRequest: several of them can want the same igniter lit, so a block that switches its own
 * reason off looks at the others before it writes. Starters go through setStarterCommands, which
 * remembers the engaged ones and sends a command only on a change. The order in engineStart
 * matters, since later blocks read the flags earlier ones have set.
 */
#include "simplugin/loop/systems/EngineBlocks.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/systems/EngineArrays.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"

#include <algorithm>
#include <cmath>

namespace axo {

namespace {

// Indexed by engine, element 0 being starter 1, so the order of the names must stay.
constexpr std::size_t kStarterRows[kMaxEngines] = {
    bindingRow("sim/starters/engage_starter_1"), bindingRow("sim/starters/engage_starter_2"),
    bindingRow("sim/starters/engage_starter_3"), bindingRow("sim/starters/engage_starter_4"),
    bindingRow("sim/starters/engage_starter_5"), bindingRow("sim/starters/engage_starter_6"),
    bindingRow("sim/starters/engage_starter_7"), bindingRow("sim/starters/engage_starter_8"),
};
// Used in place of the rows above for engine types 4 and 5, with the same indexing.
constexpr std::size_t kStartRunRows[kMaxEngines] = {
    bindingRow("sim/starters/engage_start_run_1"), bindingRow("sim/starters/engage_start_run_2"),
    bindingRow("sim/starters/engage_start_run_3"), bindingRow("sim/starters/engage_start_run_4"),
    bindingRow("sim/starters/engage_start_run_5"), bindingRow("sim/starters/engage_start_run_6"),
    bindingRow("sim/starters/engage_start_run_7"), bindingRow("sim/starters/engage_start_run_8"),
};

constexpr float kNewtonMetresPerFootPound = 1.3558179f;
// The N2 percentage a starting side must exceed before its starter lets go; exactly 31 still
// cranks.
constexpr float kStartedN2 = 31.0f;

// The elements an engine array is written with: one engine still fills
// element 1 (the right side's copy).
std::int32_t arrayCount(const FrameState& frame) { return std::clamp(frame.engineCount, 2, kMaxEngines); }

// With three engines and halfEngines 2, elements 0 and 1 take left and element 2 takes right.
void fillSides(const FrameState& frame, std::int32_t* values, std::int32_t left, std::int32_t right) {
    fillLeftEngineValues(frame, values, left);
    fillEngineValues(frame, values, right);
}
void fillSideFloats(const FrameState& frame, float* values, float left, float right) {
    fillLeftEngineFloats(frame, values, left);
    fillEngineFloats(frame, values, right);
}

// Reads the array once (a read refreshes the copy), fills both sides and
// writes it back.
void writeSides(const FrameState& frame, SimDataIntArray& array, std::int32_t left, std::int32_t right) {
    std::int32_t* values = array.getIntArray();
    fillSides(frame, values, left, right);
    array.setIntArray(values, arrayCount(frame));
}

// One switch item read from selector 0 as the left side and selector 1 as the right. Either may be
// missing from the panel, so each block decides whether it needs both.
struct Sides {
    SwitchReading left, right;
    bool bothPresent() const { return left.present() && right.present(); }
    bool eitherChanged() const { return left.changed() || right.changed(); }
};
Sides readSides(FlightPass& pass, std::uint16_t item) { return {readSwitch(pass, 0, item), readSwitch(pass, 1, item)}; }
// A refreshing pass acts without a change, but only if at least one switch exists; otherwise it
// would write positions no switch has given.
bool sidesAct(const FlightPass& pass, const Sides& s) {
    return s.eitherChanged() || (pass.refreshing() && (s.left.present() || s.right.present()));
}

// The element that speaks for the right side when an array is read, as element 0 does for the
// left: 2 for four engines with halfEngines 2, and 1 for a single engine.
std::int32_t rightEngine(const FrameState& frame) { return frame.engineCount == 1 ? 1 : frame.halfEngines; }

// Starters of piston engines need their magnetos, those of turboprops
// their generators off.
void prepareStart(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    const FrameState& frame = pass.state.frame;
    const std::int32_t type = frame.engineType;
    if (type == 0 || type == 1) {
        SimDataIntArray& magnetos = boundIntArray<"sim/cockpit/engine/ignition_on">(b);
        std::int32_t* values = magnetos.getIntArray();
        // Element 0 stands for all engines: if it already holds the wanted value, nothing is
        // written. The generator branch does the same with 0.
        if (values[0] == 3) return;
        fillAllEngineValues(frame, values, 3);
        magnetos.setIntArray(values, arrayCount(frame));
    } else if (type == 2 || type == 8) {
        SimDataIntArray& generators = boundIntArray<"sim/cockpit/electrical/generator_on">(b);
        std::int32_t* values = generators.getIntArray();
        if (values[0] == 0) return;
        fillAllEngineValues(frame, values, 0);
        generators.setIntArray(values, arrayCount(frame));
    }
}

SimDataIntArray& igniters(FlightPass& pass) { return boundIntArray<"sim/cockpit2/engine/actuators/igniter_on">(pass.bindings()); }

void writeIgniters(FlightPass& pass, std::int32_t left, std::int32_t right) {
    writeSides(pass.state.frame, igniters(pass), left, right);
}

// Elements outside both sides stay 0, which setStarterCommands takes as a release. This call
// therefore states the wanted result for both sides, not just the side that changed.
void startersBySide(FlightPass& pass, bool left, bool right) {
    std::int32_t starters[kMaxEngines] = {};
    fillSides(pass.state.frame, starters, left ? 1 : 0, right ? 1 : 0);
    setStarterCommands(pass, starters, arrayCount(pass.state.frame));
}

// Position 2 holds the test command down, position 1 arms and position 0 switches off. The lamps
// are worked out on every pass, because torque and the armed annunciator change without any switch
// moving.
void autoFeather(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    EngineState& engines = pass.state.engines;
    const SwitchReading feather = readSwitch(pass, 0, SWITCH_AUTO_FEATHER);
    SimCommand& test = boundCommand<"sim/systems/feather_mode_test">(b);
    if (pass.acts(feather.result)) {
        // featherTestRunning pairs each begin with one end. The test ends before the arm or off
        // command goes out, so the two do not overlap.
        if (feather.position != 2 && engines.featherTestRunning) {
            test.endCommand();
            engines.featherTestRunning = 0;
        }
        if (feather.position == 1) boundCommand<"sim/systems/feather_mode_arm">(b).oneTimeCommand();
        if (feather.position == 0) boundCommand<"sim/systems/feather_mode_off">(b).oneTimeCommand();
        if (feather.position == 2 && !engines.featherTestRunning) {
            test.beginCommand();
            engines.featherTestRunning = 1;
        }
    }
    const float* torque = boundFloatArray<"sim/flightmodel/engine/ENGN_TRQ">(b).getFloatArray();
    const auto footPounds = [&](int i) {
        return saturatedInt(torque[i] / kNewtonMetresPerFootPound, -1.0e9, 1.0e9);
    };
    const std::int32_t t0 = footPounds(0), t1 = footPounds(1);
    const std::int32_t* armed = boundIntArray<"sim/cockpit2/annunciators/auto_feather_arm">(b).getIntArray();
    // During the test a side's lamp needs 400 foot-pounds on the other engine and 200 on its own.
    // With t0 = 250 and t1 = 420 the left lamp lights and the right one stays dark. Outside the
    // test the lamps copy the annunciator.
    const bool left = engines.featherTestRunning ? (t1 >= 400 && t0 >= 200) : armed[0] != 0;
    const bool right = engines.featherTestRunning ? (t0 >= 400 && t1 >= 200) : armed[1] != 0;
    const std::uint32_t bits = (left ? 0x1u : 0u) | (right ? 0x2u : 0u);
    // Bit 0 is the left lamp and bit 1 the right; the two datarefs are written only when this pair
    // differs from the last one written.
    if (bits == engines.featherArmed) return;
    engines.featherArmed = bits;
    boundInt<"AXO/annunciators/left_autofeather_armed">(b).setInt(left);
    boundInt<"AXO/annunciators/right_autofeather_armed">(b).setInt(right);
}

void writeIceVanes(FlightPass& pass, std::int32_t left, std::int32_t right) {
    PluginBindings& b = pass.bindings();
    const FrameState& frame = pass.state.frame;
    SimDataFloatArray& air = boundFloatArray<"sim/cockpit2/ice/anti_ice_engine_air">(b);
    SimDataIntArray& vanes = boundIntArray<"AXO/cockpit/annunciators/ice_vane_extended">(b);
    float* airValues = air.getFloatArray();  // each read refreshes the copy: once
    std::int32_t* vaneValues = vanes.getIntArray();
    fillSideFloats(frame, airValues, left ? 1.0f : 0.0f, right ? 1.0f : 0.0f);
    fillSides(frame, vaneValues, left, right);
    // The inlet heat is a single value for the aircraft, so one side alone turns it on.
    boundInt<"sim/cockpit2/ice/ice_inlet_heat_on">(b).setInt(left || right ? 1 : 0);
    air.setFloatArray(airValues, arrayCount(frame));
    vanes.setIntArray(vaneValues, arrayCount(frame));
}

void iceVanes(FlightPass& pass) {
    const Sides vanes = readSides(pass, SWITCH_ICE_VANE);
    // Needs both switches, as both sides are written together and a missing one has no position to
    // give.
    if (!vanes.bothPresent() || !sidesAct(pass, vanes)) return;
    writeIceVanes(pass, vanes.left.position, vanes.right.position);
}

void autoIgnition(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    const Sides ignition = readSides(pass, SWITCH_AUTO_IGNITION);
    // In this mode the left switch alone sets one dataref, on each pass while it is present, and
    // the engine arrays are left untouched.
    if (pass.state.frame.caravanMode) {
        if (ignition.left.present()) boundInt<"AXO/cockpit/switch/Ignition">(b).setInt(ignition.left.position);
        return;
    }
    if (!ignition.bothPresent() || !sidesAct(pass, ignition)) return;
    const FrameState& frame = pass.state.frame;
    for (SimDataIntArray* array : {&boundIntArray<"sim/cockpit2/engine/actuators/auto_ignite_on">(b),
                                   &boundIntArray<"AXO/cockpit/annunciators/auto_ignition_on">(b)}) {
        writeSides(frame, *array, ignition.left.position, ignition.right.position);
    }
}

// Position 1 cranks with ignition, position 2 cranks without it, and any other position does
// neither. With left at 1 and right at 2 the igniters become 1, 0 and both starters engage.
void ignitionAndStart(FlightPass& pass) {
    const Sides keys = readSides(pass, SWITCH_ENGINE_IGNITION_AND_START);
    if (!sidesAct(pass, keys)) return;
    const std::int32_t left = keys.left.position == 1, right = keys.right.position == 1;
    PluginBindings& b = pass.bindings();
    for (SimDataIntArray* array : {&boundIntArray<"sim/cockpit2/engine/actuators/ignition_on">(b), &igniters(pass)}) {
        writeSides(pass.state.frame, *array, left, right);
    }
    startersBySide(pass, keys.left.position == 1 || keys.left.position == 2,
                   keys.right.position == 1 || keys.right.position == 2);
}

void engineAntiIce(FlightPass& pass) {
    const Sides deice = readSides(pass, SWITCH_ENGINE_DEICE);
    if (!sidesAct(pass, deice)) return;
    const FrameState& frame = pass.state.frame;
    const std::int32_t* current = igniters(pass).getIntArray();
    // Copied out now, because writeIgniters reads the array again and fills it.
    const std::int32_t now[2] = {current[0], current[rightEngine(frame)]};
    const std::uint8_t positions[2] = {deice.left.position, deice.right.position};
    std::int32_t lit[2] = {now[0], now[1]};
    bool changed = false;
    for (std::size_t side = 0; side < 2; ++side) {
        EngineSide& s = pass.state.engines.sides[side];
        const bool on = positions[side] != 0;
        // The switch is compared with the igniter itself, not with its earlier position. A side
        // that already agrees is passed over, except on a refreshing pass.
        if (on == (now[side] != 0) && !pass.refreshing()) continue;
        s.antiIceRequest = on ? 1 : 0;
        // Switching anti-ice off leaves the igniter lit while continuous ignition or a start still
        // needs it.
        lit[side] = s.continuous || on || s.starting;
        changed = true;
    }
    if (changed) writeIgniters(pass, lit[0], lit[1]);
    // The vanes follow the switches even when neither igniter had to change.
    writeIceVanes(pass, positions[0] != 0, positions[1] != 0);
}

// Only position 1 counts as continuous. The igniter also stays lit for an extended vane or a
// running start. Reading the vane annunciator rather than antiIceRequest covers vanes extended by
// the ice vane switches too.
void continuousIgnition(FlightPass& pass) {
    const Sides ignition = readSides(pass, SWITCH_IGNITION);
    if (!sidesAct(pass, ignition)) return;
    const FrameState& frame = pass.state.frame;
    const std::int32_t* vanes = boundIntArray<"AXO/cockpit/annunciators/ice_vane_extended">(pass.bindings()).getIntArray();
    const std::uint8_t positions[2] = {ignition.left.position, ignition.right.position};
    const std::int32_t vaneElement[2] = {0, rightEngine(frame)};
    std::int32_t lit[2] = {};
    for (std::size_t side = 0; side < 2; ++side) {
        EngineSide& s = pass.state.engines.sides[side];
        s.continuous = positions[side] == 1 ? 1 : 0;
        lit[side] = s.continuous || vanes[vaneElement[side]] || s.starting;
    }
    writeIgniters(pass, lit[0], lit[1]);
}

// The buttons latch: once starting is set, letting go of the button does not stop the start, and
// starterCutOut clears the flag. With both sides already starting there is nothing left to latch.
void startButtons(FlightPass& pass) {
    auto& sides = pass.state.engines.sides;
    const Sides buttons = readSides(pass, BUTTON_ENGINE_START);
    if (!buttons.bothPresent() || (sides[0].starting && sides[1].starting) || !sidesAct(pass, buttons)) return;
    // Keeps a running start on the other side alive: pressing left while right is starting gives
    // true for both.
    const bool down[2] = {buttons.left.position != 0 || sides[0].starting != 0,
                          buttons.right.position != 0 || sides[1].starting != 0};
    std::int32_t lit[2] = {};
    for (std::size_t side = 0; side < 2; ++side) {
        sides[side].starting = down[side] ? 1 : 0;
        lit[side] = down[side] || sides[side].continuous || sides[side].antiIceRequest;
    }
    writeIgniters(pass, lit[0], lit[1]);
    startersBySide(pass, down[0], down[1]);
}

// Ends a start through the disengage button, for both sides at once, or through N2, side by side.
// It has no switch change to wait for, so it looks at N2 on every pass while a side is starting.
void starterCutOut(FlightPass& pass) {
    auto& sides = pass.state.engines.sides;
    // The pass that clears the last flag still goes on to write the igniters and release the
    // starters; from the next pass on it stops here.
    if (!sides[0].starting && !sides[1].starting) return;
    const SwitchReading disengage = readSwitch(pass, 0, BUTTON_STARTER_DISENGAGE);
    if (pass.acts(disengage.result)) {
        for (EngineSide& s : sides) s.starting = 0;
    } else {
        const float* n2 = boundFloatArray<"sim/cockpit2/engine/indicators/N2_percent">(pass.bindings()).getFloatArray();
        // One engine speaks for its side: elements 0 and 2 with four engines and halfEngines 2.
        const float sideN2[2] = {n2[0], n2[rightEngine(pass.state.frame)]};
        for (std::size_t side = 0; side < 2; ++side)
            if (sides[side].starting && sideN2[side] > kStartedN2) sides[side].starting = 0;
    }
    writeIgniters(pass, sides[0].starting || sides[0].continuous, sides[1].starting || sides[1].continuous);
    startersBySide(pass, sides[0].starting != 0, sides[1].starting != 0);
}

// Bits 0 and 1 stand for the starting lamps, left and right, and bits 2 and 3 for the igniter
// lamps. Index 3 thus gives the continuous ignition lamp with selector 1. Igniters are read back
// from the simulator, so the lamp shows them whichever block lit them.
void ignitionLamps(FlightPass& pass) {
    const auto& sides = pass.state.engines.sides;
    const std::int32_t* lit = igniters(pass).getIntArray();
    const bool on[4] = {sides[0].starting != 0, sides[1].starting != 0, lit[0] != 0,
                        lit[rightEngine(pass.state.frame)] != 0};
    std::uint32_t& shown = pass.state.handover.ignitionLamps;
    for (std::uint8_t i = 0; i < 4; ++i) {
        const std::uint32_t bit = 1u << i;
        if (((shown & bit) != 0) == on[i]) continue;
        const std::uint16_t lamp = i < 2 ? INDICATOR_ENGINE_STARTING : INDICATOR_IGNITION_CONTINUOUS;
        const std::uint8_t selector = i % 2;
        const int result =
            on[i] ? pass.devices().turnOnIndicator(0, selector, lamp) : pass.devices().turnOffIndicator(0, selector, lamp);
        if (result == 0) shown ^= bit;  // a refused lamp is sent again on the next pass
    }
}

void magnetos(FlightPass& pass) {
    const Sides keys = readSides(pass, SWITCH_MAGNETO);
    if (!sidesAct(pass, keys)) return;
    const FrameState& frame = pass.state.frame;
    // Position 4 is the start position: the magnetos get 3, the same as at position 3, and the
    // starter is added.
    const auto magneto = [](std::uint8_t position) { return position == 4 ? 3 : static_cast<std::int32_t>(position); };
    // A key that is missing takes over the reading of the other, so a single key at 4 sets the
    // magnetos and starters of both sides. sidesAct has made sure that at least one is there.
    const SwitchReading& left = keys.left.present() ? keys.left : keys.right;
    const SwitchReading& right = keys.right.present() ? keys.right : keys.left;
    SimDataIntArray& ignition = boundIntArray<"sim/cockpit/engine/ignition_on">(pass.bindings());
    writeSides(frame, ignition, magneto(left.position), magneto(right.position));
    startersBySide(pass, left.position == 4, right.position == 4);
}

void carburettorHeat(FlightPass& pass) {
    const Sides heat = readSides(pass, SWITCH_CARB_HEATER);
    if (!sidesAct(pass, heat)) return;
    const float left = heat.left.position ? 1.0f : 0.0f;
    const float right = heat.right.present() ? (heat.right.position ? 1.0f : 0.0f) : left;
    float ratios[kMaxEngines];
    // Even elements take the left value and odd ones the right, unlike fillSides, which splits the
    // array into halves. All kMaxEngines elements are set here, so the array need not be read
    // first.
    for (int i = 0; i < kMaxEngines; ++i) ratios[i] = i % 2 ? right : left;
    boundFloatArray<"sim/cockpit2/engine/actuators/carb_heat_ratio">(pass.bindings()).setFloatArray(ratios, kMaxEngines);
}

// Releases the starters when the device that held them is gone, since no switch would be left to
// send the release.
void disengageStartersOfRemovedSource(FlightPass& pass) {
    EngineState& engines = pass.state.engines;
    if (!engines.starterSource.lostIn(pass.devices(), pass.state.frame.goneSlots)) return;
    // With a flag still set, starterCutOut could engage the same starter again later in this pass.
    for (EngineSide& side : engines.sides) side.starting = 0;
    // Covers all kMaxEngines elements and not just arrayCount, so an engaged starter is released
    // whatever the engine count is now.
    const std::int32_t none[kMaxEngines] = {};
    setStarterCommands(pass, none, kMaxEngines);
    // This starter is begun outside the starterEngaged table, so the call above does not end it.
    if (engines.fadec.starterBegun) {
        boundCommand<"sim/starters/engage_starter_1">(pass.bindings()).endCommand();
        engines.fadec.starterBegun = 0;
    }
    // While starterBegun was set, setStarterCommands still counted a start as running and kept the
    // source, so it is cleared here.
    engines.starterSource.clear();
}

// The command is held for as long as the button is down. governorTestRunning stops a refreshing
// pass from beginning it twice or ending one that never began.
void governorTest(FlightPass& pass) {
    const SwitchReading button = readSwitch(pass, 0, BUTTON_PROP_GOVERNOR_TEST);
    if (!pass.acts(button.result)) return;
    EngineState& engines = pass.state.engines;
    SimCommand& test = boundCommand<"sim/systems/overspeed_test">(pass.bindings());
    if (button.position && !engines.governorTestRunning) {
        test.beginCommand();
        engines.governorTestRunning = 1;
    } else if (!button.position && engines.governorTestRunning) {
        test.endCommand();
        engines.governorTestRunning = 0;
    }
}

}  // namespace

// Compares the wanted values with engaged and sends a command only where they differ, so it can be
// called on each pass. Only the value 1 engages; anything else releases. With engaged 1, 0 and
// values 0, 1, engine 0 is ended and engine 1 begun. Engines at or beyond count keep their state,
// engaged ones included.
void setStarterCommands(std::span<SimCommand* const, kMaxEngines> commands, std::array<std::uint8_t, kMaxEngines>& engaged,
                        const std::int32_t* values, int count, const std::function<void()>& changing) {
    for (int i = 0; i < std::min(count, kMaxEngines); ++i) {
        const auto engine = static_cast<std::size_t>(i);
        if (values[i] == 1 && !engaged[engine]) {
            engaged[engine] = 1;
            // Runs before the begin command, so that magnetos or generators are ready when the
            // starter engages. An empty function is allowed and skipped.
            if (changing) changing();
            commands[engine]->beginCommand();
        } else if (values[i] != 1 && engaged[engine]) {
            engaged[engine] = 0;
            commands[engine]->endCommand();
            if (changing) changing();
        }
    }
}

void setStarterCommands(FlightPass& pass, const std::int32_t* values, int count) {
    const std::int32_t type = pass.state.frame.engineType;
    const std::size_t* rows = (type == 4 || type == 5) ? kStartRunRows : kStarterRows;
    std::array<SimCommand*, kMaxEngines> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i] = pass.bindings().command(rows[i]);
    EngineState& engines = pass.state.engines;
    // Has to be read before the call below, which updates starterEngaged.
    const bool wasEngaged = anyStarterEngaged(engines.starterEngaged);
    setStarterCommands(commands, engines.starterEngaged, values, count, [&pass] { prepareStart(pass); });
    // A start begun by the FADEC block counts on both sides of the comparison, so starters
    // changing during it neither record a new source nor clear the present one.
    const bool fadecStarting = engines.fadec.starterBegun != 0;
    noteStarterSource(pass.devices(), engines.starterSource, wasEngaged || fadecStarting,
                      anyStarterEngaged(engines.starterEngaged) || fadecStarting);
}

bool anyStarterEngaged(const std::array<std::uint8_t, kMaxEngines>& engaged) {
    return std::any_of(engaged.begin(), engaged.end(), [](std::uint8_t e) { return e != 0; });
}

// Records the source only on the step from no starter to the first one; further starters keep it,
// and it is cleared when none is left. All three items that can start an engine are added, with
// both selectors.
void noteStarterSource(VormelDevices& devices, HeldCommandSource& source, bool wasEngaged, bool engagedNow) {
    if (!engagedNow) source.clear();
    if (!engagedNow || wasEngaged) return;
    for (std::uint16_t item : {SWITCH_MAGNETO, SWITCH_ENGINE_IGNITION_AND_START, BUTTON_ENGINE_START})
        for (std::uint8_t selector : {0, 1}) source.add(devices, selector, item);
}

// The removed source comes first, so that the blocks after it work with cleared flags.
// starterCutOut follows startButtons, so a start pressed with N2 already above the limit is
// dropped in the same pass. The lamps come after both and show the flags as they ended up.
PassFlow engineStart(FlightPass& pass) {
    EngineState& engines = pass.state.engines;
    disengageStartersOfRemovedSource(pass);
    // The console is identified once, on the first pass; a negative index means that no device has
    // the role, and the flag then keeps its value.
    if (pass.firstPass() && pass.context.roles && pass.context.roles->piston_device_index >= 0)
        engines.fadecConsole = pass.devices().getPid(pass.context.roles->piston_device_index) == kFadecConsoleProductId;
    autoFeather(pass);
    iceVanes(pass);
    autoIgnition(pass);
    ignitionAndStart(pass);
    engineAntiIce(pass);
    if (engines.fadecConsole) fadecConsole(pass);
    continuousIgnition(pass);
    startButtons(pass);
    starterCutOut(pass);
    ignitionLamps(pass);
    magnetos(pass);
    carburettorHeat(pass);
    governorTest(pass);
    return PassFlow::kContinue;
}

}  // namespace axo
