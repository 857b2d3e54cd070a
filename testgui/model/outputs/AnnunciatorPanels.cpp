/*
 * Turns the lamp flags and states kept in the context's state into colours and captions on the
 * screen controls. A panel lamp is looked up in its flags by control id and painted in its lit
 * colour or off-grey. Callers change the state first, then call the matching routine. Clearing the
 * helicopter panel also sends commands to the devices, and the flap routine asks the library for
 * the gauge's limits.
 */
#include "testgui/model/outputs/AnnunciatorPanels.h"

#include <array>
#include <string>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/instances/Palette.h"

namespace axo::testgui {
namespace {

constexpr int reducedLayout = 1;

void paintLamp(OutputContext& context, const PanelLamp& lamp, bool lit) {
    context.manager.setControlColorText(lamp.controlId, lit ? lamp.lit : offGrey, lamp.caption);
}

void showPanel(OutputContext& context, std::span<const PanelLamp> lamps, const LampFlags& flags) {
    for (const PanelLamp& lamp : lamps) paintLamp(context, lamp, flags.isLit(lamp.controlId));
}

struct FlapLamp {
    int controlId;
    const char* caption;
    ColourRef lit;
    std::uint8_t state;  // the flap state that lights it
};

// A state outside 1 to 3, such as 0 or 7, matches no row, so all three lamps are painted off.
constexpr FlapLamp flapLamps[] = {{1074, "TR", orange, 1}, {1088, "APR", blue, 2}, {1089, "DN", yellow, 3}};
constexpr int flapMinimumText = 1993;
constexpr int flapMaximumText = 1994;
constexpr int limitCapacity = 25;

}  // namespace

void show737Annunciators(OutputContext& context) { showPanel(context, ann737Lamps, context.state.ann737Flags); }

void showB200Annunciators(OutputContext& context) {
    const bool reduced = context.state.annunciatorLayoutId == reducedLayout;
    for (const PanelLamp& lamp : b200Lamps) {
        // A blanked lamp gets text without a colour and its flag is not read: with its flag set,
        // 1616 shows dashes in layout 1 but red in layout 0.
        if (reduced && lamp.blanked) {
            context.manager.setControlText(lamp.controlId, "-------");
        } else {
            paintLamp(context, lamp, context.state.b200AnnFlags.isLit(lamp.controlId));
        }
    }
}

void showCautionWarning(OutputContext& context) {
    paintLamp(context, {2791, "CAUT", yellow}, context.state.cautionLampOn == 1);
    paintLamp(context, {2789, "WARN", red}, context.state.warningLampOn == 1);
}

void showBell206Annunciators(OutputContext& context) {
    showPanel(context, bell206Lamps, context.state.bell206AnnFlags);
}

void clearBell206Annunciators(OutputContext& context) {
    // Every helicopter annunciator, the right fuel pump among them, so that no
    // lamp stays lit on the device while the screen shows it off.
    for (int id = ANN_H_PITOT_HEAT; id <= ANN_H_BATTERY_RLY; ++id) {
        // The result is ignored, so a failing call does not keep the later ids from being sent.
        context.library.TurnOffAnnunciator(0, static_cast<std::uint16_t>(id));
    }
    // The flags must be cleared before the repaint, which reads them.
    context.state.bell206AnnFlags.clear();
    showBell206Annunciators(context);
}

void showFlapIndicators(OutputContext& context) {
    for (const FlapLamp& lamp : flapLamps) {
        const bool lit = context.state.flapIndicatorState == lamp.state;
        context.manager.setControlColorText(lamp.controlId, lit ? lamp.lit : offGrey, lamp.caption);
    }
    std::array<int, limitCapacity> minimums{};
    std::array<int, limitCapacity> maximums{};
    const int found = context.library.GetAnalogDisplayLimits(0, ANALOG_DISPLAY_FLAPS_GAUGE, minimums.data(),
                                                             maximums.data(), limitCapacity);
    // The lamps are already painted here; with no limits found, the two texts keep what they last
    // showed.
    if (found <= 0) return;
    context.manager.setControlColorText(flapMinimumText, offGrey, std::to_string(minimums[0]).c_str());
    context.manager.setControlColorText(flapMaximumText, offGrey, std::to_string(maximums[0]).c_str());
}

}  // namespace axo::testgui
