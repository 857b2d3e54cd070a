#include "testgui/shell/devicepages/kingair/COutsideAirTemp.h"

#include "hidcore/device/HidRecords.h"
#include "hidcore/names/ItemIds.h"
#include "testgui/shell/devicepages/base/PanelToggles.h"
#include "testgui/shell/manager/AXODialogMgr.h"

namespace axo::testgui {
namespace {

using gui::ControlKind;
using gui::ControlSpec;

constexpr int kEltLamp = 3297;

// Class 12 (digital display), selector 0, item 20 (OAT4) little-endian, a
// zero, then Fahrenheit and Celsius as a sign nibble (E negative, F
// positive) and three decimal digits each, a zero between them.
constexpr TemperaturePreset kPresets[] = {
    {3352, "-40C / -40F", {0x0C, 0x00, 0x14, 0x00, 0x00, 0xE0, 0x40, 0x00, 0xE0, 0x40}},
    {2841, "-18C / 0.0F", {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF0, 0x00, 0x00, 0xE0, 0x18}},
    {2842, "0.0C / 32.0F", {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF0, 0x32, 0x00, 0xF0, 0x00}},
    {2843, "49C / 120.0F", {0x0C, 0x00, 0x14, 0x00, 0x00, 0xF1, 0x20, 0x00, 0xF0, 0x49}},
};

constexpr ControlSpec kControls[] = {
    {kPresets[0].controlId, ControlKind::Button, kPresets[0].caption, 0, 0, 0},
    {kPresets[1].controlId, ControlKind::Button, kPresets[1].caption, 0, 0, 1},
    {kPresets[2].controlId, ControlKind::Button, kPresets[2].caption, 0, 1, 0},
    {kPresets[3].controlId, ControlKind::Button, kPresets[3].caption, 0, 1, 1},
    {3349, ControlKind::Button, "ELT", 0, 2, 0},
    {kEltLamp, ControlKind::Lamp, "", 0, 2, 1},
    {1034, ControlKind::Button, "BLANK ALL", 0, 3, 0},
    {2872, ControlKind::Button, "TEST ALL", 0, 3, 1},
    {2953, ControlKind::Button, "LAMP TEST OFF", 0, 4, 0, 1, 2},
};

// A raw command goes to the page's own devices, not to whichever device
// the library lists first.
void presetAction(const CommandAction& action, const ActionScope& scope) {
    for (int index : scope.page.deviceIndices())
        scope.services.library.SetHidCommand(index, kPresets[action.value].command.data());
}

void eltAction(const CommandAction&, const ActionScope& scope) {
    static_cast<COutsideAirTemp&>(scope.page).toggleElt();
}

void metadataAction(const CommandAction& action, const ActionScope& scope) {
    scope.services.library.SetMetadata(static_cast<std::uint8_t>(action.value), 1);
}

using enum PageEvents;
constexpr PageCommand kCommands[] = {
    {1034, Click, pageAction(metadataAction, METADATA_BLANK_DEVICE)},
    {2872, Click, pageAction(metadataAction, METADATA_TEST_DEVICE)},
    {2953, Click, lampTest()},
    {3349, Click, pageAction(eltAction)},
    {kPresets[0].controlId, Click, pageAction(presetAction, 0)},
    {kPresets[1].controlId, Click, pageAction(presetAction, 1)},
    {kPresets[2].controlId, Click, pageAction(presetAction, 2)},
    {kPresets[3].controlId, Click, pageAction(presetAction, 3)},
};

}  // namespace

std::span<const TemperaturePreset> temperaturePresets() { return kPresets; }

const gui::DialogSpec kOutsideAirTempDialog{261, "Outside Air Temperature", kControls};

// The preset buttons keep their captions: other panels' pages bind views at
// their ids (a head's knob and keys).
COutsideAirTemp::COutsideAirTemp(PageServices& services) : ConstructedPage(kOutsideAirTempDialog, services, kCommands) {
    for (const TemperaturePreset& preset : kPresets) paintItself(preset.controlId);
}

bool COutsideAirTemp::OnInitDialog() {
    if (!ConstructedPage::OnInitDialog()) return false;
    services().manager.logger().log("DoDataExchange");
    return true;
}

void COutsideAirTemp::toggleElt() { captionedLampToggle(*this, eltOn_, INDICATOR_ELT_ON, kEltLamp); }

}  // namespace axo::testgui
