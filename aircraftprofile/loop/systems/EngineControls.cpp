// Inverter, auto-feather, the flashing master warning and caution, engine
// start and ignition, magnetos, carb heat and the governor test. Left
// engines follow selector 0, right engines selector 1.

#include "aircraftprofile/loop/pass/PassReads.h"
#include "aircraftprofile/loop/systems/CockpitBlocks.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/loop/systems/EngineBlocks.h"

#include <algorithm>
#include <array>

namespace axo::plovane {

namespace {

// ENGN_TRQ is in newton metres while the 200 and 400 limits in autoFeatherLamps are foot-pounds;
// footPounds divides by this factor, so 542.4 gives 400.
constexpr float kNewtonMetresPerFootPound = 1.3558179f;
constexpr float kStartEndsAboveN2 = 31.0f;

// Element i must hold the command for the engine at index i, because startersFromSides pairs
// rows[i] with the per-engine value at the same index.
constexpr std::array<std::size_t, kMaxEngines> kStarterRows = {
    baronRow("sim/starters/engage_starter_1"), baronRow("sim/starters/engage_starter_2"),
    baronRow("sim/starters/engage_starter_3"), baronRow("sim/starters/engage_starter_4"),
    baronRow("sim/starters/engage_starter_5"), baronRow("sim/starters/engage_starter_6"),
    baronRow("sim/starters/engage_starter_7"), baronRow("sim/starters/engage_starter_8")};
constexpr std::array<std::size_t, kMaxEngines> kStartRunRows = {
    baronRow("sim/starters/engage_start_run_1"), baronRow("sim/starters/engage_start_run_2"),
    baronRow("sim/starters/engage_start_run_3"), baronRow("sim/starters/engage_start_run_4"),
    baronRow("sim/starters/engage_start_run_5"), baronRow("sim/starters/engage_start_run_6"),
    baronRow("sim/starters/engage_start_run_7"), baronRow("sim/starters/engage_start_run_8")};

// The element count of a per-engine array (one engine: the right side is element 1).
int engineElements(const PlovanePass& pass) {
    // One engine is raised to 2 so that array writes also reach element 1, where firstEngine puts
    // the right side. A count of 2 or more passes unchanged.
    const std::int32_t count = pass.state.frame.engineCount;
    return count == 1 ? 2 : count;
}

// The first element of a side's engines.
int firstEngine(const PlovanePass& pass, Side side) {
    if (side == kLeft) return 0;
    // Must agree with engineElements: with one engine, index 1 is the last of the two elements
    // written. With more engines the right side begins at the frame's split index.
    return pass.state.frame.engineCount == 1 ? 1 : pass.state.frame.engineSplit;
}

void fillSide(const PlovanePass& pass, Side side, std::int32_t* values, std::int32_t value) {
    if (side == kLeft) {
        fillLeftEngineValues(pass.engines(), values, value);
    } else {
        fillEngineValues(pass.engines(), values, value);
    }
}

void fillSideFloats(const PlovanePass& pass, Side side, float* values, float value) {
    if (side == kLeft) {
        fillLeftEngineFloats(pass.engines(), values, value);
    } else {
        fillEngineFloats(pass.engines(), values, value);
    }
}

// Both selectors' readings of a two-sided switch.
struct SwitchPair {
    SwitchReading left, right;
    bool bothPresent() const { return left.present() && right.present(); }
    bool eitherChanged() const { return left.changed() || right.changed(); }
    // Does not check presence. Its callers go through pairActs first, which requires both sides;
    // magnetos accepts a lone switch and so picks the readings itself.
    std::uint8_t position(Side side) const { return side == kLeft ? left.position : right.position; }
};

SwitchPair readPair(PlovanePass& pass, std::uint16_t item) { return {readSwitch(pass, 0, item), readSwitch(pass, 1, item)}; }

// Both sides present, and changed or refreshing.
bool pairActs(const PlovanePass& pass, const SwitchPair& pair) {
    return pair.bothPresent() && (pass.refreshing() || pair.eitherChanged());
}

// Common end of the starter paths here: spreads two side flags over the engines, picks the command
// table by engine type and passes the remembered engaged state along. Callers must supply both
// sides, since a 0 means not engaged.
void startersFromSides(PlovanePass& pass, const std::array<std::uint8_t, kSides>& engaged) {
    std::array<std::int32_t, kMaxEngines> values{};
    fillSide(pass, kLeft, values.data(), engaged[kLeft]);
    fillSide(pass, kRight, values.data(), engaged[kRight]);
    const std::int32_t type = pass.state.frame.engineType;
    const auto& rows = (type == 4 || type == 5) ? kStartRunRows : kStarterRows;
    std::array<SimCommand*, kMaxEngines> commands{};
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i] = pass.bindings().command(rows[i]);
    CockpitState& cockpit = pass.state.cockpit;
    // Taken before setStarterCommands, which is handed cockpit.starterEngaged, so that
    // noteStarterSource gets the state from before the call as well as after it.
    const bool wasEngaged = anyStarterEngaged(cockpit.starterEngaged);
    axo::setStarterCommands(commands, cockpit.starterEngaged, values.data(), engineElements(pass));
    noteStarterSource(pass.devices(), cockpit.starterSource, wasEngaged, anyStarterEngaged(cockpit.starterEngaged));
}

// A removed panel reports no release of the switch that engaged a starter.
void disengageStartersOfRemovedSource(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    if (!cockpit.starterSource.lostIn(pass.devices(), pass.state.frame.goneSlots)) return;
    // The flags must be cleared along with the starters: startSupervision runs later in the same
    // pass and would engage them again from a flag left set.
    for (EngineSide& engine : cockpit.engines) engine.starting = 0;
    startersFromSides(pass, {0, 0});
}

std::array<std::uint8_t, kSides> startingSides(const PlovanePass& pass) {
    const auto& engines = pass.state.cockpit.engines;
    return {engines[kLeft].starting, engines[kRight].starting};
}

// --- inverter and auto-feather ----------------------------------------------

void inverter(PlovanePass& pass) {
    const SwitchReading reading = readSwitch(pass, 0, SWITCH_INVERTER);
    if (!pass.acts(reading.result)) return;
    // Both arrays start at zero. Position 1 sets on for the left side and off for the right,
    // position 2 the reverse; any other position writes zeros to both, so the off annunciators are
    // dark as well.
    std::array<std::int32_t, kMaxEngines> on{}, off{};
    if (reading.position == 1 || reading.position == 2) {
        const Side lit = reading.position == 1 ? kLeft : kRight;
        const Side dark = lit == kLeft ? kRight : kLeft;
        fillSide(pass, lit, on.data(), 1);
        fillSide(pass, dark, off.data(), 1);
    }
    baronIntArray<"sim/cockpit2/electrical/inverter_on">(pass).setIntArray(on.data(), engineElements(pass));
    baronIntArray<"AXO/cockpit/annunciators/inverter_off">(pass).setIntArray(off.data(), engineElements(pass));
}

void autoFeatherSwitch(PlovanePass& pass) {
    const SwitchReading feather = readSwitch(pass, 0, SWITCH_AUTO_FEATHER);
    if (!pass.acts(feather.result)) return;
    std::uint8_t& running = pass.state.cockpit.featherTestRunning;
    SimCommand& test = baronCommand<"sim/systems/feather_mode_test">(pass);
    // The test command is held between beginCommand and endCommand, so leaving position 2 must end
    // it before arm or off is sent.
    if (feather.position != 2 && running) {
        test.endCommand();
        running = 0;
    }
    if (feather.position == 1) baronCommand<"sim/systems/feather_mode_arm">(pass).oneTimeCommand();
    if (feather.position == 0) baronCommand<"sim/systems/feather_mode_off">(pass).oneTimeCommand();
    // The running check keeps a refresh with the switch still at 2 from beginning the command a
    // second time without an end between.
    if (feather.position == 2 && !running) {
        test.beginCommand();
        running = 1;
    }
}

std::int32_t footPounds(float newtonMetres) {
    return saturatedInt(static_cast<double>(newtonMetres / kNewtonMetresPerFootPound));
}

void autoFeatherLamps(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    std::array<std::int32_t, kSides> lamps{};
    if (cockpit.featherTestRunning) {
        const float* torque = baronFloatArray<"sim/flightmodel/engine/ENGN_TRQ">(pass).getFloatArray();
        const std::int32_t left = footPounds(torque[0]), right = footPounds(torque[1]);
        // Each lamp needs at least 400 on the opposite engine and 200 on its own. With left at 250
        // and right at 450 the left lamp lights, while the right one stays dark because left is
        // below 400.
        lamps = {right >= 400 && left >= 200, left >= 400 && right >= 200};
    } else {
        const std::int32_t* armed = baronIntArray<"sim/cockpit2/annunciators/auto_feather_arm">(pass).getIntArray();
        lamps = {armed[0], armed[1]};
    }
    if (cockpit.autofeatherLamps[kLeft].update(lamps[kLeft]))
        baronInt<"AXO/annunciators/left_autofeather_armed">(pass).setInt(lamps[kLeft]);
    if (cockpit.autofeatherLamps[kRight].update(lamps[kRight]))
        baronInt<"AXO/annunciators/right_autofeather_armed">(pass).setInt(lamps[kRight]);
}

// Lit for five passes, dark for five, while the warning stands.
void flash(PlovanePass& pass, FlashingLamp& lamp, bool active, std::uint16_t annunciator) {
    VormelDevices& devices = pass.devices();
    // Resetting the counter makes the next warning light up on its first pass instead of resuming
    // mid-cycle. The off call goes out only if the lamp was lit.
    if (!active) {
        lamp.counter = 0;
        if (lamp.lit) devices.turnOffAnnunciator(0, 0, annunciator);
        lamp.lit = 0;
        return;
    }
    if (lamp.counter == 0) lamp.counter = 1;
    // The lamp toggles only when the counter is 1. Starting dark from 0, passes 1 to 5 are lit,
    // pass 6 turns it dark and pass 11 lights it again.
    if (lamp.counter == 1) {
        lamp.lit = lamp.lit ? 0 : 1;
        if (lamp.lit) {
            devices.turnOnAnnunciator(0, 0, annunciator);
        } else {
            devices.turnOffAnnunciator(0, 0, annunciator);
        }
    }
    lamp.counter = lamp.counter % 5 + 1;
}

void masterLamps(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    flash(pass, cockpit.masterWarning, baronInt<"AXO/cockpit/warnings/annunciators/master_warning">(pass).getInt() != 0,
          ANN_MAST_WARN);
    flash(pass, cockpit.masterCaution, baronInt<"AXO/cockpit/warnings/annunciators/master_caution">(pass).getInt() != 0,
          ANN_MAST_CAUT);
}

// --- ice vanes, ignition and start -----------------------------------------

void writeIceVanes(PlovanePass& pass, const std::array<std::int32_t, kSides>& extended) {
    // One pair of side flags goes to three places: annunciators and engine air per engine, and a
    // single inlet heat value that is on when either side is extended. The annunciator array also
    // serves as stored vane state for ignitionSwitches.
    std::array<std::int32_t, kMaxEngines> vanes{};
    std::array<float, kMaxEngines> air{};
    for (Side side : {kLeft, kRight}) {
        fillSide(pass, side, vanes.data(), extended[side]);
        fillSideFloats(pass, side, air.data(), extended[side] ? 1.0f : 0.0f);
    }
    baronIntArray<"AXO/cockpit/annunciators/ice_vane_extended">(pass).setIntArray(vanes.data(), engineElements(pass));
    baronFloatArray<"sim/cockpit2/ice/anti_ice_engine_air">(pass).setFloatArray(air.data(), engineElements(pass));
    baronInt<"sim/cockpit2/ice/ice_inlet_heat_on">(pass).setInt(extended[kLeft] || extended[kRight]);
}

void iceVanes(PlovanePass& pass) {
    const SwitchPair vanes = readPair(pass, SWITCH_ICE_VANE);
    if (pairActs(pass, vanes)) writeIceVanes(pass, {vanes.left.position, vanes.right.position});
}

void autoIgnition(PlovanePass& pass) {
    const SwitchPair ignition = readPair(pass, SWITCH_AUTO_IGNITION);
    if (!pairActs(pass, ignition)) return;
    std::array<std::int32_t, kMaxEngines> values{};
    for (Side side : {kLeft, kRight}) fillSide(pass, side, values.data(), ignition.position(side));
    baronIntArray<"sim/cockpit2/engine/actuators/auto_ignite_on">(pass).setIntArray(values.data(), engineElements(pass));
    baronIntArray<"AXO/cockpit/annunciators/auto_ignition_on">(pass).setIntArray(values.data(), engineElements(pass));
}

// The igniters as the simulator has them, changed side by side and written back whole.
struct Igniters {
    // Holding the binding lets writeIgniters send to the array that was read. The values are a
    // copy, so a side that is not filled keeps the simulator's state on write-back.
    SimDataIntArray& binding;
    std::array<std::int32_t, kMaxEngines> values{};
};

Igniters readIgniters(PlovanePass& pass) {
    Igniters igniters{baronIntArray<"sim/cockpit2/engine/actuators/igniter_on">(pass)};
    std::copy_n(igniters.binding.getIntArray(), kMaxEngines, igniters.values.begin());
    return igniters;
}

void writeIgniters(PlovanePass& pass, Igniters& igniters) {
    igniters.binding.setIntArray(igniters.values.data(), engineElements(pass));
}

// A side's igniters without a start: its continuous ignition, and on the
// left also the engine de-ice request.
bool idleIgnition(const PlovanePass& pass, Side side) {
    const EngineSide& engine = pass.state.cockpit.engines[side];
    // startButtons and startSupervision combine this with the starting flag, so the end of a start
    // does not put out ignition that was asked for on its own.
    return engine.continuousIgnition || (side == kLeft && engine.deiceIgnition);
}

void ignitionAndStartSwitch(PlovanePass& pass) {
    const SwitchPair switches = readPair(pass, SWITCH_ENGINE_IGNITION_AND_START);
    if (!pairActs(pass, switches)) return;
    std::array<std::int32_t, kMaxEngines> ignition{};
    std::array<std::uint8_t, kSides> starters{};
    for (Side side : {kLeft, kRight}) {
        const std::uint8_t position = switches.position(side);
        // Position 1 gives ignition and starter, position 2 the starter alone, any other position
        // neither. The array starts at zero, so the igniters are replaced here, not merged with
        // their present state.
        fillSide(pass, side, ignition.data(), position == 1);
        starters[side] = position == 1 || position == 2;
    }
    baronIntArray<"sim/cockpit2/engine/actuators/ignition_on">(pass).setIntArray(ignition.data(), engineElements(pass));
    baronIntArray<"sim/cockpit2/engine/actuators/igniter_on">(pass).setIntArray(ignition.data(), engineElements(pass));
    // EngineSide::starting is left alone, so startSupervision and its N2 limit do not take up a
    // start made with this switch; moving it away from 1 and 2 passes 0 to the starters.
    startersFromSides(pass, starters);
}

void engineDeice(PlovanePass& pass) {
    const SwitchReading deice = readSwitch(pass, 0, SWITCH_ENGINE_DEICE);
    if (!pass.acts(deice.result)) return;
    writeIceVanes(pass, {deice.position, deice.position});
    Igniters igniters = readIgniters(pass);
    if (!pass.refreshing() && deice.position == igniters.values[0]) return;
    EngineSide& left = pass.state.cockpit.engines[kLeft];
    left.deiceIgnition = deice.position;
    // A start or continuous ignition on the left keeps the igniters on when the de-ice switch goes
    // to 0. The one result fills the whole array, with no split by side.
    const bool on = left.deiceIgnition || left.continuousIgnition || left.starting;
    std::fill(igniters.values.begin(), igniters.values.end(), on ? 1 : 0);
    writeIgniters(pass, igniters);
}

void ignitionSwitches(PlovanePass& pass) {
    const SwitchPair ignition = readPair(pass, SWITCH_IGNITION);
    if (!pairActs(pass, ignition)) return;
    // Reads what writeIceVanes stored, which is why this step comes after iceVanes and engineDeice
    // in engineControls.
    const std::int32_t* vanes = baronIntArray<"AXO/cockpit/annunciators/ice_vane_extended">(pass).getIntArray();
    Igniters igniters = readIgniters(pass);
    for (Side side : {kLeft, kRight}) {
        EngineSide& engine = pass.state.cockpit.engines[side];
        engine.continuousIgnition = ignition.position(side) == 1;
        // With the switch at 0 but the vanes extended on this side, on is still true; the igniters
        // go out only when switch, vanes and start all allow it.
        const bool on = engine.continuousIgnition || vanes[firstEngine(pass, side)] || engine.starting;
        fillSide(pass, side, igniters.values.data(), on ? 1 : 0);
    }
    writeIgniters(pass, igniters);
}

void startButtons(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    // With both sides latched there is nothing left to start, so the buttons are not even read.
    if (cockpit.engines[kLeft].starting && cockpit.engines[kRight].starting) return;
    const SwitchPair buttons = readPair(pass, BUTTON_ENGINE_START);
    if (!pairActs(pass, buttons)) return;
    Igniters igniters = readIgniters(pass);
    for (Side side : {kLeft, kRight}) {
        EngineSide& engine = cockpit.engines[side];
        // The press is latched: letting the button go does not end the start. That is left to
        // startSupervision, the disengage button or the removal of the panel.
        engine.starting = engine.starting || buttons.position(side) != 0;
        fillSide(pass, side, igniters.values.data(), engine.starting || idleIgnition(pass, side));
    }
    writeIgniters(pass, igniters);
    startersFromSides(pass, startingSides(pass));
}

// The disengage button acted: both starts end.
bool starterDisengage(PlovanePass& pass) {
    // Called only from startSupervision, so the button is read only while a start is running. A
    // true result tells the caller that igniters and starters are already written.
    const SwitchReading button = readSwitch(pass, 0, BUTTON_STARTER_DISENGAGE);
    if (!pass.acts(button.result)) return false;
    Igniters igniters = readIgniters(pass);
    for (Side side : {kLeft, kRight}) {
        EngineSide& engine = pass.state.cockpit.engines[side];
        engine.starting = 0;
        fillSide(pass, side, igniters.values.data(), engine.continuousIgnition);
    }
    writeIgniters(pass, igniters);
    startersFromSides(pass, startingSides(pass));
    return true;
}

void startSupervision(PlovanePass& pass) {
    const auto starting = startingSides(pass);
    if (!starting[kLeft] && !starting[kRight]) return;
    if (starterDisengage(pass)) return;
    const float* n2 = baronFloatArray<"sim/cockpit2/engine/indicators/N2_percent">(pass).getFloatArray();
    Igniters igniters = readIgniters(pass);
    for (Side side : {kLeft, kRight}) {
        EngineSide& engine = pass.state.cockpit.engines[side];
        if (!engine.starting) continue;
        // Only the side's first engine is measured. At exactly 31.0 the start goes on; at 31.1 the
        // flag drops, and in this same pass the igniters fall back to idleIgnition and the starter
        // value to 0.
        if (n2[firstEngine(pass, side)] > kStartEndsAboveN2) engine.starting = 0;
        fillSide(pass, side, igniters.values.data(), engine.starting || idleIgnition(pass, side));
    }
    writeIgniters(pass, igniters);
    startersFromSides(pass, startingSides(pass));
}

void showIndicator(PlovanePass& pass, SentValue& sent, std::uint8_t selector, std::uint16_t lamp, bool on) {
    sent.send(on, [&] {
        return on ? pass.devices().turnOnIndicator(0, selector, lamp) : pass.devices().turnOffIndicator(0, selector, lamp);
    });
}

void startAndIgnitionLamps(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    // Read after the steps that write the igniters, so the lamp shows ignition from a start,
    // de-ice or the vanes as well as from the ignition switch.
    const std::int32_t* igniters = baronIntArray<"sim/cockpit2/engine/actuators/igniter_on">(pass).getIntArray();
    for (Side side : {kLeft, kRight}) {
        const auto selector = static_cast<std::uint8_t>(side);
        const bool starting = cockpit.engines[side].starting != 0;
        showIndicator(pass, cockpit.startingLamps[side], selector, INDICATOR_ENGINE_STARTING, starting);
        const bool ignition = igniters[firstEngine(pass, side)] != 0;
        showIndicator(pass, cockpit.ignitionLamps[side], selector, INDICATOR_IGNITION_CONTINUOUS, ignition);
    }
}

// --- magnetos, carb heat, governor test --------------------------------------

void magnetos(PlovanePass& pass) {
    const SwitchPair magnetos = readPair(pass, SWITCH_MAGNETO);
    // Unlike pairActs, one present switch is enough here; the loop lets it stand in for its
    // missing partner.
    if (!magnetos.left.present() && !magnetos.right.present()) return;
    if (pass.refreshing() ? false : !magnetos.eitherChanged()) return;
    std::array<std::int32_t, kMaxEngines> ignition{};
    std::copy_n(baronIntArray<"sim/cockpit/engine/ignition_on">(pass).getIntArray(), kMaxEngines, ignition.begin());
    std::array<std::uint8_t, kSides> starters{};
    for (Side side : {kLeft, kRight}) {
        const SwitchReading& own = side == kLeft ? magnetos.left : magnetos.right;
        const SwitchReading& partner = side == kLeft ? magnetos.right : magnetos.left;
        // A switch without its partner serves all engines.
        const SwitchReading& reading = own.present() ? own : partner;
        // Position 4 engages the starter and is capped to 3 for ignition. Position 2 gives
        // ignition 2 and no starter; going from 4 back to 3 releases the starter while ignition
        // stays at 3.
        starters[side] = reading.position == 4;
        fillSide(pass, side, ignition.data(), std::min<std::int32_t>(reading.position, 3));
    }
    baronIntArray<"sim/cockpit/engine/ignition_on">(pass).setIntArray(ignition.data(), engineElements(pass));
    startersFromSides(pass, starters);
}

void carbHeat(PlovanePass& pass) {
    const SwitchPair heaters = readPair(pass, SWITCH_CARB_HEATER);
    if (!heaters.left.present() || (!pass.refreshing() && !heaters.eitherChanged())) return;
    const float left = heaters.left.position ? 1.0f : 0.0f;
    const float right = heaters.right.present() ? (heaters.right.position ? 1.0f : 0.0f) : left;
    std::array<float, 8> values{};
    // Goes by even and odd index, not by the side split used elsewhere. Left on and right off
    // gives 1, 0, 1, 0, 1, 0, 1, 0.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = (i % 2 == 0) ? left : right;
    baronFloatArray<"sim/cockpit2/engine/actuators/carb_heat_ratio">(pass).setFloatArray(values.data(), 8);
}

void governorTest(PlovanePass& pass) {
    const SwitchReading button = readSwitch(pass, 0, BUTTON_PROP_GOVERNOR_TEST);
    if (!pass.acts(button.result)) return;
    std::uint8_t& running = pass.state.cockpit.governorTestRunning;
    SimCommand& test = baronCommand<"sim/systems/overspeed_test">(pass);
    // The test is held for as long as the button is down. running keeps a refresh from repeating
    // the begin or the end.
    if (button.position && !running) {
        test.beginCommand();
        running = 1;
    } else if (!button.position && running) {
        test.endCommand();
        running = 0;
    }
}

}  // namespace

// The order matters. Starters of a removed panel are dropped before the switches are handled, the
// start buttons come before the supervision of running starts, and the lamps follow the igniter
// writes. Magnetos come later and, when they act, set the starters from their own positions.
PassFlow engineControls(PlovanePass& pass) {
    disengageStartersOfRemovedSource(pass);
    inverter(pass);
    autoFeatherSwitch(pass);
    autoFeatherLamps(pass);
    masterLamps(pass);
    iceVanes(pass);
    autoIgnition(pass);
    ignitionAndStartSwitch(pass);
    engineDeice(pass);
    ignitionSwitches(pass);
    startButtons(pass);
    startSupervision(pass);
    startAndIgnitionLamps(pass);
    magnetos(pass);
    carbHeat(pass);
    governorTest(pass);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
