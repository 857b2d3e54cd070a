/*
 * Turns panel buttons and switches into simulator datarefs, commands and lamp changes for fire,
 * warnings, exterior lights, parking brake, alternate air and ice protection. Two entry points do
 * the work: one for fire and master warnings, the other for lights and ice. Most switches pass
 * through one gate that combines the switch position with the power of its breaker and yields
 * either a value to write or nothing. State kept between passes sits in the cockpit state (armed
 * bottles, last fire bits, boot cycle) and in the shared warning words. Button handling runs
 * before the fire annunciators, because both change the same master-warning word.
 */
#include "aircraftprofile/loop/systems/LightsAndIce.h"

#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/menus/PluginMenus.h"

#include <array>
#include <optional>
#include <span>

namespace axo::plovane {

namespace {

// Top bit of a 32-bit warning word; the lower bits hold the causes. A left engine fire gives
// 0x80000100, and acknowledging it leaves 0x00000100, so the cause outlives the acknowledgement.
constexpr std::uint32_t kUnacknowledged = 0x80000000u;
// Zero-based index into the generic lights array, written on its own by iceLights.
constexpr int kIceLightsElement = 30;

// --- fire and warnings --------------------------------------------------------

struct FireSide {
    std::uint16_t fireButton;
    // Takes effect only while the side's bottle is armed, which a press of the fire button does.
    std::uint16_t bottleButton;
    std::uint16_t bottleLamp;
    std::uint16_t fireLamp;
    // The side's cause bit in the shared master-warning word. The two sides need different bits,
    // or the end of one fire would also clear the other.
    std::uint32_t warningBit;
};

// Indexed by Side, so the order of the rows must match the values of kLeft and kRight.
constexpr std::array<FireSide, kSides> kFireSides = {{
    {BUTTON_ENG_FIRE_LEFT, BUTTON_BOTTLE_ARMED_LEFT, ANN_BOTTLE_ARMED_LEFT, ANN_ENGINE_FIRE_LEFT, 0x100},
    {BUTTON_ENG_FIRE_RIGHT, BUTTON_BOTTLE_ARMED_RIGHT, ANN_BOTTLE_ARMED_RIGHT, ANN_ENGINE_FIRE_RIGHT, 0x200},
}};

// Sets the side's engine-fire failure back to 0. The dataref name is a template argument and has
// to be known at compile time, hence a branch instead of a lookup by side.
void disarmBottle(PlovanePass& pass, Side side) {
    if (side == kLeft) {
        baronInt<"sim/operation/failures/rel_engfir0">(pass).setInt(0);
    } else {
        baronInt<"sim/operation/failures/rel_engfir1">(pass).setInt(0);
    }
}

void fireButtons(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    std::array<std::int32_t, kSides> discharged{};
    // The fire button is looked at before the bottle button, so when both are pressed in one pass
    // the bottle is armed first and the second press already counts.
    for (Side side : {kLeft, kRight}) {
        const FireSide& fire = kFireSides[side];
        if (pressed(pass, 0, fire.fireButton)) {
            discharged[side] = 1;
            cockpit.bottleArmed[side] = 1;
            pass.devices().turnOnAnnunciator(0, 0, fire.bottleLamp);
        }
        // A press on an unarmed bottle does nothing. Clearing the flag here makes one arming good
        // for one press.
        if (pressed(pass, 0, fire.bottleButton) && cockpit.bottleArmed[side]) {
            cockpit.bottleArmed[side] = 0;
            pass.devices().turnOffAnnunciator(0, 0, fire.bottleLamp);
            disarmBottle(pass, side);
        }
    }
    // Written only in a pass with a fire button press. Both elements go out together: a press on
    // the left alone writes {1, 0}.
    if (discharged[kLeft] || discharged[kRight])
        baronIntArray<"sim/cockpit2/engine/actuators/fire_extinguisher_on">(pass).setIntArray(discharged.data(), 2);
}

// Acknowledges a master lamp: its dataref cleared, its state word loses the
// unacknowledged bit.
void masterButton(PlovanePass& pass, std::uint16_t button, SimDataInt& lamp, SimDataInt& stateWord,
                  std::uint32_t& state) {
    std::uint8_t presses = 0;
    if (!pass.acts(pass.devices().getDigitalControlAsAButton(0, button, presses))) return;
    lamp.setInt(0);
    // The state is a reference into the shared words, so engineFire, which runs later in the same
    // pass, builds on the cleared value.
    state &= ~kUnacknowledged;
    stateWord.setInt(static_cast<std::int32_t>(state));
}

// Warning and caution share one routine and differ only in button, datarefs and state word.
void masterButtons(PlovanePass& pass) {
    PlovaneState& shared = pass.shared();
    masterButton(pass, BUTTON_MAST_WARN, baronInt<"AXO/cockpit/warnings/annunciators/master_warning">(pass),
                 baronInt<"AXO/cockpit/warnings/annunciators/master_warning_state">(pass), shared.masterWarning);
    masterButton(pass, BUTTON_MAST_CAUT, baronInt<"AXO/cockpit/warnings/annunciators/master_caution">(pass),
                 baronInt<"AXO/cockpit/warnings/annunciators/master_caution_state">(pass),
                 shared.annunciatorWords[kMasterCautionWord]);
}

// Works on edges: the two annunciator bits are compared with those of the last pass, and only a
// side that changed touches its lamp and the warning word.
void engineFire(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    // Keeps bit 0 for the left engine and bit 1 for the right, so 3 means both are burning.
    const auto bits = static_cast<std::uint8_t>(baronInt<"sim/cockpit2/annunciators/engine_fire">(pass).getInt() & 0x03);
    std::uint32_t& warning = pass.shared().masterWarning;
    for (Side side : {kLeft, kRight}) {
        const std::uint8_t bit = side == kLeft ? 0x01 : 0x02;
        const bool now = (bits & bit) != 0, before = (cockpit.engineFireBits & bit) != 0;
        // A fire that keeps burning stops here, so it does not raise the unacknowledged bit again
        // after the pilot has pressed the master button.
        if (now == before) continue;
        const FireSide& fire = kFireSides[side];
        if (now) {
            pass.devices().turnOnAnnunciator(0, 0, fire.fireLamp);
            // Both bits are set at once: with the left side already acknowledged (0x100), a new
            // right fire gives 0x80000300.
            warning |= fire.warningBit | kUnacknowledged;
        } else {
            pass.devices().turnOffAnnunciator(0, 0, fire.fireLamp);
            // Only the cause goes; the unacknowledged bit stays until the master button is
            // pressed.
            warning &= ~fire.warningBit;
        }
        // The dataref holds a signed int, so a word with the top bit set is published as a
        // negative number with the same bit pattern.
        baronInt<"AXO/cockpit/warnings/annunciators/master_warning_state">(pass).setInt(static_cast<std::int32_t>(warning));
    }
    // Stored after both sides have been compared; storing it inside the loop would hide a change
    // on the right side.
    cockpit.engineFireBits = bits;
}

// --- lights and ice -----------------------------------------------------------

// A switch whose system hangs on a breaker: written on the switch rule or
// when the breaker's power changed, as the position while powered, else 0.
struct GatedSwitch {
    std::uint16_t item;
    std::uint16_t breaker;
    // Index of the target dataref in the bindings, worked out at compile time for these tables.
    std::size_t row;
    // Because 0 stands for none, the dataref in row 0 cannot be a second target.
    std::size_t secondRow = 0;  // 0: none
};

constexpr GatedSwitch kLightSwitches[] = {
    {SWITCH_BEACON, CB_BEACON_LTS, baronRow("sim/cockpit2/switches/beacon_on")},
    {SWITCH_PROP_SYNC, CB_ENG_PROP_SYNC, baronRow("sim/cockpit2/switches/prop_sync_on")},
    {SWITCH_NAV, CB_NAV_LTS, baronRow("sim/cockpit/electrical/nav_lights_on")},
    {SWITCH_STROBE, CB_STROBE_LTS, baronRow("sim/cockpit/electrical/strobe_lights_on")},
};
// Several rows may hang on one breaker: CB_ANTI_ICE gates two switches here and one in
// kDeiceSwitches, as well as the ice lights and the wing boots.
constexpr GatedSwitch kHeatSwitches[] = {
    {SWITCH_PITOT_HEAT, CB_PITOT_HEAT, baronRow("sim/cockpit2/ice/ice_pitot_heat_on_pilot"),
     baronRow("sim/cockpit2/ice/ice_pitot_heat_on_copilot")},
    {SWITCH_ANTI_ICE, CB_ANTI_ICE, baronRow("sim/cockpit2/ice/ice_all_on")},
    {SWITCH_STALL_WARNING_ANTI_ICE, CB_ANTI_ICE, baronRow("sim/cockpit2/ice/ice_AOA_heat_on")},
};
constexpr GatedSwitch kDeiceSwitches[] = {
    {SWITCH_PROP_DEICE, CB_PROP_DEICE, baronRow("sim/cockpit2/ice/ice_prop_heat_on")},
    {SWITCH_WINDOW_DEICE, CB_ANTI_ICE, baronRow("sim/cockpit2/ice/ice_window_heat_on")},
};

// The gated position to write, or none this pass.
std::optional<std::uint8_t> gatedPosition(PlovanePass& pass, std::uint16_t item, std::uint16_t breaker) {
    const SwitchReading reading = readSwitch(pass, 0, item);
    // A panel without this switch yields no value, so the simulator keeps its own.
    if (!reading.present()) return std::nullopt;
    const NodePower power = nodePower(pass, breaker);
    // A power change forces a write even when the switch has not moved: with the switch at 1,
    // pulling the breaker writes 0 and pushing it back in writes 1.
    if (!power.changed && !pass.acts(reading.result)) return std::nullopt;
    // Moving the switch while the breaker is out still produces a write, but of 0.
    return power.powered ? reading.position : std::uint8_t{0};
}

void gatedSwitches(PlovanePass& pass, std::span<const GatedSwitch> switches) {
    for (const GatedSwitch& gated : switches) {
        const auto position = gatedPosition(pass, gated.item, gated.breaker);
        // Tests for a missing value, not for position 0; a 0 is a real write that turns the system
        // off.
        if (!position) continue;
        pass.bindings().data(gated.row)->setInt(*position);
        if (gated.secondRow) pass.bindings().data(gated.secondRow)->setInt(*position);
    }
}

void iceLights(PlovanePass& pass) {
    const auto position = gatedPosition(pass, SWITCH_ICE_LIGHTS, CB_ANTI_ICE);
    // Only the ice lights' element: the other generic lights keep their state.
    if (position)
        baronFloatArray<"sim/cockpit2/switches/generic_lights_switch">(pass).setFloatElement(kIceLightsElement,
                                                                                            *position ? 1.0f : 0.0f);
}

// A side counts 0 when a feeding node whose power changed this pass is unpowered.
std::uint8_t lightPosition(std::uint8_t position, const NodePower& a, const NodePower& b) {
    if ((a.changed && !a.powered) || (b.changed && !b.powered)) return 0;
    return position;
}

void landingAndTaxiLights(PlovanePass& pass) {
    // This breaker feeds both the landing and the taxi lights, so its power is read once and used
    // for both.
    const NodePower shared = nodePower(pass, CB_LDG_TAXI_LTS);
    const NodePower landing = nodePower(pass, CB_LDG_LTS);
    const SwitchReading left = readSwitch(pass, 0, SWITCH_LANDING_LIGHT), right = readSwitch(pass, 1, SWITCH_LANDING_LIGHT);
    // One present switch is enough, and a change on one side rewrites both, since the array is
    // sent as a whole.
    if ((left.present() || right.present()) &&
        (left.changed() || right.changed() || pass.refreshing() || landing.changed || shared.changed)) {
        // Element 0 is sent as 0; the left light is element 1 and the right light element 2.
        const float values[3] = {0.0f, lightPosition(left.position, landing, shared) ? 1.0f : 0.0f,
                                 lightPosition(right.position, landing, shared) ? 1.0f : 0.0f};
        baronFloatArray<"sim/cockpit2/switches/landing_lights_switch">(pass).setFloatArray(values, 3);
    }
    const NodePower taxi = nodePower(pass, CB_TAXI_LTS);
    const SwitchReading taxiSwitch = readSwitch(pass, 0, SWITCH_TAXI_LIGHT);
    if (taxiSwitch.present() && (pass.acts(taxiSwitch.result) || taxi.changed || shared.changed))
        baronInt<"sim/cockpit2/switches/taxi_light_on">(pass).setInt(lightPosition(taxiSwitch.position, taxi, shared));
}

void parkingBrake(PlovanePass& pass) {
    const SwitchReading brake = readSwitch(pass, 0, SWITCH_PARKING_BRAKE);
    SimDataFloat& ratio = baronFloat<"sim/cockpit2/controls/parking_brake_ratio">(pass);
    if (pass.acts(brake.result)) {
        ratio.setFloat(brake.position ? 1.0f : 0.0f);
        baronInt<"AXO/annunciators/parking_brakes_on">(pass).setInt(brake.position ? 1 : 0);
    } else if (brake.present() && brake.position && ratio.getFloat() < 1.0f) {
        ratio.setFloat(1.0f);
    }
}

constexpr std::array<std::size_t, 8> kEngineAirOn = {
    baronRow("sim/altair/alternate_air_on_1"), baronRow("sim/altair/alternate_air_on_2"),
    baronRow("sim/altair/alternate_air_on_3"), baronRow("sim/altair/alternate_air_on_4"),
    baronRow("sim/altair/alternate_air_on_5"), baronRow("sim/altair/alternate_air_on_6"),
    baronRow("sim/altair/alternate_air_on_7"), baronRow("sim/altair/alternate_air_on_8")};
constexpr std::array<std::size_t, 8> kEngineAirOff = {
    baronRow("sim/altair/alternate_air_off_1"), baronRow("sim/altair/alternate_air_off_2"),
    baronRow("sim/altair/alternate_air_off_3"), baronRow("sim/altair/alternate_air_off_4"),
    baronRow("sim/altair/alternate_air_off_5"), baronRow("sim/altair/alternate_air_off_6"),
    baronRow("sim/altair/alternate_air_off_7"), baronRow("sim/altair/alternate_air_off_8")};

// The alternate-air menu: 1 the static source, 0 the engine air.
constexpr int kStaticSource = 1;

void alternateAir(PlovanePass& pass) {
    const SwitchReading air = readSwitch(pass, 0, SWITCH_ALT_AIR);
    if (!pass.acts(air.result)) return;
    // Without menus the static source is assumed.
    const int type = pass.context.menus ? pass.context.menus->value(SingleMenu::AlternateAir) : kStaticSource;
    if (type == kStaticSource) {
        baronFloat<"sim/cockpit2/switches/alternate_static_air_ratio">(pass).setFloat(air.position ? 1.0f : 0.0f);
        return;
    }
    // The commands carry the direction in their names, so the position picks the table and all
    // eight rows are fired once.
    for (std::size_t row : air.position ? kEngineAirOn : kEngineAirOff) pass.bindings().command(row)->oneTimeCommand();
}

// Position 1 starts a cycle, 2 means continuous and others mean off. The second branch leaves
// bootCycle alone, so callers must only come here once the cycle has run out.
void applyBootPosition(CockpitState& cockpit, std::int32_t position) {
    if (position == 1) {
        cockpit.bootCycle = kBootCyclePasses;
        cockpit.bootsContinuous = 0;
    } else {
        cockpit.bootsContinuous = position == 2 ? 1 : 0;
    }
}

// The boots: a cycle of 96 passes, continuous, or off; a change during a
// cycle waits for its end.
void wingDeice(PlovanePass& pass) {
    const SwitchReading reading = readSwitch(pass, 0, SWITCH_WING_DEICE);
    if (!reading.present()) return;
    std::int32_t position = reading.position;
    bool changed = pass.acts(reading.result);
    // Lost power acts like a switch moved to off. It still waits for a running cycle, because the
    // held-position rule below applies to it too.
    if (!powered(pass, CB_ANTI_ICE)) {
        position = 0;
        changed = true;
    }
    CockpitState& cockpit = pass.state.cockpit;
    if (changed && cockpit.bootCycle > 0) {
        // Only the latest change is kept: going to 2 and then to 0 during one cycle ends in off.
        cockpit.heldBootPosition = position;
    } else if (changed) {
        // The held position is tested with >= 0 below because 0, off, is a valid position to hold;
        // -1 means nothing is held.
        applyBootPosition(cockpit, position);
    } else if (cockpit.heldBootPosition >= 0 && cockpit.bootCycle == 0) {
        applyBootPosition(cockpit, cockpit.heldBootPosition);
        cockpit.heldBootPosition = -1;
    }
    baronInt<"sim/cockpit/switches/anti_ice_surf_boot">(pass).setInt(cockpit.bootCycle > 0 || cockpit.bootsContinuous);
    // Counted down after the write, so a cycle of 96 writes 1 in exactly 96 passes, the starting
    // pass included.
    if (cockpit.bootCycle > 0) --cockpit.bootCycle;
}

}  // namespace

// Acknowledging comes before the fire check, so a fire that breaks out in the very pass of a
// button press stays unacknowledged.
void fireAndWarnings(PlovanePass& pass) {
    fireButtons(pass);
    masterButtons(pass);
    engineFire(pass);
}

void lightsAndIce(PlovanePass& pass) {
    gatedSwitches(pass, kLightSwitches);
    iceLights(pass);
    landingAndTaxiLights(pass);
    parkingBrake(pass);
    alternateAir(pass);
    gatedSwitches(pass, kHeatSwitches);
    wingDeice(pass);
    gatedSwitches(pass, kDeiceSwitches);
}

}  // namespace axo::plovane
