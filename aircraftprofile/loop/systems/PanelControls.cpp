// Backlight, rudder pedals, the simulator buttons with the Hobbs meter, the
// flight-director check of a refresh pass and the ELT.

#include "aircraftprofile/loop/pass/PassReads.h"
#include "aircraftprofile/loop/systems/CockpitBlocks.h"
#include "hidcore/model/VormelDevices.h"
#include "hidcore/names/ItemIds.h"
#include "simplugin/sound/SoundFiles.h"
#include "simplugin/sound/SoundPlayer.h"
#include "xplm/Utilities.h"

#include <algorithm>

namespace axo::plovane {

namespace {

// Selectors 0 to 8, the same range that the panel-lights breaker sets in PowerBlocks.cpp.
constexpr std::uint8_t kBacklightSelectors = 9;
constexpr std::uint8_t kInstrumentBacklightSelector = 2;

void backlight(PlovanePass& pass) {
    for (std::uint8_t selector = 0; selector < kBacklightSelectors; ++selector) {
        const AnalogReading reading = readAnalog(pass, selector, CONTROLS_BACKLIGHT);
        if (!pass.acts(reading.result)) continue;
        // Held within one byte: a reading of 300 gives 255.
        const std::uint8_t level = backlightByte(reading.value);
        pass.devices().setIlluminator(0, selector, ILLUMINATOR_BACKLIGHT, level);
        // Remembered so that the panel-lights breaker can restore the backlight. If several knobs
        // act in one pass, the one with the highest selector is kept.
        pass.shared().panelBacklight = level;
        if (selector != kInstrumentBacklightSelector) continue;
        SimDataFloatArray& ratios = baronFloatArray<"sim/cockpit2/switches/instrument_brightness_ratio">(pass);
        // The array is read first so that elements 0 and 1 go back unchanged.
        float* values = ratios.getFloatArray();
        // Scaled from the raw reading and not from the byte above: 128 gives 0.5.
        values[2] = static_cast<float>(reading.value) / 256.0f;
        ratios.setFloatArray(values, 3);
    }
}

void rudderPedals(PlovanePass& pass) {
    std::uint8_t status = 0;
    // Acts only on a change of status, otherwise the message would be spoken in every pass.
    if (pass.devices().getEquipmentStatus(0, status) != kChanged) return;
    XPLMSpeakString(status ? "Rudder Pedals reconnected." : "Rudder Pedals disconnected. Training not approved.");
    baronInt<"sim/joystick/has_certified_heading">(pass).setInt(status);
    baronInt<"sim/joystick/has_certified_brakes">(pass).setInt(status);
}

void simulatorButtons(PlovanePass& pass) {
    if (pressed(pass, 0, BUTTON_SIM_PAUSE)) baronCommand<"sim/operation/pause_toggle">(pass).oneTimeCommand();
    // The paused flag turned round: the Hobbs meter runs, 1, while the simulator is not paused.
    const int running = baronInt<"sim/time/paused">(pass).getInt() ? 0 : 1;
    pass.state.cockpit.hobbs.send(running, [&] { return pass.devices().setActuator(0, 0, ACTUATOR_HOBBS, running); });
    if (pressed(pass, 0, BUTTON_SIM_FREEZE)) baronCommand<"sim/operation/freeze_toggle">(pass).oneTimeCommand();
    if (pressed(pass, 0, BUTTON_SIM_RESET)) baronCommand<"sim/operation/reset_to_runway">(pass).oneTimeCommand();
}

void flightDirector(PlovanePass& pass) {
    // The aircraft's equipment is looked up only in a refresh pass; later passes use the flag
    // stored in the frame state.
    if (!pass.refreshing()) return;
    const bool has = baronInt<"sim/aircraft/view/acf_has_SC_fd">(pass).getInt() != 0 ||
                     baronInt<"sim/aircraft/overflow/acf_has_DC_fd">(pass).getInt() != 0;
    pass.state.frame.hasFlightDirector = has ? 1 : 0;
    // Aircraft without a flight director keep their own value.
    if (has) baronFloat<"sim/cockpit/misc/ah_adjust">(pass).setFloat(0);
}

void emergencyLocator(PlovanePass& pass) {
    const SwitchReading elt = readSwitch(pass, 0, SWITCH_ARTEX_ELT);
    if (!pass.acts(elt.result)) return;
    SoundPlayer* player = pass.player(4);
    // Without a sound player the switch has no effect.
    if (!player) return;
    if (elt.position) {
        // The sound loops until the switch returns to 0, which stops the player.
        player->playLoop(sounds::kEmergencyLocator);
    } else {
        player->stop();
    }
}

}  // namespace

PassFlow panelAndSimulatorControls(PlovanePass& pass) {
    backlight(pass);
    rudderPedals(pass);
    simulatorButtons(pass);
    flightDirector(pass);
    emergencyLocator(pass);
    return PassFlow::kContinue;
}

}  // namespace axo::plovane
