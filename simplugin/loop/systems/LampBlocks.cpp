/*
 * Brings panel lamps, backlighting, the Hobbs meter and the landing gear lights into line with the
 * simulator on each pass, and handles the master buttons, the ELT sound and rudder pedal
 * connection. Its blocks read switches, electrical nodes and datarefs, then compare the outcome
 * with what the lamp state remembers, so that most outputs reach the devices only on a change. Bus
 * lamps and gear codes that a device refuses are tried again on the next pass. The master buttons
 * and the engine fire logic share one warning word, and the flashing lamps follow the datarefs
 * which the buttons clear.
 */
#include "simplugin/loop/systems/LampBlocks.h"

#include "hidcore/names/ItemIds.h"
#include "simplugin/electrical/AXOElecSysMgr.h"
#include "simplugin/electrical/ElecNodeNames.h"
#include "simplugin/catalogue/BoundBindings.h"
#include "simplugin/loop/pass/PassItems.h"
#include "simplugin/loop/pass/SentOutput.h"
#include "simplugin/sound/SoundPlayer.h"
#include "xplm/Utilities.h"

#include <algorithm>
#include <span>

namespace axo {

namespace {

constexpr std::uint8_t kBacklightSelectors = 14;
constexpr std::uint8_t kRudderPedals = 0;

void sendBacklight(FlightPass& pass, std::uint8_t selector, std::uint16_t level) {
    pass.state.frame.backlightLevel = static_cast<std::uint8_t>(level & 0xFF);
    pass.devices().setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, static_cast<std::uint8_t>(level & 0xFF));
    // The divisor is 256, so a level of 128 gives 0.5 and 255 gives about 0.996, just short of
    // full. The device gets the low byte of the level instead.
    const float ratio = static_cast<float>(level) / 256.0f;
    if (selector == 2) {
        SimDataFloatArray& levels = boundFloatArray<"sim/cockpit2/switches/instrument_brightness_ratio">(pass.bindings());
        if (float* values = levels.getFloatArray()) {
            values[2] = ratio;
            // Three entries are written because the target is index 2; the first two go back as
            // they were read.
            levels.setFloatArray(values, 3);
        }
    } else if (selector == 4 && pass.context.roles && pass.context.roles->piston_d05c_present) {
        for (std::size_t i = 0; i < 3; ++i) pass.state.addOns.brightness[i].setFloat(ratio);
    }
}

void backlight(FlightPass& pass) {
    const bool resend = pass.refreshing() || pass.firstPass() || pass.state.frame.backlightCountdown == 1;
    for (std::uint8_t selector = 0; selector < kBacklightSelectors; ++selector) {
        const AnalogReading level = readAnalog(pass, selector, CONTROLS_BACKLIGHT);
        if (level.present() && (level.result == kChanged || resend)) sendBacklight(pass, selector, level.value);
    }
}

void rudderPedals(FlightPass& pass) {
    std::uint8_t status = 0;
    // Acting on a change alone keeps the spoken message from repeating on every pass.
    if (pass.devices().getEquipmentStatus(kRudderPedals, status) != kChanged) return;
    XPLMSpeakString(status ? "Rudder Pedals reconnected." : "Rudder Pedals disconnected. Training not approved.");
    boundInt<"sim/joystick/has_certified_heading">(pass.bindings()).setInt(status);
    boundInt<"sim/joystick/has_certified_brakes">(pass.bindings()).setInt(status);
}

void hobbsMeter(FlightPass& pass) {
    const std::uint8_t running = boundInt<"sim/time/paused">(pass.bindings()).getInt() == 0 ? 1 : 0;
    sendOnChange(pass.state.lamps.hobbsRunning, running,
                 [&] { return pass.devices().setActuator(0, 0, ACTUATOR_HOBBS, running); });
}

void eltSound(FlightPass& pass) {
    const SwitchReading elt = readSwitch(pass, 0, SWITCH_ARTEX_ELT);
    // Without this return the loop would be started again on each pass while the switch is on.
    if (!pass.acts(elt.result)) return;
    SoundPlayer* player = pass.player(kEltPlayer);
    if (!player) return;
    if (elt.position)
        player->playLoop(kEltSound);
    else
        player->stop();
}

void setLamp(FlightPass& pass, std::uint16_t lamp, bool on) {
    if (on)
        pass.devices().turnOnAnnunciator(0, 0, lamp);
    else
        pass.devices().turnOffAnnunciator(0, 0, lamp);
}

// Five passes on, five off, while the dataref is set.
void flash(FlightPass& pass, FlashingLamp& lamp, std::uint16_t item, std::int32_t request) {
    if (request == 0) {
        lamp.counter = 0;
        if (lamp.lit) setLamp(pass, item, false);
        lamp.lit = 0;
        return;
    }
    // The counter cycles 1, 2, 3, 4, 5, 1, and the lamp toggles at each 1. From a reset counter of
    // 0 it lights on the first pass of a request, goes dark on the 6th and lights again on the
    // 11th.
    lamp.counter = lamp.counter % 5 + 1;
    if (lamp.counter != 1) return;
    lamp.lit = lamp.lit ? 0 : 1;
    setLamp(pass, item, lamp.lit);
}

void acknowledge(WarningWord& word, SimDataInt& published) {
    // Only the unacknowledged bit is cleared; the bits naming the causes stay in the word, because
    // acknowledging does not end the condition.
    word.state &= ~kUnacknowledged;
    published.setInt(static_cast<std::int32_t>(word.state));
    word.acknowledged = word.state;
}

void masterButtons(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    LampState& lamps = pass.state.lamps;
    if (pass.acts(readSwitch(pass, 0, BUTTON_MAST_WARN).result)) {
        boundInt<"AXO/cockpit/warnings/annunciators/master_warning">(b).setInt(0);
        acknowledge(lamps.masterWarning, boundInt<"AXO/cockpit/warnings/annunciators/master_warning_state">(b));
    }
    if (pass.acts(readSwitch(pass, 0, BUTTON_MAST_CAUT).result)) {
        acknowledge(lamps.masterCaution, boundInt<"AXO/cockpit/warnings/annunciators/master_caution_state">(b));
        boundInt<"AXO/cockpit/warnings/annunciators/master_caution">(b).setInt(0);
    }
}

struct FireSide {
    std::int32_t bit;
    std::uint32_t stateBit;
    std::uint16_t lamp;
};
constexpr FireSide kFireSides[] = {{1, kEngineFireLeftState, ANN_ENGINE_FIRE_LEFT}, {2, kEngineFireRightState, ANN_ENGINE_FIRE_RIGHT}};
// Ties the table to the combined mask: a fire state bit changed in one place but not the other
// stops the build.
static_assert((kFireSides[0].stateBit | kFireSides[1].stateBit) == kEngineFireStateBits);

// Acts on the fire bit's edges, so an acknowledged fire stays acknowledged.
void engineFire(FlightPass& pass) {
    const std::int32_t fire = boundInt<"sim/cockpit2/annunciators/engine_fire">(pass.bindings()).getInt();
    LampState& lamps = pass.state.lamps;
    WarningWord& word = lamps.masterWarning;
    for (const FireSide& side : kFireSides) {
        // Each side is compared with its own bit from the last pass. If `fire` goes from 1 to 3,
        // the left side is skipped and only the right one raises the warning.
        const bool now = fire & side.bit, before = lamps.engineFireBits & side.bit;
        if (now == before) continue;
        if (now) {
            word.state |= side.stateBit | kUnacknowledged;
        } else {
            word.state &= ~side.stateBit;
            // The bit leaves both words, so a new fire on this side starts from a clear record.
            word.acknowledged &= ~side.stateBit;
        }
        boundInt<"AXO/cockpit/warnings/annunciators/master_warning_state">(pass.bindings())
            .setInt(static_cast<std::int32_t>(word.state));
        setLamp(pass, side.lamp, now);
    }
    // Stored after the loop, since both sides must be compared with the previous value.
    lamps.engineFireBits = fire & 3;
}

// True when the lamp shows `on` (false: the device refused it).
bool setBusLamp(FlightPass& pass, std::uint16_t item, std::uint8_t& lit, std::uint8_t on) {
    sendOnChange(lit, on, [&] {
        int result = 0;
        // The results are ORed, so one refusal from either selector makes the whole send count as
        // refused. `lit` then keeps its old value and the caller learns that the lamp is still
        // wrong.
        for (std::uint8_t selector = 0; selector <= 1; ++selector) result |= pass.devices().setIlluminator(0, selector, item, on);
        return result;
    });
    return lit == on;
}

// The indicator codes of one leg, by leg position and handle position. In the table below, the
// codes of d1 are 4 times those of d0 and the codes of d2 are 16 times: 514 becomes 2056 and 8224.
struct GearLeg {
    std::int32_t retractedHandleDown, retractedHandleUp, downHandleDown, downHandleUp, between;
};
// d0, d1, d2.
constexpr GearLeg kGearLegs[] = {{2, 0, 1, 2, 514}, {8, 0, 4, 8, 2056}, {32, 0, 16, 32, 8224}};

std::int32_t legCode(const GearLeg& leg, float ratio, bool handleDown) {
    // The exact comparisons are deliberate end stops: a ratio of 0.99 is still in transit and gets
    // the `between` code.
    if (ratio == 0.0f) return handleDown ? leg.retractedHandleDown : leg.retractedHandleUp;
    if (ratio == 1.0f) return handleDown ? leg.downHandleDown : leg.downHandleUp;
    return leg.between;
}

bool gearLightsWork(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    return boundInt<"sim/aircraft/gear/acf_gear_retract">(b).getInt() != 0 && nodePower(pass, CB_LDG_GR_POS_LTS).powered &&
           boundInt<"sim/operation/failures/rel_gear_ind">(b).getInt() != 6;
}

// The three legs as sent: d1, d2, d0.
std::array<std::int32_t, 3> gearCodes(FlightPass& pass) {
    if (!gearLightsWork(pass)) return {0, 0, 0};
    // A gear warning overrides the leg positions: each leg gets its code for retracted with the
    // handle down, already in sending order.
    if (boundInt<"sim/cockpit2/annunciators/gear_warning">(pass.bindings()).getInt() != 0) return {8, 32, 2};
    const bool handleDown = readSwitch(pass, 0, SWITCH_LANDING_GEAR).position == 1;
    const float* ratios = boundFloatArray<"sim/flightmodel2/gear/deploy_ratio">(pass.bindings()).getFloatArray();
    std::array<std::int32_t, 3> legs{};
    for (std::size_t leg = 0; leg < 3; ++leg) legs[leg] = legCode(kGearLegs[leg], ratios ? ratios[leg] : 0.0f, handleDown);
    // With all legs and the handle down, `legs` is 1, 4, 16 and goes out as 4, 16, 1.
    return {legs[1], legs[2], legs[0]};
}

}  // namespace

PassFlow backlightPedalsHobbsAndElt(FlightPass& pass) {
    backlight(pass);
    rudderPedals(pass);
    hobbsMeter(pass);
    eltSound(pass);
    return PassFlow::kContinue;
}

PassFlow masterLampsFlashing(FlightPass& pass) {
    PluginBindings& b = pass.bindings();
    LampState& lamps = pass.state.lamps;
    flash(pass, lamps.masterWarningLamp, ANN_MAST_WARN, boundInt<"AXO/cockpit/warnings/annunciators/master_warning">(b).getInt());
    flash(pass, lamps.masterCautionLamp, ANN_MAST_CAUT, boundInt<"AXO/cockpit/warnings/annunciators/master_caution">(b).getInt());
    return PassFlow::kContinue;
}

// A bus lamp follows its buses when they change and on refresh passes, and
// on the pass after a device refused it.
PassFlow busLamps(FlightPass& pass) {
    LampState& lamps = pass.state.lamps;
    // A bus that no node feeds (the general-purpose network's second buses)
    // follows the simulator's bus power, so a dark aircraft has dark bus lamps.
    const auto bus = [&pass](int node) { return nodePower(pass, node); };
    const NodePower buses[] = {bus(EITEM_MAIN_BUS_1), bus(EITEM_MAIN_BUS_2), bus(EITEM_EMERGENCY_BUS_1)};
    const NodePower avionics[] = {bus(EITEM_AVIONICS_BUS_1), bus(EITEM_AVIONICS_BUS_2)};
    const auto anyPowered = [](std::span<const NodePower> nodes) {
        return std::any_of(nodes.begin(), nodes.end(), [](const NodePower& n) { return n.powered != 0; });
    };
    const auto anyChanged = [](std::span<const NodePower> nodes) {
        return std::any_of(nodes.begin(), nodes.end(), [](const NodePower& n) { return n.changed; });
    };
    // A refusal on the last pass forces both lamps through again, even if no bus has changed
    // since.
    const bool again = lamps.busLampsUnsent != 0;
    bool shown = true;
    if (pass.refreshing() || anyChanged(buses) || again) {
        const std::uint8_t on = anyPowered(buses) ? 1 : 0;
        shown = setBusLamp(pass, ILLUMINATOR_POWER, lamps.powerLampLit, on);
        // The call stands left of && so that it still runs when the power lamp was refused and
        // `shown` is already false.
        if (!on) shown = setBusLamp(pass, ILLUMINATOR_AVI_MASTER, lamps.avionicsLampLit, 0) && shown;
    }
    if (pass.refreshing() || anyChanged(avionics) || again)
        shown = setBusLamp(pass, ILLUMINATOR_AVI_MASTER, lamps.avionicsLampLit, anyPowered(avionics) ? 1 : 0) && shown;
    lamps.busLampsUnsent = shown ? 0 : 1;
    return PassFlow::kContinue;
}

PassFlow masterButtonsAndEngineFire(FlightPass& pass) {
    // Buttons come first, so a fire that begins on the same pass as a press sets the
    // unacknowledged bit after the press has cleared it.
    masterButtons(pass);
    engineFire(pass);
    return PassFlow::kContinue;
}

PassFlow landingGearLights(FlightPass& pass) {
    LampState& lamps = pass.state.lamps;
    const std::array<std::int32_t, 3> codes = gearCodes(pass);
    // gearCodesSent makes the first codes go out even if they equal the values the state started
    // with.
    if (lamps.gearCodesSent && codes == lamps.gearCodes) return PassFlow::kContinue;
    // Refused codes are not remembered, so the next pass sends them again.
    if (pass.devices().setLandingGearIndicators(0, codes[0], codes[1], codes[2]) != 0) return PassFlow::kContinue;
    lamps.gearCodes = codes;
    lamps.gearCodesSent = 1;
    return PassFlow::kContinue;
}

}  // namespace axo
