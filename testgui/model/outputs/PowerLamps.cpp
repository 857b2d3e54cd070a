/*
 * Keeps the on/off flags of four lamp groups and the clock, and the stored backlight levels, in
 * the shared state. Sending a group puts its flag on the library, and toggling changes the flag
 * first and then sends it. Painting is separate, so a caller that toggles must refresh the
 * captions itself. The backlight functions only read and write the stored level of the selected
 * group.
 */
#include "testgui/model/outputs/PowerLamps.h"

#include <string>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

// One row ties a state flag to its illuminator and its caption, so the send, toggle and caption
// code serves all four groups.
struct LampGroup {
    std::uint8_t OutputState::*flag;
    std::uint16_t illuminator;
    int captionControl;
    const char* litCaption;
    const char* unlitCaption;
};

constexpr LampGroup power{&OutputState::powerOn, ILLUMINATOR_POWER, 1307, "Power ON", "Power OFF"};
constexpr LampGroup avionics{&OutputState::avionicsOn, ILLUMINATOR_AVI_MASTER, 1308, "Avionics ON", "Avionics OFF"};
constexpr LampGroup simPower{&OutputState::simPowerOn, ILLUMINATOR_SIMULATOR_POWER, 1309, "Sim Power ON",
                             "Sim Power OFF"};
constexpr LampGroup hotBus{&OutputState::hotBusOn, ILLUMINATOR_HOT_BUS, 1311, "Hot Bus ON", "Hot Bus OFF"};
// The order the captions are painted in.
constexpr const LampGroup* captionOrder[] = {&avionics, &power, &simPower, &hotBus};

constexpr int backlightLevelText = 2035;
constexpr int backlightSlider = 1310;
constexpr int clockCaption = 1928;

void send(OutputContext& context, const LampGroup& group) {
    // Reduces the flag to 0 or 1; only exactly 1 is sent as on, matching the test for a lit
    // caption.
    const std::uint8_t value = context.state.*group.flag == 1 ? 1 : 0;
    context.library.SetIlluminator(0, group.illuminator, value);
    context.library.SetIlluminator(1, group.illuminator, value);
}

int toggle(OutputContext& context, const LampGroup& group) {
    std::uint8_t& flag = context.state.*group.flag;
    // Any nonzero flag becomes 0, so a 2 turns into 0 and the next toggle gives 1.
    flag = flag == 0 ? 1 : 0;
    send(context, group);
    return flag;
}

}  // namespace

// The result is the index into the 14 stored levels, so folding 14 or -1 to 0 keeps the functions
// below within the array.
int getBacklightGroup(const OutputState& state) {
    return state.backlightGroup >= 1 && state.backlightGroup <= 13 ? state.backlightGroup : 0;
}

int getBacklightLevel(const OutputState& state) {
    return state.backlightLevels[static_cast<std::size_t>(getBacklightGroup(state))];
}

// Changes the stored value only: nothing is sent or painted until other code does so.
void setBacklightLevel(OutputState& state, std::uint8_t level) {
    state.backlightLevels[static_cast<std::size_t>(getBacklightGroup(state))] = level;
}

void refreshPowerCaptions(OutputContext& context) {
    for (const LampGroup* group : captionOrder) {
        const bool lit = context.state.*group->flag == 1;
        context.manager.setControlColorText(group->captionControl, lit ? yellow : offGrey,
                                            lit ? group->litCaption : group->unlitCaption);
    }
    // Read once, so that text and slider show the same number.
    const int level = getBacklightLevel(context.state);
    context.manager.setControlText(backlightLevelText, std::to_string(level).c_str());
    context.manager.setSliderPos(backlightSlider, level);
}

void sendPowerLights(OutputContext& context) { send(context, power); }
void sendAvionicsLights(OutputContext& context) { send(context, avionics); }
void sendSimPowerLights(OutputContext& context) { send(context, simPower); }
void sendHotBusLights(OutputContext& context) { send(context, hotBus); }

int togglePower(OutputContext& context) { return toggle(context, power); }
int toggleAvionics(OutputContext& context) { return toggle(context, avionics); }
int toggleSimPower(OutputContext& context) { return toggle(context, simPower); }
int toggleHotBus(OutputContext& context) { return toggle(context, hotBus); }

void showClockCaption(OutputContext& context) {
    const bool on = context.state.clockOn == 1;
    context.manager.setControlColorText(clockCaption, on ? yellow : offGrey, on ? "Clock ON" : "Clock OFF");
}

// Uses selector 0 alone, unlike the lamp groups, and leaves the caption to showClockCaption.
int toggleClockPower(OutputContext& context) {
    std::uint8_t& clockOn = context.state.clockOn;
    // The new value is worked out from the old flag, so this call has to come before the flag is
    // changed; the other order would send the opposite value.
    context.library.SetActuator(0, ACTUATOR_CLOCK, clockOn == 0 ? 1 : 0);
    clockOn = clockOn == 0 ? 1 : 0;
    return clockOn;
}

}  // namespace axo::testgui
