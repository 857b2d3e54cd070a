#include "testgui/shell/devicepages/helicopter/CBell206AnnunciatorDlg.h"

#include <array>
#include <utility>

#include "hidcore/names/ItemIds.h"
#include "testgui/model/outputs/AnnunciatorPanels.h"
#include "testgui/model/outputs/OutputToggles.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

// The lamps resource 191 holds with a click entry, in the panel's order.
// Pitot heat, fire, low inlet pressure and duct temperature have entries
// but no lamp on this resource, so they are never clicked.
constexpr Bell206Lamp kLamps[] = {
    {2242, "Low Fuel", ANN_H_FUEL_LOW},
    {2243, "Gen Fail", ANN_H_GEN_FAIL},
    {2247, "Fuel Pump", ANN_H_L_FUEL_PUMP},
    {2246, "Fuel Filter", ANN_H_FUEL_FILTER},
    {2249, "T/R Chip", ANN_H_T_R_CHIP},
    {2250, "Engine Chip", ANN_H_ENGINE_CHIP},
    {2251, "XMSN Chip", ANN_H_TRANS_CHIP},
    {2252, "Battery Temp", ANN_H_BATTERY_TEMP},
    {2253, "Battery Hot", ANN_H_BATTERY_HOT},
    {2254, "Engine Out", ANN_H_ENGINE_OUT},
    {2255, "Rotor Low RPM", ANN_H_LOW_ROTOR_RPM},
    {2256, "Baggage Door", ANN_H_BAGGAGE_DOOR},
    {2257, "XMSN Pressure", ANN_H_TRANS_OIL_PRESS},
    {2258, "XMSN Temp", ANN_H_TRANS_OIL_TEMP},
    {2260, "SC Fail", ANN_H_SC_FAIL},
};
constexpr int kLampCount = static_cast<int>(std::size(kLamps));

// Lamps of the resource that only "Test" and "Blank" reach (captions as
// the panel's repaint writes them), then the five spares.
constexpr ControlSpec kOtherLamps[] = {
    {2262, ControlKind::Lamp, "Litter\nDoor Open"}, {2263, ControlKind::Lamp, "Float\nArm"},
    {2264, ControlKind::Lamp, "Float\nTest"},        {2266, ControlKind::Lamp, "Battery\nRelay"},
    {2269, ControlKind::Lamp, "SPARE"},              {2270, ControlKind::Lamp, "SPARE"},
    {2271, ControlKind::Lamp, "SPARE"},              {2272, ControlKind::Lamp, "SPARE"},
    {2273, ControlKind::Lamp, "SPARE"},
};
constexpr int kOtherCount = static_cast<int>(std::size(kOtherLamps));
constexpr int kColumns = 6;

constexpr std::array<ControlSpec, kLampCount + kOtherCount + 2> panelControls() {
    std::array<ControlSpec, kLampCount + kOtherCount + 2> controls{};
    for (int at = 0; at < kLampCount + kOtherCount; ++at) {
        ControlSpec lamp = at < kLampCount ? ControlSpec{kLamps[at].controlId, ControlKind::Lamp, kLamps[at].caption}
                                           : kOtherLamps[at - kLampCount];
        lamp.row = at / kColumns;
        lamp.column = at % kColumns;
        controls[static_cast<std::size_t>(at)] = lamp;
    }
    const int buttons = (kLampCount + kOtherCount + kColumns - 1) / kColumns;
    controls[kLampCount + kOtherCount] = {IDC_BELL206_TEST, ControlKind::Lamp, "Test", 0, buttons, 0};
    controls[kLampCount + kOtherCount + 1] = {IDC_BELL206_BLANK, ControlKind::Lamp, "Blank", 0, buttons, 1};
    return controls;
}

constexpr auto kPanelControls = panelControls();

// The annunciators "Test" lights: all of the panel's but the right fuel pump.
constexpr bool lightsOnTest(int id) {
    return id >= ANN_H_PITOT_HEAT && id <= ANN_H_BATTERY_RLY && id != ANN_H_R_FUEL_PUMP;
}

// Shape D on the helicopter panel's flags and repaint.
void lampToggle(const CommandAction& action, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    toggleAnnunciator(scope.services.library, 0, static_cast<std::uint8_t>(action.value),
                      context->state.bell206AnnFlags.flagFor(scope.controlId));
    showBell206Annunciators(*context);
}

void testAll(const CommandAction&, const ActionScope& scope) {
    OutputContext* context = scope.services.routines.outputContext();
    if (!context) return;
    for (int id = ANN_H_PITOT_HEAT; id <= ANN_H_BATTERY_RLY; ++id) {
        if (lightsOnTest(id)) scope.services.library.TurnOnAnnunciator(0, static_cast<std::uint16_t>(id));
    }
    // The "Test" and "Blank" lamps keep their flags.
    for (const PanelLamp& lamp : bell206Lamps) {
        if (lamp.controlId == IDC_BELL206_TEST || lamp.controlId == IDC_BELL206_BLANK) continue;
        if (std::uint8_t* flag = context->state.bell206AnnFlags.flagFor(lamp.controlId)) *flag = 1;
    }
    showBell206Annunciators(*context);
}

void blankAll(const CommandAction&, const ActionScope& scope) {
    if (OutputContext* context = scope.services.routines.outputContext()) clearBell206Annunciators(*context);
}

constexpr std::array<PageCommand, kLampCount + 2> panelCommands() {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        using enum PageEvents;
        return std::array<PageCommand, kLampCount + 2>{{
            {kLamps[I].controlId, ClickAndDouble, pageAction(lampToggle, kLamps[I].annunciator)}...,
            {IDC_BELL206_TEST, ClickAndDouble, pageAction(testAll)},
            {IDC_BELL206_BLANK, ClickAndDouble, pageAction(blankAll)},
        }};
    }(std::make_index_sequence<kLampCount>());
}

constexpr auto kPanelCommands = panelCommands();

gui::DialogSpec resourceOf(int dialogId) {
    if (dialogId == CBell206AnnunciatorDlg::kResource) return {dialogId, "Bell 206 Annunciators", kPanelControls};
    return {dialogId, "Bell 206 Annunciators", {}};
}

}  // namespace

std::span<const Bell206Lamp> bell206PageLamps() { return kLamps; }

CBell206AnnunciatorDlg::CBell206AnnunciatorDlg(PageServices& services, int dialogId)
    : DevicePage(resourceOf(dialogId), services, kPanelCommands) {}

// The lamps show their flags from the start, not only after a general
// refresh or a first click.
void CBell206AnnunciatorDlg::refreshFromDevices() {
    if (OutputContext* context = services().routines.outputContext()) showBell206Annunciators(*context);
}

}  // namespace axo::testgui
