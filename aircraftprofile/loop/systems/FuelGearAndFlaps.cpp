/*
 * Turns panel switches and levers into simulator writes for fuel, gear, flaps, cowl flaps and
 * engine levers, and drives the gear lamps, flap lamp and flap gauge. Two entry points,
 * fuelAndGear and flapsAndLevers, run the per-system steps in a fixed order. Most steps return
 * early unless an input changed or the pass is refreshing, and several also need a powered
 * breaker. What must last between passes, such as valve states, cowl positions and the previous
 * flap ratio, lives in pass.state.cockpit. The calculations for lever scaling, flap lamp states
 * and the gear word touch neither simulator nor devices.
 */
#include "aircraftprofile/loop/systems/FuelGearAndFlaps.h"

#include "aircraftprofile/loop/pass/PassReads.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemClass.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/levers/EngineLevers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace axo::plovane {

namespace {

// Applied once per pass, so a held switch takes about 25 passes for the full travel from 0 to 1.
constexpr float kCowlFlapStep = 0.04f;

// Eight elements: the left value on the even ones, the right on the odd.
template <typename T>
std::array<T, 8> alternating(T left, T right) {
    std::array<T, 8> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = (i % 2 == 0) ? left : right;
    return values;
}

// --- fuel -----------------------------------------------------------------

void fuelPumps(PlovanePass& pass) {
    const SwitchReading left = readSwitch(pass, 0, SWITCH_FUEL_BOOST), right = readSwitch(pass, 1, SWITCH_FUEL_BOOST);
    if (!left.present()) return;
    const NodePower leftPump = nodePower(pass, CB_FUEL_PUMP_L), rightPump = nodePower(pass, CB_FUEL_PUMP_R);
    if (!pass.refreshing() && !left.changed() && !right.changed() && !leftPump.changed && !rightPump.changed) return;
    // An unpowered pump counts 0 when its power changed, on a refresh, or when its switch changed.
    const auto sideValue = [&pass](const SwitchReading& reading, const NodePower& pump) -> std::int32_t {
        const bool forcedOff = !pump.powered && (pump.changed || pass.refreshing() || reading.changed());
        // When power returns, pump.changed is set but so is pump.powered, and the value goes back
        // to the switch position.
        return forcedOff ? 0 : reading.position;
    };
    const std::int32_t leftValue = sideValue(left, leftPump);
    // Without a right switch the left result serves both, including a 0 forced by the left pump's
    // breaker.
    const std::int32_t rightValue = right.present() ? sideValue(right, rightPump) : leftValue;
    const auto values = alternating(leftValue, rightValue);
    baronIntArray<"sim/cockpit/engine/fuel_pump_on">(pass).setIntArray(values.data(), 8);
}

void fuelSelector(PlovanePass& pass) {
    const SwitchReading selector = readSwitch(pass, 0, SWITCH_FUEL_SELECT);
    if (!pass.acts(selector.result)) return;
    constexpr std::int32_t kTanks[] = {0, 1, 4, 3};
    // Position 2 gives 4 and position 3 gives 3. The bounds test catches positions past the table,
    // which select 0.
    const std::int32_t tank = selector.position < std::size(kTanks) ? kTanks[selector.position] : 0;
    baronInt<"sim/cockpit2/fuel/fuel_tank_selector">(pass).setInt(tank);
}

constexpr std::int32_t kLeftTank = 1;
constexpr std::int32_t kRightTank = 3;

// Position 1 is the side's own tank; the other tank is position 3 on the left but 2 on the right.
// Other positions give 0, no tank.
std::int32_t tankChoice(Side side, std::uint8_t position, const float* quantities) {
    std::int32_t tank = 0;
    if (side == kLeft) tank = position == 1 ? kLeftTank : position == 3 ? kRightTank : 0;
    if (side == kRight) tank = position == 1 ? kRightTank : position == 2 ? kLeftTank : 0;
    // Elements 0 and 1 are the left and right tank. Only exactly 0 is refused as empty.
    // tankSelectors asks only when it acts, so a tank running dry later does not change the
    // selection by itself.
    if (tank == kLeftTank && quantities[0] == 0) return 0;
    if (tank == kRightTank && quantities[1] == 0) return 0;
    return tank;
}

void firewallValve(PlovanePass& pass, Side side, bool closed) {
    std::int8_t& state = pass.state.cockpit.firewallClosed[side];
    // The remembered state keeps the command from being repeated when a selector moves between two
    // tanks and the valve stays open.
    if (state == static_cast<std::int8_t>(closed)) return;
    state = static_cast<std::int8_t>(closed);
    if (side == kLeft) {
        (closed ? baronCommand<"sim/fuel/fuel_firewall_valve_lft_closed">(pass)
                : baronCommand<"sim/fuel/fuel_firewall_valve_lft_open">(pass))
            .oneTimeCommand();
    } else {
        (closed ? baronCommand<"sim/fuel/fuel_firewall_valve_rgt_closed">(pass)
                : baronCommand<"sim/fuel/fuel_firewall_valve_rgt_open">(pass))
            .oneTimeCommand();
    }
}

void tankSelectors(PlovanePass& pass) {
    const SwitchReading left = readSwitch(pass, 0, SWITCH_TANK_SELECT), right = readSwitch(pass, 1, SWITCH_TANK_SELECT);
    if (!left.present() || !right.present() || (!pass.refreshing() && !left.changed() && !right.changed())) return;
    const float* quantities = baronFloatArray<"sim/cockpit2/fuel/fuel_quantity">(pass).getFloatArray();
    const std::int32_t leftTank = tankChoice(kLeft, left.position, quantities);
    const std::int32_t rightTank = tankChoice(kRight, right.position, quantities);
    if (pass.state.frame.engineCount < 2) {
        // One selector stands for both sides. Different tanks give 4; otherwise the left choice
        // wins and the right counts only if the left is 0, so 0 and 3 give 3. The firewall valves
        // are not touched on this path.
        const bool crossed = (leftTank == kLeftTank && rightTank == kRightTank) ||
                             (leftTank == kRightTank && rightTank == kLeftTank);
        baronInt<"sim/cockpit2/fuel/fuel_tank_selector">(pass).setInt(crossed ? 4 : leftTank ? leftTank : rightTank);
        return;
    }
    baronInt<"sim/cockpit2/fuel/fuel_tank_selector_left">(pass).setInt(leftTank);
    baronInt<"sim/cockpit2/fuel/fuel_tank_selector_right">(pass).setInt(rightTank);
    firewallValve(pass, kLeft, leftTank == 0);
    firewallValve(pass, kRight, rightTank == 0);
}

// --- gear -----------------------------------------------------------------

struct GearLegBits {
    // Bits one leg adds to the lamp word, by leg position and then handle position. A leg up with
    // the handle up has no field because it adds nothing.
    std::uint16_t upHandleDown, transit, downHandleUp, downHandleDown;
};
// Row order must match the deploy ratios; gearStatusWord uses the same index for both.
constexpr std::array<GearLegBits, 3> kGearLegs = {{
    {0x0002, 0x0202, 0x0100, 0x0101},
    {0x0004, 0x0808, 0x0400, 0x0404},
    {0x0020, 0x2020, 0x1000, 0x1010},
}};

void gearLamps(PlovanePass& pass, const SwitchReading& gear) {
    std::uint16_t word = 0;
    // Without lamp power, or with the failure value at 6, the word stays 0 and is still passed on,
    // so the lamps go dark.
    const bool lit = powered(pass, CB_LDG_GR_POS_LTS) && baronInt<"sim/operation/failures/rel_gear_ind">(pass).getInt() != 6;
    if (lit)
        word = gearStatusWord(baronFloatArray<"sim/flightmodel2/gear/deploy_ratio">(pass).getFloatArray(), gear.position != 0);
    pass.state.cockpit.gearWord.send(word, [&] { return pass.devices().setLandingGearIndicators(0, word, 0, 0); });
}

void gearSwitches(PlovanePass& pass, const SwitchReading& gear) {
    if (pressed(pass, 0, BUTTON_LANDING_GEAR_HORN_CUTOUT)) baronCommand<"sim/annunciator/gear_warning_mute">(pass).oneTimeCommand();
    SimDataInt& handle = baronInt<"sim/cockpit2/controls/gear_handle_down">(pass);
    const SwitchReading emergency = readSwitch(pass, 0, SWITCH_EMERGENCY_GEAR_EXTEND);
    // A panel with an emergency switch is handled here alone: the function returns before the gear
    // breaker is consulted. There is no change test, so this branch runs on each pass.
    if (emergency.present()) {
        if (emergency.position) {
            baronCommand<"sim/flight_controls/landing_gear_emer_on">(pass).oneTimeCommand();
            const std::array<float, 10> deployed = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
            baronFloatArray<"sim/aircraft/parts/acf_gear_deploy">(pass).setFloatArray(deployed.data(), 10);
        } else {
            baronCommand<"sim/flight_controls/landing_gear_emer_off">(pass).oneTimeCommand();
            if (gear.present()) handle.setInt(gear.position);
        }
        return;
    }
    const NodePower power = nodePower(pass, CB_LDG_GEAR);
    // power.changed makes the handle catch up with a lever that was moved while the breaker was
    // off.
    if (gear.present() && power.powered && (pass.acts(gear.result) || power.changed)) handle.setInt(gear.position);
}

// --- flaps ----------------------------------------------------------------

void flapSwitch(PlovanePass& pass) {
    const SwitchReading flaps = readSwitch(pass, 0, SWITCH_FLAPS);
    if (!flaps.present()) return;
    std::int32_t& unchanged = pass.state.cockpit.flapSwitchUnchanged;
    // Counted before the power check, so it keeps running without power. Outside a refresh, the
    // first ten unchanged passes send nothing and the command repeats from the eleventh on.
    unchanged = flaps.changed() ? 0 : unchanged + 1;
    if (!powered(pass, CB_FLAPS)) return;
    // A held switch keeps commanding once it stood still for more than ten passes.
    if (!flaps.changed() && !pass.refreshing() && unchanged <= 10) return;
    if (flaps.position == 0) baronCommand<"sim/flight_controls/flaps_up">(pass).oneTimeCommand();
    if (flaps.position == 1) baronCommand<"sim/flight_controls/flaps_down">(pass).oneTimeCommand();
}

void flapLever(PlovanePass& pass) {
    const AnalogReading lever = readAnalog(pass, 0, CONTROLS_FLAPS);
    if (!powered(pass, CB_FLAPS) || !pass.acts(lever.result)) return;
    baronFloat<"sim/cockpit2/controls/flap_ratio">(pass).setFloat(leverFraction(lever.value, lever.minimum, lever.maximum));
}

void flapGaugeAndLamp(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    // The lower limit of 1 protects the division by flapDetents below; the count is read only on a
    // refresh and then kept.
    if (pass.refreshing()) cockpit.flapDetents = std::max(baronInt<"sim/aircraft/controls/acf_flap_detents">(pass).getInt(), 1);
    // Thousandths as an integer, so that the lamp logic can compare positions exactly: 0.5 becomes
    // 500.
    const std::int32_t ratio =
        saturatedInt(baronFloat<"sim/cockpit2/controls/flap_handle_deploy_ratio">(pass).getFloat() * 1000.0, -1e6, 1e6);
    if (!powered(pass, CB_FLAPS_POS_IND)) {
        cockpit.flapLamp.send(0, [&] { return pass.devices().setIndicator(0, 0, INDICATOR_FLAPS_STATUS, 0); });
        cockpit.flapState = 0;
    } else {
        cockpit.flapGauge.send(ratio, [&] { return pass.devices().setAnalogDisplay(0, ANALOG_DISPLAY_FLAPS_GAUGE, ratio); });
        // Integer division gives the first detent: 3 detents make 333.
        cockpit.flapState =
            nextFlapLampState(cockpit.flapState, ratio, cockpit.previousFlapRatio, 1000 / cockpit.flapDetents);
        cockpit.flapLamp.send(cockpit.flapState, [&] {
            return pass.devices().setIndicator(0, 0, INDICATOR_FLAPS_STATUS, static_cast<std::uint8_t>(cockpit.flapState));
        });
    }
    // Stored last, since the lamp step above needs the value of the previous pass, and stored
    // without power too.
    cockpit.previousFlapRatio = ratio;
}

void cowlFlaps(PlovanePass& pass) {
    CockpitState& cockpit = pass.state.cockpit;
    const std::array<SwitchReading, kSides> switches = {readSwitch(pass, 0, SWITCH_COWL_FLAPS),
                                                        readSwitch(pass, 1, SWITCH_COWL_FLAPS)};
    bool moved = false;
    std::array<bool, kSides> present{};
    for (Side side : {kLeft, kRight}) {
        const SwitchReading& cowl = switches[side];
        present[side] = cowl.present();
        if (!cowl.present()) continue;
        float& position = cockpit.cowlFlaps[side];
        if (cowl.position == 0) position = std::min(position + kCowlFlapStep, 1.0f);
        if (cowl.position == 1) position = std::max(position - kCowlFlapStep, 0.0f);
        moved = moved || cowl.position == 0 || cowl.position == 1;
    }
    // Levers are read only when the left switch is missing, and they then replace both presence
    // flags, including one set by a right switch.
    if (!switches[kLeft].present()) {
        for (Side side : {kLeft, kRight}) {
            const AnalogReading lever = readAnalog(pass, static_cast<std::uint8_t>(side), CONTROLS_COWL_FLAPS);
            present[side] = lever.present();
            if (!pass.acts(lever.result)) continue;
            cockpit.cowlFlaps[side] = leverFraction(lever.value, lever.minimum, lever.maximum);
            moved = moved || lever.result == kChanged;
        }
    }
    if (!present[kLeft] || (!moved && !pass.refreshing())) return;
    const float right = present[kRight] ? cockpit.cowlFlaps[kRight] : cockpit.cowlFlaps[kLeft];
    const auto values = alternating(cockpit.cowlFlaps[kLeft], right);
    baronFloatArray<"sim/flightmodel/engine/ENGN_cowl">(pass).setFloatArray(values.data(), 8);
}

// --- engine levers ------------------------------------------------------------

// Both levers of a pair as fractions, when this pass writes them.
std::optional<std::array<float, kSides>> leverPair(PlovanePass& pass, std::uint16_t item) {
    const AnalogReading left = readAnalog(pass, 0, item), right = readAnalog(pass, 1, item);
    if (!left.present()) return std::nullopt;
    if (!pass.refreshing() && left.result != kChanged && right.result != kChanged) return std::nullopt;
    const float leftFraction = leverFraction(left.value, left.minimum, left.maximum);
    const float rightFraction = right.present() ? leverFraction(right.value, right.minimum, right.maximum) : leftFraction;
    return std::array<float, kSides>{leftFraction, rightFraction};
}

void engineLevers(PlovanePass& pass) {
    if (pass.context.engineLevers) pass.context.engineLevers->updateEngineLevers(pass.state.frame.refreshPasses);
    if (const auto throttles = leverPair(pass, CONTROLS_THROTTLES))
        baronFloatArray<"sim/cockpit2/engine/actuators/throttle_ratio">(pass).setFloatArray(throttles->data(), 2);
    if (auto props = leverPair(pass, CONTROLS_PROP_PITCH)) {
        const float minimum = baronFloat<"sim/aircraft/controls/acf_RSC_mingov_prp">(pass).getFloat();
        const float redline = baronFloat<"sim/aircraft/controls/acf_RSC_redline_prp">(pass).getFloat();
        // Maps the fraction onto the range from minimum to redline: with 100 and 200, a lever at
        // 0.5 gives 150.
        for (float& value : *props) value = minimum + value * (redline - minimum);
        baronFloatArray<"sim/cockpit2/engine/actuators/prop_rotation_speed_rad_sec">(pass).setFloatArray(props->data(), 2);
    }
    if (const auto mixtures = leverPair(pass, CONTROLS_MIX))
        baronFloatArray<"sim/cockpit2/engine/actuators/mixture_ratio">(pass).setFloatArray(mixtures->data(), 2);
}

}  // namespace

float leverFraction(std::uint16_t raw, std::uint16_t minimum, std::uint16_t maximum) {
    // Equal limits would divide by zero; with a span of 1 the result is 0 at or below the limit
    // and 1 above it.
    const std::int32_t span = maximum == minimum ? 1 : static_cast<std::int32_t>(maximum) - minimum;
    // Limits 100 and 900 with raw 300 give 200 * 1000 / 800 = 250, or 0.25. The 16-bit inputs keep
    // the product within 32 bits, and reversed limits work because both signs flip.
    const std::int32_t perMille = (static_cast<std::int32_t>(raw) - minimum) * 1000 / span;
    return static_cast<float>(std::clamp(perMille, 0, 1000)) / 1000.0f;
}

// State 0 is up, 1 moving, 2 at rest on the first detent, 3 at rest fully down. From state 0 with
// the first detent at 333, ratios 100, 333, 333 give 1, 1, 2, since rest needs two equal passes.
// One differing pass ends a rest.
std::int32_t nextFlapLampState(std::int32_t state, std::int32_t ratio, std::int32_t previous, std::int32_t firstDetent) {
    switch (state) {
    case 1:
        // Tested first, so with a single detent, where firstDetent is 1000, full flaps give 2 and
        // not 3.
        if (ratio == previous && ratio == firstDetent) return 2;
        if (ratio == previous && ratio == 1000) return 3;
        if (ratio == previous && ratio == 0) return 0;
        return 1;
    case 2: return ratio == firstDetent ? 2 : 1;
    case 3: return ratio == 1000 ? 3 : 1;
    default: return ratio != 0 ? 1 : 0;
    }
}

// Needs at least three ratios. With the handle down and ratios 1, 0.5 and 0 the word is 0x0101 |
// 0x0808 | 0x0020 = 0x0929.
std::uint16_t gearStatusWord(const float* deployRatios, bool handleDown) {
    std::uint16_t word = 0;
    for (std::size_t leg = 0; leg < kGearLegs.size(); ++leg) {
        const float ratio = deployRatios[leg];
        const GearLegBits& bits = kGearLegs[leg];
        if (ratio <= 0.0f) {
            word |= handleDown ? bits.upHandleDown : 0;
        } else if (ratio >= 1.0f) {
            word |= handleDown ? bits.downHandleDown : bits.downHandleUp;
        } else {
            word |= bits.transit;
        }
    }
    return word;
}

void fuelAndGear(PlovanePass& pass) {
    fuelPumps(pass);
    fuelSelector(pass);
    tankSelectors(pass);
    // The gear switch is read once: both the lamps and the handle use it.
    const SwitchReading gear = readSwitch(pass, 0, SWITCH_LANDING_GEAR);
    // The lamps go by the switch on the panel, not by the simulator's handle, which gearSwitches
    // may leave unmoved without power.
    gearLamps(pass, gear);
    gearSwitches(pass, gear);
}

void flapsAndLevers(PlovanePass& pass) {
    flapSwitch(pass);
    flapLever(pass);
    flapGaugeAndLamp(pass);
    cowlFlaps(pass);
    if (pressed(pass, 0, BUTTON_GO_AROUND) && powered(pass, CB_AUTO_PILOT))
        baronCommand<"sim/autopilot/take_off_go_around">(pass).oneTimeCommand();
    engineLevers(pass);
}

}  // namespace axo::plovane
